// Seeds of the image and terrain readers: PNG files of every colour type the loader converts, and
// height images behind the terrain target's two choice bytes (patch size - 2, level count).
#include "SeedFolders.h"

#include "support/PngWriter.h"

namespace fuzzseeds {
namespace {

using testsupport::PngImage;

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
