#include "engine/ui/FlashHost.h"

void FlashHost::InitFlashPlayer(lumora::io::IFileSystem* fileSystem, lumora::video::IVideoDriver* driver) {
    fileSystem_ = fileSystem;
    driver_ = driver;
    started_ = true;
}

void FlashHost::Shutdown() {
    fileSystem_ = nullptr;
    driver_ = nullptr;
    started_ = false;
}
