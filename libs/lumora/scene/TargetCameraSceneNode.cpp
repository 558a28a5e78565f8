#include "lumora/scene/TargetCameraSceneNode.h"

#include <cmath>

namespace lumora {
namespace scene {
namespace {

// The rotation that turns -Z onto the direction: a pitch about X, then a yaw about Y.
core::quaternion rotationFacing(core::vector3df direction) {
    direction.normalize();
    const float pitch =
        std::atan2(direction.Y, std::sqrt(direction.X * direction.X + direction.Z * direction.Z));
    const float yaw = std::atan2(-direction.X, -direction.Z);
    core::quaternion rotation;
    rotation.fromEulerRadians(pitch, yaw, 0.0f);
    return rotation;
}

} // namespace

bool CTargetCameraSceneNode::registerPart(uint32_t part) {
    if (targetNode_) {
        setTarget(targetNode_->getAbsolutePosition());
        refreshAbsolutePosition(false);
        const core::vector3df direction = getTarget() - getAbsolutePosition();
        // Kept beside the transformation: the change bits stay as they are.
        if (direction.getLengthSQ() != 0.0f) setRotationField(rotationFacing(direction));
    } else {
        setTarget(getAbsoluteTransformation().transformedVect(core::vector3df(0.0f, 0.0f, -100.0f)));
    }
    return CCameraSceneNode::registerPart(part);
}

} // namespace scene
} // namespace lumora
