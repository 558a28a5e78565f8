// Model files loaded through the device's model-file manager, their scene built with every option and
// drawn once over a recording driver.
#include "FuzzInput.h"
#include "ModelSandbox.h"

#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SceneManager.h"

namespace {

constexpr const char* kModelName = "fuzz.bdae";

void buildAndDraw(testsupport::SandboxModelDevice& device) {
    using namespace lumora;
    scene::CSceneManager& scene = *device.getSceneManager();
    const boost::intrusive_ptr<scene::CCameraSceneNode> camera(
        new scene::CCameraSceneNode(0, core::vector3df(0, 0, -5), core::vector3df(0, 0, 0), false));
    scene.getRootSceneNode()->addChild(camera);
    scene.setActiveCamera(camera);
    testsupport::PlainRendererFactory factory;
    const boost::intrusive_ptr<collada::CRootSceneNode> root = collada::CColladaDatabase::constructScene(
        device.getVideoDriver(), kModelName,
        collada::CColladaDatabase::kBuildAnimator | collada::CColladaDatabase::kPreloadTextures, &factory);
    if (root) {
        scene.getRootSceneNode()->addChild(root);
        scene.drawAll(nullptr, false, true);
    }
    scene.setActiveCamera(nullptr);
    scene.getRootSceneNode()->removeAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsupport::CModelSandbox sandbox;
    buildAndDraw(*sandbox.deviceWith(kModelName, data, size));
    fuzzsupport::CModelSandbox::endInput();
    return 0;
}
