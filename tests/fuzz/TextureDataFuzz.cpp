// Textures loaded through a driver's texture manager, which picks the loader by content or by the
// name the first byte chooses, makes the texture from the header and reads the data into it.
#include "FuzzInput.h"

#include "lumora/video/TextureManager.h"
#include "support/RecordingVideoDriver.h"

namespace {

constexpr const char* kNames[] = {"fuzz.tga", "fuzz.pvr", "fuzz.png", "fuzz.jpg"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char* name = kNames[data[0] % (sizeof(kNames) / sizeof(kNames[0]))];
    // A driver of its own for each input: it keeps every call it is given.
    testsupport::RecordingVideoDriver driver;
    driver.getTextureManager().getTexture(fuzzsupport::inputFile(data + 1, size - 1, name).get());
    return 0;
}
