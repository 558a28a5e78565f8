// Model files loaded through the device's model-file manager, their scene built with every option and
// drawn once over a recording driver.
#include "FuzzInput.h"
#include "ModelSandbox.h"

namespace {

constexpr const char* kModelName = "fuzz.bdae";

void buildAndDraw(testsupport::SandboxModelDevice& device) {
    testsupport::PlainRendererFactory factory;
    if (fuzzsupport::buildModelScene(device, kModelName, factory))
        device.getSceneManager()->drawAll(nullptr, false, true);
    fuzzsupport::clearScene(device);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsupport::CModelSandbox sandbox;
    buildAndDraw(*sandbox.deviceWith(kModelName, data, size));
    fuzzsupport::CModelSandbox::endInput();
    return 0;
}
