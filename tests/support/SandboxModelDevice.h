#pragma once

#include "lumora/collada/ColladaFactory.h"
#include "lumora/core/EngineFactory.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/io/TwfFileSystem.h"
#include "support/MaterialFixtures.h"

#include <functional>

namespace testsupport {

// An engine device over a sandboxed file system, whose model files load from the sandbox's bundle,
// with the driver the maker builds for it.
class SandboxModelDevice : public lumora::CDeviceStub {
public:
    using DriverMaker = std::function<lumora::video::IVideoDriver*(lumora::CDeviceStub*)>;

    SandboxModelDevice(twf::Fs& fs, const DriverMaker& makeDriver)
        : CDeviceStub(lumora::SDeviceCreationParameters()) {
        fileSystem_ = new lumora::io::CTwfFileSystem(fs);
        driver_ = makeDriver(this);
        sceneManager_ = lumora::CEngineFactory::getInstance()->createSceneManager(driver_, fileSystem_);
    }
    void yield() override {}
    void sleep(uint32_t, bool) override {}
    void closeDevice() override {}
    bool checkWindowResize() override { return true; }
};

// The default collada factory with one plain renderer for every effect, as a driver without rendering
// profile makes none.
class PlainRendererFactory : public lumora::collada::CColladaFactory {
public:
    boost::intrusive_ptr<lumora::video::CMaterialRenderer>
    createMaterialRenderer(const lumora::collada::CColladaDatabase&, lumora::video::IVideoDriver* driver,
                           const lumora::collada::SResRecord&, const char*, const char*,
                           lumora::collada::CRootSceneNode*) override {
        if (!renderer_) renderer_ = RendererBuilder().technique("Plain").pass(nullptr).build(driver, "plain");
        return renderer_;
    }

private:
    boost::intrusive_ptr<lumora::video::CMaterialRenderer> renderer_;
};

} // namespace testsupport
