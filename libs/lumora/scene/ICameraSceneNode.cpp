/*
 * Turns the camera's Euler angles into the quaternion that the node base stores; the angles
 * themselves are not kept here.
 */
#include "lumora/scene/ICameraSceneNode.h"

namespace lumora {
namespace scene {

ICameraSceneNode::ICameraSceneNode(int32_t id, const core::vector3df& position,
                                   const core::vector3df& rotation, const core::vector3df& scale)
    : ISceneNode(id, position, core::quaternion().fromEulerRadians(rotation.X, rotation.Y, rotation.Z),
                 scale) {}

} // namespace scene
} // namespace lumora
