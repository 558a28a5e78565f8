// JPEG files read as images.
#include "ImageLoaderRun.h"

#include "lumora/video/ImageLoaderJPG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and shared by later ones; loadEveryWay takes it as const.
    static const lumora::video::CImageLoaderJPG loader;
    fuzzsupport::loadEveryWay(loader, data, size, "fuzz.jpg");
    return 0;
}
