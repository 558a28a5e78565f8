#include "engine/scene/StaticBatchSegmentRecorder.h"

#include "lumora/scene/SceneNodeTypes.h"

void StaticBatchSegmentRecorder::onSegment(lumora::scene::SBatchSegmentRecord& record) {
    for (const lumora::scene::ISceneNode* node = record.node; node; node = node->getParent()) {
        if (node->getType() != lumora::scene::ESNT_DATABASE_ROOT) continue;
        (*segments_)[node].push_back(int32_t(record.segmentIndex));
        return;
    }
}
