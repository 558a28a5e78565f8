#pragma once

namespace lumora {
namespace io {
class IFileSystem;
}
namespace video {
class IVideoDriver;
}
} // namespace lumora

// The Flash player's host on the engine: the file system it reads movies from and the driver it draws
// with.
class FlashHost {
public:
    void InitFlashPlayer(lumora::io::IFileSystem* fileSystem, lumora::video::IVideoDriver* driver);
    void Shutdown();
    bool IsStarted() const { return started_; }

private:
    lumora::io::IFileSystem* fileSystem_ = nullptr;
    lumora::video::IVideoDriver* driver_ = nullptr;
    bool started_ = false;
};
