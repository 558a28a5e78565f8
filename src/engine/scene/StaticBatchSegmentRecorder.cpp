/*
 * Links batch segments to models, so that a whole model can later be shown or hidden inside the
 * merged mesh.
 */
#include "engine/scene/StaticBatchSegmentRecorder.h"

#include "lumora/scene/SceneNodeTypes.h"
#include "lumora/video/material/Material.h"
#include "twf/log/Log.h"

void StaticBatchSegmentRecorder::onSegment(lumora::scene::SBatchSegmentRecord& record) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Trace,
              "Static batch segment %u: material %s, %u indices\n", record.segmentIndex,
              record.material ? record.material->getName() : "none", record.indexCount);
    // Climbs from the drawn node itself and stops at the nearest collada root, so a model nested
    // in another gets the segment alone.
    for (const lumora::scene::ISceneNode* node = record.node; node; node = node->getParent()) {
        if (node->getType() != lumora::scene::ESNT_DATABASE_ROOT) continue;
        (*segments_)[node].push_back(int32_t(record.segmentIndex));
        return;
    }
}
