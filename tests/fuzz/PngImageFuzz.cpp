// Images loaded through the texture manager, which picks the PNG loader by content.
#include "FuzzInput.h"

#include "lumora/video/TextureManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lumora::video::CTextureManager manager(nullptr);
    manager.createImageFromFile(fuzzsupport::inputFile(data, size, "fuzz.png").get());
    return 0;
}
