// Seeds of the image and terrain readers: PNG files of every colour type the loader converts, and
// height images behind the terrain target's two choice bytes (patch size - 2, level count).
#include "SeedFolders.h"

#include "support/PngWriter.h"

namespace fuzzseeds {
namespace {

using testsupport::PngImage;

PngImage palettePng() {
    PngImage image;
    image.width = 4;
    image.height = 2;
    image.colorType = 3;
    image.rows = {0, 1, 2, 3, 3, 2, 1, 0};
    image.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    image.paletteAlpha = {0, 128};
    return image;
}

PngImage sixteenBitRgbaPng() {
    PngImage image;
    image.width = 2;
    image.height = 2;
    image.colorType = 6;
    image.bitDepth = 16;
    for (int i = 0; i < 2 * 2 * 4 * 2; ++i)
        image.rows.push_back(static_cast<uint8_t>(i * 17));
    return image;
}

PngImage oneBitGreyPng() {
    PngImage image;
    image.width = 8;
    image.height = 2;
    image.bitDepth = 1;
    image.rows = {0xA5, 0x5A};
    image.transparentGrey = 1;
    return image;
}

// The terrain target's input: the two choice bytes, then the image.
std::string terrainInput(uint8_t patchChoice, uint8_t levels, const PngImage& image) {
    return std::string{static_cast<char>(patchChoice), static_cast<char>(levels)} +
           testsupport::encodePng(image);
}

} // namespace

void writeImageSeeds(const SeedFolders& folders) {
    const PngImage gradient =
        testsupport::makeGreyPng(17, 17, [](uint32_t x, uint32_t z) { return 8 * x + z; });
    folders.seed("png_image", "grey.png", testsupport::encodePng(gradient));
    folders.seed("png_image", "palette.png", testsupport::encodePng(palettePng()));
    folders.seed("png_image", "rgba16.png", testsupport::encodePng(sixteenBitRgbaPng()));
    folders.seed("png_image", "grey1.png", testsupport::encodePng(oneBitGreyPng()));
    folders.regression("png_image", "claims-40-gigabytes", testsupport::encodePngHeaderOnly(100000, 100000));
    folders.regression("png_image", "claims-one-row-past-the-largest",
                       testsupport::encodePngHeaderOnly(1, 4097));

    folders.seed("terrain", "patch17", terrainInput(15, 4, gradient));
    folders.seed(
        "terrain", "patch9",
        terrainInput(7, 3, testsupport::makeGreyPng(33, 33, [](uint32_t x, uint32_t) { return x; })));
    // Patch size 5 has no level limit of its own: forty levels once stepped 2^39 vertices.
    folders.regression("terrain", "forty-levels", terrainInput(3, 40, gradient));
    const auto flat = [](uint32_t, uint32_t) { return 0; };
    folders.regression("terrain", "one-row-4000-wide",
                       terrainInput(15, 4, testsupport::makeGreyPng(4000, 1, flat)));
    folders.regression("terrain", "wider-than-the-largest-grid",
                       terrainInput(15, 4, testsupport::makeGreyPng(1026, 1026, flat)));
}

} // namespace fuzzseeds
