#include "lumora/collada/CameraSceneNode.h"

namespace lumora {
namespace collada {
namespace {

core::vector3df upAxisVector(int32_t axis) {
    switch (axis) {
    case 0:
        return core::vector3df(1.0f, 0.0f, 0.0f);
    case 2:
        return core::vector3df(0.0f, 0.0f, 1.0f);
    default:
        return core::vector3df(0.0f, 1.0f, 0.0f);
    }
}

} // namespace

CCameraSceneNode::CCameraSceneNode(const CColladaDatabase& database, const SCameraDescription* description)
    : CTargetCameraSceneNode(0, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f),
                             false),
      database_(database), description_(description) {
    setUpVector(upAxisVector(database.getUpAxis()));
    if (description->orthographic) {
        setOrthogonal(true);
        setMagy(description->fovyOrMagy);
    } else {
        setFovy(description->fovyOrMagy);
    }
    setAspect(description->aspect);
    setZNear(description->zNear);
    setZFar(description->zFar);
}

} // namespace collada
} // namespace lumora
