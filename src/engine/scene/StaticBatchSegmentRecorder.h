#pragma once

#include "engine/scene/GameSceneManager.h"
#include "lumora/scene/BatchMeshCompiler.h"

// Files each new batch segment under the model (collada root node) its draw came from, and logs at
// trace level the material and index count of the draw.
class StaticBatchSegmentRecorder : public lumora::scene::IBatchSegmentCallback {
public:
    explicit StaticBatchSegmentRecorder(GameSceneManager::SegmentMap& segments) : segments_(&segments) {}

    // A draw outside any model is not recorded.
    void onSegment(lumora::scene::SBatchSegmentRecord& record) override;

private:
    GameSceneManager::SegmentMap* segments_;
};
