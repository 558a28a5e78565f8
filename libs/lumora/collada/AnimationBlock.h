#pragma once

#include "lumora/animation/AnimationRecords.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/scene/ResRecord.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace lumora {
namespace collada {

// The key data of one time segment of a clip, shared by the animators that play the clip near that
// time. The streaming manager's registry holds one reference; every holder (an animator's current
// block) one more. The buffer table was checked against the data and the library's animations when
// the block was made, so samplers index it freely.
class CAnimationBlock {
public:
    int32_t getReferenceCount() const { return references_.load(); }
    const CColladaDatabase& getDatabase() const { return database_; }
    const SResRecord& getClip() const { return clip_; }
    const SResRecord& getSegment() const { return segment_; }
    int32_t getSegmentStart() const;
    int32_t getSegmentEnd() const;
    const SAnimationData* getSegmentData() const { return &data_; }
    CAnimationBlock* getNext() const { return next_; }
    CAnimationBlock* getPrevious() const { return previous_; }

private:
    friend class CAnimationStreamingManager;

    std::atomic<int32_t> references_{0};
    CColladaDatabase database_;
    SResRecord clip_;
    SResRecord segment_;
    SResRecord dataObject_; // the segment's data object; a streamed one holds a reference on the data
    bool streamed_ = false;
    std::vector<SAnimationBuffer> buffers_;
    SAnimationData data_;
    CAnimationBlock* next_ = nullptr;
    CAnimationBlock* previous_ = nullptr;
};

} // namespace collada
} // namespace lumora
