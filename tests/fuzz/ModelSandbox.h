#pragma once

#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/ParticleSystemSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "support/EngineScope.h"
#include "support/FsSandbox.h"
#include "support/RecordingVideoDriver.h"
#include "support/SandboxModelDevice.h"

#include <boost/intrusive_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// The engine started once and a sandboxed bundle that model files load from. Each input gets a device
// of its own over a recording driver, so no loaded file, buffer or recorded call outlives the input.
class CModelSandbox {
public:
    static constexpr uint16_t kDynamicLights = 1;

    // A device whose bundle holds the input as the model file of that name.
    boost::intrusive_ptr<testsupport::SandboxModelDevice> deviceWith(const char* name, const uint8_t* data,
                                                                     size_t size) {
        sandbox_.write(std::string("bundle/") + name, std::string(reinterpret_cast<const char*>(data), size));
        return new testsupport::SandboxModelDevice(sandbox_.fs(), [](lumora::CDeviceStub* device) {
            return new testsupport::RecordingVideoDriver({kWidth, kHeight}, kDynamicLights, device);
        });
    }

    // What the particle nodes share was made with the input's driver: it goes with it.
    static void endInput() { lumora::collada::IParticleSystemSceneNode::releaseSharedRenderData(); }

private:
    static constexpr int32_t kWidth = 320;
    static constexpr int32_t kHeight = 240;

    testsupport::EngineScope engine_;
    testsupport::FsSandbox sandbox_;
};

// The model file's scene, built with every option through the factory, in the device's scene with a
// camera looking at it; null when nothing was built. clearScene empties the device's scene again.
inline boost::intrusive_ptr<lumora::collada::CRootSceneNode>
buildModelScene(testsupport::SandboxModelDevice& device, const char* name,
                lumora::collada::CColladaFactory& factory) {
    using namespace lumora;
    scene::CSceneManager& scene = *device.getSceneManager();
    const boost::intrusive_ptr<scene::CCameraSceneNode> camera(
        new scene::CCameraSceneNode(0, core::vector3df(0, 0, -5), core::vector3df(0, 0, 0), false));
    scene.getRootSceneNode()->addChild(camera);
    scene.setActiveCamera(camera);
    boost::intrusive_ptr<collada::CRootSceneNode> root = collada::CColladaDatabase::constructScene(
        device.getVideoDriver(), name,
        collada::CColladaDatabase::kBuildAnimator | collada::CColladaDatabase::kPreloadTextures, &factory);
    if (root) scene.getRootSceneNode()->addChild(root);
    return root;
}

inline void clearScene(testsupport::SandboxModelDevice& device) {
    lumora::scene::CSceneManager& scene = *device.getSceneManager();
    scene.setActiveCamera(nullptr);
    scene.getRootSceneNode()->removeAll();
}

} // namespace fuzzsupport
