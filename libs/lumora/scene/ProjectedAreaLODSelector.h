#pragma once

#include "lumora/scene/ThresholdLODSelector.h"

namespace lumora {
namespace scene {

// Chooses the level from the area the box covers on screen, in normalized device units (the whole
// screen spans 2 x 2). Level i is the first whose threshold lies below the area.
class CProjectedAreaLODSelector : public CThresholdLODSelector {
public:
    CProjectedAreaLODSelector(const float* thresholds, const float* hysteresis, uint32_t count)
        : CThresholdLODSelector(thresholds, hysteresis, count) {}

    uint32_t selectLevel(CCameraSceneNode* camera, const core::aabbox3df& box, uint32_t currentLevel,
                         float maxDistance) override;
    uint32_t getType() const override { return ELODS_PROJECTED_AREA; }

    // The signed area of the box's outline as the camera sees it with its current matrices; -1 when
    // the camera is inside the box.
    static float getProjectedArea(CCameraSceneNode& camera, const core::aabbox3df& box);
};

} // namespace scene
} // namespace lumora
