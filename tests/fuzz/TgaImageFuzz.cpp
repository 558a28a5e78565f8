// TGA files read as images and straight into textures.
#include "ImageLoaderRun.h"

#include "lumora/video/ImageLoaderTGA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const lumora::video::CImageLoaderTGA loader;
    fuzzsupport::loadEveryWay(loader, data, size, "fuzz.tga");
    return 0;
}
