#pragma once

#include "lumora/collada/ParticleSystemSceneNode.h"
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

} // namespace fuzzsupport
