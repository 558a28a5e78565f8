#pragma once

#include "lumora/scene/ThresholdLODSelector.h"

namespace lumora {
namespace scene {

// Chooses the level from the camera's distance to the box. Levels finer than the current one are
// left only once the distance exceeds their threshold by its hysteresis margin.
class CDistanceLODSelector : public CThresholdLODSelector {
public:
    CDistanceLODSelector(const float* thresholds, const float* hysteresis, uint32_t count)
        : CThresholdLODSelector(thresholds, hysteresis, count) {}

    uint32_t selectLevel(CCameraSceneNode* camera, const core::aabbox3df& box, uint32_t currentLevel,
                         float maxDistance) override;
    uint32_t getType() const override { return ELODS_DISTANCE; }
};

} // namespace scene
} // namespace lumora
