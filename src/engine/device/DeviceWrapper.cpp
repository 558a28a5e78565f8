#include "engine/device/DeviceWrapper.h"
#include "engine/device/GameEngineFactory.h"

#include "lumora/device/TwfDevice.h"
#include "lumora/video/opengles/OpenGLES2Driver.h"

namespace {

// From program start the engine asks the game's factory for its objects.
GameEngineFactory gameEngineFactory;

} // namespace

DeviceWrapper::DeviceWrapper() = default;

// The file system, the driver, the scene manager, then the device.
DeviceWrapper::~DeviceWrapper() {
    fileSystem_.reset();
    videoDriver_.reset();
    sceneManager_.reset();
    device_.reset();
}

bool DeviceWrapper::Init(twf::App& app) {
    lumora::video::registerOpenGLESDrivers(); // the game's build has the OpenGL ES drivers
    lumora::createDevice(device_, app);
    if (!device_) return false;
    videoDriver_ = device_->getVideoDriver();
    sceneManager_ = device_->getSceneManager();
    fileSystem_ = device_->getFileSystem();
    return true;
}

void DeviceWrapper::Update() {
    if (device_) device_->run();
}

boost::intrusive_ptr<lumora::CTimer> DeviceWrapper::GetTimer() const {
    return device_ ? device_->getTimer() : nullptr;
}
