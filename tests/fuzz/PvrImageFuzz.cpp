// PVR files read as images and straight into textures.
#include "ImageLoaderRun.h"

#include "lumora/video/ImageLoaderPVR.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const lumora::video::CImageLoaderPVR loader;
    fuzzsupport::loadEveryWay(loader, data, size, "fuzz.pvr");
    return 0;
}
