#include "lumora/collada/CameraSceneNode.h"

namespace lumora {
namespace collada {
namespace {

// The up vectors of the scene's up axes 0 (x), 1 (y) and 2 (z).
const core::vector3df kUpVectors[] = {core::vector3df(1.0f, 0.0f, 0.0f), core::vector3df(0.0f, 1.0f, 0.0f),
                                      core::vector3df(0.0f, 0.0f, 1.0f)};
constexpr int32_t kUpAxisCount = 3;

} // namespace

CCameraSceneNode::CCameraSceneNode(const CColladaDatabase& database, const SCameraDescription* description)
    : CTargetCameraSceneNode(0, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f),
                             false),
      IObject(database), description_(description) {
    setId(description->uid);
    // Any other axis keeps the camera's own up vector.
    const int32_t upAxis = database.getUpAxis();
    if (upAxis >= 0 && upAxis < kUpAxisCount) setUpVector(kUpVectors[upAxis]);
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
