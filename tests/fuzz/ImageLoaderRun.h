#pragma once

#include "FuzzInput.h"

#include "lumora/video/IImageLoader.h"
#include "support/RecordingVideoDriver.h"

namespace fuzzsupport {

// Runs a loader over the input as the texture manager does: as an image and, for a loader that fills
// textures itself, its header, a texture of that description made by a driver, then the data.
inline void loadEveryWay(const lumora::video::IImageLoader& loader, const uint8_t* data, size_t size,
                         const char* name) {
    loader.loadImage(inputFile(data, size, name).get());
    if (!loader.loadsTexturesDirectly()) return;
    lumora::video::STextureDesc desc;
    if (!loader.readTextureHeader(inputFile(data, size, name).get(), desc)) return;
    // A driver of its own for each input: it keeps every call it is given.
    testsupport::RecordingVideoDriver driver;
    const boost::intrusive_ptr<lumora::video::ITexture> texture = driver.createTexture(name, desc);
    if (texture) loader.loadTexture(inputFile(data, size, name).get(), texture.get(), desc);
}

} // namespace fuzzsupport
