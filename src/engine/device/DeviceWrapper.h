#pragma once

#include "lumora/core/Timer.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
class CDeviceStub;
namespace io {
class IFileSystem;
}
namespace scene {
class CSceneManager;
}
namespace video {
class IVideoDriver;
}
} // namespace lumora

namespace twf {
class App;
}

// The game's hold on the engine: the device created for the application, with its video driver,
// scene manager and file system.
class DeviceWrapper {
public:
    DeviceWrapper();
    ~DeviceWrapper();
    DeviceWrapper(const DeviceWrapper&) = delete;
    DeviceWrapper& operator=(const DeviceWrapper&) = delete;

    // Creates the engine device, lets textures come from zip packages under the game's texture policy,
    // mounts "shaders.pak", sets the batching vertex limit, switches draw batching on and mipmap
    // generation off; false only when no device could be created.
    bool Init(twf::App& app);
    // The application's shutdown step: the destructor releases the engine objects.
    void Shutdown() {}
    // The device's frame step: frame count, clock tick, graphics tasks within their budget.
    void Update();

    lumora::CDeviceStub* GetDevice() const { return device_.get(); }
    lumora::scene::CSceneManager* GetSceneManager() const { return sceneManager_.get(); }
    lumora::video::IVideoDriver* GetVideoDriver() const { return videoDriver_.get(); }
    lumora::io::IFileSystem* GetFileSystem() const { return fileSystem_.get(); }
    boost::intrusive_ptr<lumora::CTimer> GetTimer() const;

private:
    boost::intrusive_ptr<lumora::CDeviceStub> device_;
    boost::intrusive_ptr<lumora::scene::CSceneManager> sceneManager_;
    boost::intrusive_ptr<lumora::video::IVideoDriver> videoDriver_;
    boost::intrusive_ptr<lumora::io::IFileSystem> fileSystem_;
};
