// Seeds of the image and terrain readers: PNG files of every colour type the loader converts, and
// height images behind the terrain target's two choice bytes (patch size - 2, level count).
#include "SeedFolders.h"

#include "support/JpegWriter.h"
#include "support/PngWriter.h"
#include "support/PvrWriter.h"
#include "support/TgaWriter.h"

namespace fuzzseeds {
namespace {

using testsupport::JpegImage;
using testsupport::PngImage;
using testsupport::PvrFile;
using testsupport::TgaFile;

// Width, height, colour type, bit depth, rows, palette, palette alpha, transparent grey.
const PngImage kPalettePng{
    4, 2, 3, 8, {0, 1, 2, 3, 3, 2, 1, 0}, {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}, {0, 128}, -1};
const PngImage kOneBitGreyPng{8, 2, 0, 1, {0xA5, 0x5A}, {}, {}, 1};

// 2 x 2 pixels of four 16-bit samples.
PngImage sixteenBitRgbaPng() {
    PngImage image{2, 2, 6, 16, {}, {}, {}, -1};
    for (int i = 0; i < 2 * 2 * 4 * 2; ++i)
        image.rows.push_back(static_cast<uint8_t>(i * 17));
    return image;
}

// 2 x 2 pixels of 24 bits, bottom row first, with the footer that lets the loader be picked by content.
TgaFile rgbTga() {
    TgaFile tga;
    tga.width = 2;
    tga.height = 2;
    tga.pixels = std::string("\x03\x02\x01\x06\x05\x04\x09\x08\x07\x0C\x0B\x0A", 12);
    tga.footer = true;
    return tga;
}

// 4 x 1 pixels in one run-length packet.
TgaFile runLengthTga() {
    TgaFile tga;
    tga.imageType = 10;
    tga.width = 4;
    tga.height = 1;
    tga.pixels = std::string("\x83\x01\x02\x03", 4);
    tga.footer = true;
    return tga;
}

// A header alone, claiming a side of 32768 raw pixels.
TgaFile hugeRawTga(uint8_t type, uint8_t depth) {
    TgaFile tga;
    tga.imageType = type;
    tga.pixelDepth = depth;
    tga.width = 32768;
    tga.height = 32768;
    return tga;
}

// 2 x 2 R8G8B8A8.
PvrFile smallRgbaPvr() {
    PvrFile pvr;
    pvr.width = pvr.height = 2;
    pvr.flags = 0x12;
    pvr.bitsPerPixel = 32;
    pvr.dataSize = 16;
    pvr.data = testsupport::patternBytes(16, 2);
    return pvr;
}

// 16 x 16 PVRTC, 4 bits per pixel, with its mip levels (each at least 32 bytes).
PvrFile pvrtcChainPvr() {
    PvrFile pvr;
    pvr.width = pvr.height = 16;
    pvr.mipLevelCount = 4;
    pvr.flags = 0x0D | 0x100;
    pvr.bitsPerPixel = 4;
    pvr.dataSize = 128 + 32 * 4;
    pvr.data = testsupport::patternBytes(pvr.dataSize, 1);
    return pvr;
}

// A few hundred bytes of a 16 x 16 JPEG whose frame header claims the side.
std::string lyingJpeg(uint16_t side) {
    JpegImage image = testsupport::makeFlatJpeg(16, 16, {90, 120, 150});
    image.claimedWidth = side;
    image.claimedHeight = side;
    return testsupport::encodeJpeg(image);
}

// The terrain target's input: the two choice bytes, then the image.
std::string terrainInput(uint8_t patchChoice, uint8_t levels, const PngImage& image) {
    return std::string{static_cast<char>(patchChoice), static_cast<char>(levels)} +
           testsupport::encodePng(image);
}

void writeLoaderSeeds(const SeedFolders& folders) {
    using testsupport::encodeJpeg;
    using testsupport::encodePvr;
    using testsupport::encodeTga;
    const std::string jpegs[] = {encodeJpeg(testsupport::makeFlatJpeg(16, 8, {200, 100, 50})),
                                 encodeJpeg(testsupport::makeFlatJpeg(8, 8, {90}))};
    const std::string tgas[] = {encodeTga(rgbTga()), encodeTga(runLengthTga())};
    const std::string pvrs[] = {encodePvr(smallRgbaPvr()), encodePvr(pvrtcChainPvr())};
    for (const char* target : {"png_image", "jpeg_image"}) {
        folders.seed(target, "colour.jpg", jpegs[0]);
        folders.seed(target, "grey.jpg", jpegs[1]);
        folders.regression(target, "claims-12000-square", lyingJpeg(12000));
        folders.regression(target, "claims-4096-square-and-ends", lyingJpeg(4096));
    }
    for (const char* target : {"png_image", "tga_image"}) {
        folders.seed(target, "rgb.tga", tgas[0]);
        folders.seed(target, "run-length.tga", tgas[1]);
    }
    for (const char* target : {"png_image", "pvr_image"}) {
        folders.seed(target, "rgba.pvr", pvrs[0]);
        folders.seed(target, "pvrtc-chain.pvr", pvrs[1]);
    }
    TgaFile grey = rgbTga();
    grey.imageType = 3;
    grey.pixelDepth = 8;
    grey.pixels = "\x10\x20\x30\x40";
    folders.seed("tga_image", "grey.tga", encodeTga(grey));
    folders.regression("tga_image", "rgb-claims-32768-square", encodeTga(hugeRawTga(2, 24)));
    folders.regression("tga_image", "grey-claims-32768-square", encodeTga(hugeRawTga(3, 8)));
    TgaFile hugeWithFooter = hugeRawTga(2, 32);
    hugeWithFooter.footer = true;
    folders.regression("png_image", "tga-claims-32768-square", encodeTga(hugeWithFooter));
    PvrFile hugeData = smallRgbaPvr();
    hugeData.dataSize = 0xFFFFFFF0;
    folders.regression("pvr_image", "data-size-past-the-file", encodePvr(hugeData));
    PvrFile hugeSide = smallRgbaPvr();
    hugeSide.width = hugeSide.height = 65536;
    folders.regression("pvr_image", "claims-65536-square", encodePvr(hugeSide));
    // DXT1 at 4 bits a pixel: a texture of 2 GB described by a file without data.
    PvrFile emptyDxt = smallRgbaPvr();
    emptyDxt.flags = 0x20;
    emptyDxt.width = emptyDxt.height = 65536;
    emptyDxt.dataSize = 0;
    emptyDxt.data.clear();
    folders.regression("pvr_image", "dxt1-claims-65536-square-in-no-data", encodePvr(emptyDxt));

    // The texture-data target: a byte choosing the name (tga, pvr, png, jpg), then the file.
    folders.seed("texture_data", "rgb-tga", std::string(1, '\0') + tgas[0]);
    folders.seed("texture_data", "run-length-tga", std::string(1, '\0') + tgas[1]);
    folders.seed("texture_data", "rgba-pvr", std::string(1, '\1') + pvrs[0]);
    folders.seed("texture_data", "pvrtc-chain-pvr", std::string(1, '\1') + pvrs[1]);
    folders.seed("texture_data", "grey-png", std::string(1, '\2') + testsupport::encodePng(kOneBitGreyPng));
    folders.seed("texture_data", "colour-jpg", std::string(1, '\3') + jpegs[0]);
    folders.regression("texture_data", "tga-claims-32768-square",
                       std::string(1, '\0') + encodeTga(hugeRawTga(2, 24)));
    folders.regression("texture_data", "pvr-claims-65536-square", std::string(1, '\1') + encodePvr(hugeSide));
}

} // namespace

void writeImageSeeds(const SeedFolders& folders) {
    writeLoaderSeeds(folders);
    const PngImage gradient =
        testsupport::makeGreyPng(17, 17, [](uint32_t x, uint32_t z) { return 8 * x + z; });
    folders.seed("png_image", "grey.png", testsupport::encodePng(gradient));
    folders.seed("png_image", "palette.png", testsupport::encodePng(kPalettePng));
    folders.seed("png_image", "rgba16.png", testsupport::encodePng(sixteenBitRgbaPng()));
    folders.seed("png_image", "grey1.png", testsupport::encodePng(kOneBitGreyPng));
    folders.regression("png_image", "claims-40-gigabytes", testsupport::encodePngHeaderOnly(100000, 100000));
    folders.regression("png_image", "claims-one-row-past-the-largest",
                       testsupport::encodePngHeaderOnly(1, 4097));

    folders.seed("terrain", "patch17", terrainInput(15, 4, gradient));
    folders.seed(
        "terrain", "patch9",
        terrainInput(7, 3, testsupport::makeGreyPng(33, 33, [](uint32_t x, uint32_t) { return x; })));
    // Patch size 5 has no level limit of its own: forty levels once stepped 2^39 vertices.
    folders.regression("terrain", "forty-levels", terrainInput(3, 40, gradient));
    // A patch of 33 vertices does not fit a grid of 17: no patch, no index, and no array for them.
    folders.regression("terrain", "patch-wider-than-the-grid", terrainInput(31, 0, gradient));
    const auto flat = [](uint32_t, uint32_t) { return 0; };
    folders.regression("terrain", "one-row-4000-wide",
                       terrainInput(15, 4, testsupport::makeGreyPng(4000, 1, flat)));
    folders.regression("terrain", "wider-than-the-largest-grid",
                       terrainInput(15, 4, testsupport::makeGreyPng(1026, 1026, flat)));
}

} // namespace fuzzseeds
