/*
 * Picks a level of detail by comparing the camera's distance from a box with a list of thresholds.
 */
#include "lumora/scene/DistanceLODSelector.h"

#include "lumora/math/MathUtil.h"
#include "lumora/scene/CameraSceneNode.h"

namespace lumora {
namespace scene {
namespace {

// Zero inside the box; outside, the distance to the nearest point of the box.
float distanceToBox(const core::vector3df& point, const core::aabbox3df& box) {
    // Each axis is clamped on its own: with a box from 0 to 10 on X, a point at X = 13 whose Y and
    // Z lie within the box is 3 away.
    const core::vector3df nearest(core::clamp(point.X, box.MinEdge.X, box.MaxEdge.X),
                                  core::clamp(point.Y, box.MinEdge.Y, box.MaxEdge.Y),
                                  core::clamp(point.Z, box.MinEdge.Z, box.MaxEdge.Z));
    return (point - nearest).getLength();
}

} // namespace

uint32_t CDistanceLODSelector::selectLevel(CCameraSceneNode* camera, const core::aabbox3df& box,
                                           uint32_t currentLevel, float maxDistance) {
    const uint32_t count = getThresholdCount();
    if (count == 0) return 0;
    // A missing camera counts as farthest away.
    const float distance = camera ? distanceToBox(camera->getAbsolutePosition(), box) : core::LARGEST_FLOAT;
    // A negative maxDistance switches this cutoff off. The result count lies one past the last
    // threshold index, so three thresholds give levels 0 to 3.
    if (maxDistance >= 0.0f && distance >= maxDistance) return count;
    for (uint32_t level = 0; level < count; ++level) {
        const float measured = level <= currentLevel ? distance : distance + getHysteresis(level);
        if (getThreshold(level) > measured) return level;
    }
    return count;
}

} // namespace scene
} // namespace lumora
