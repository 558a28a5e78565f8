#pragma once

#include "lumora/animation/AnimationLibraryRecords.h"
#include "lumora/animation/AnimationSet.h"
#include "lumora/collada/ISceneNodeAnimator.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora {
namespace scene {
class ITimelineController;
} // namespace scene

namespace collada {

class CAnimationBlock;
class CTimelineController;

// Plays one animation set onto the targets of one node: every frame it advances its timeline, finds
// the key interval of the time once (when the library's channels share their key times) and has each
// enabled channel's track write its value into the bound object. Streamed key data comes from the
// device's streaming manager.
class CSceneNodeAnimator : public ISceneNodeAnimator {
public:
    explicit CSceneNodeAnimator(const boost::intrusive_ptr<CAnimationSet>& set);
    // A new set holding the database's library.
    explicit CSceneNodeAnimator(const CColladaDatabase& database);
    ~CSceneNodeAnimator() override;

    CAnimationSet* getAnimationSet() const override { return set_.get(); }
    void onAnimate(float dt, CAnimationTargetSet* targets) override;
    int animateToBuffer(float dt, CAnimationTargetSet* targets, const SBufferSlot& slot) override;
    void animateTargets(float dt, CAnimationTargetSet* targets) override;
    void getChannelValue(int32_t channel, float time, void* out) override;
    int evaluateChannelsToBuffer(float time, CAnimationTargetSet* targets, const SBufferSlot& slot) override;

    // A null controller installs one that takes absolute times; the library's clips or range go to it.
    void setTimelineController(const boost::intrusive_ptr<scene::ITimelineController>& controller);
    void setCurrentLibrary(int32_t index);
    int32_t getCurrentLibrary() const { return currentLibrary_; }
    void setEventsCallback(scene::AnimationEventsCallback callback, void* userData);
    // Values at `to`, the blend provider's motion measured from `from`; the timeline is not touched.
    int evaluateToBuffer(float from, float to, CAnimationTargetSet* targets, const SBufferSlot& slot);
    int evaluateProviderChannelsToBuffer(float time, CAnimationTargetSet* targets, const SBufferSlot& slot);
    // Advances the timeline by dt and samples the provider's channels in (later, earlier) pairs: 4
    // samples when the step wraps, else 2; 0 when the buffer cannot be had.
    int sampleMotion(float dt, CAnimationTargetSet* targets, detail::CBlendingBuffer& buffer);
    // The streamed key data of the current clip at a time, or null.
    const SAnimationData* getStreamedClipData(float time);

    // Relative values: the value at the time minus the value at the reference time.
    void setRelativeRequest(int32_t request) { relativeRequest_ = request; }
    void setReferenceTime(float time) { referenceTime_ = time; }
    CAnimationBlock* getCurrentBlock() const { return currentBlock_; }

private:
    struct SKeyInterval {
        int32_t key = 0;
        float fraction = 0.0f;
        bool between = false;
    };

    void setAnimationSet(const boost::intrusive_ptr<CAnimationSet>& set);
    const CColladaDatabase& currentDatabase() const;
    bool sharedKeyTimes() const;
    // The key interval shared by the library's channels at t, with the nearest-key snapping; false
    // when the data does not take the shared-key path.
    bool findSharedInterval(const SAnimationData* data, float t, SAnimationAccessorCookie& cookie,
                            SKeyInterval& interval);
    void applyChannels(float t, CAnimationTargetSet& targets);
    // Evaluates channel p at t into out (kind 0 leaves it).
    void evaluateChannel(int32_t channel, float t, const SAnimationData* data,
                         SAnimationAccessorCookie& cookie, bool shared, const SKeyInterval& interval,
                         void* out);
    int fillChannels(float t, CAnimationTargetSet& targets, const SBufferSlot& slot, bool skipProvider);
    int fillRelative(float t, CAnimationTargetSet& targets, const SBufferSlot& slot, bool skipProvider);
    void motionToProvider(float dt, CAnimationTargetSet& targets, const SBufferSlot* output);
    int32_t& keyCacheFor(int32_t channel);

    boost::intrusive_ptr<CAnimationSet> set_;
    std::vector<int32_t> keyCache_;
    int32_t channelBase_ = 0;
    int32_t currentLibrary_ = 0;
    int32_t relativeRequest_ = 0;
    int32_t libraryIsRelative_ = 0;
    float referenceTime_ = 0.0f;
    CAnimationBlock* currentBlock_ = nullptr;
    SClipTableRecords clips_;
    SEventTableRecords events_;
    std::vector<uint8_t> valueScratch_; // the largest channel value, for blend functions
};

} // namespace collada
} // namespace lumora
