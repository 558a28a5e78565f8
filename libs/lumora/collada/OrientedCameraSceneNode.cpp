#include "lumora/collada/OrientedCameraSceneNode.h"

#include "lumora/math/MathUtil.h"

namespace lumora {
namespace collada {

bool COrientedCameraSceneNode::registerPart(uint32_t part) {
    const core::matrix4& m = getAbsoluteTransformation();
    const SCameraDescription& description = getDescription();
    core::vector3df up = description.up;
    m.rotateVect(up);
    setUpVector(up);
    // The view update normalises target - position, so the scale only moves the target away.
    const core::vector3df position = m.getTranslation();
    const float scale = core::max_(core::max_(1.0f, position.X), core::max_(position.Y, position.Z));
    setTarget(m.transformedVect(description.direction * scale));
    return scene::CCameraSceneNode::registerPart(part);
}

} // namespace collada
} // namespace lumora
