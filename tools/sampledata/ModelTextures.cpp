/*
 * Paints small square pictures from a built-in table of colour pairs and saves them as PNG files.
 * Each requested name is split into an output file and a table entry, the entry is looked up, and
 * its pixels are built in memory just before writing. The work stops at the first failure, and
 * pictures written before it stay on disk.
 */
#include "sampledata/ModelTextures.h"

#include "platform/image/PngWriter.h"

#include <array>
#include <cstdint>

namespace sampledata {
namespace {

constexpr int kTextureSize = 16;
constexpr int kPatternPeriod = 4;
constexpr uint8_t kOpaque = 255;

struct ModelTexture {
    const char* name;
    std::array<uint8_t, 3> colour;
    std::array<uint8_t, 3> pattern; // every fourth pixel of every fourth row; the colour again for none
};

// Names must be unique: the lookup does not stop at a match, so a later duplicate would win.
const ModelTexture kTextures[] = {
    {"grass.png", {92, 168, 64}, {84, 156, 58}},        {"sand.png", {226, 204, 150}, {210, 188, 136}},
    {"sea.png", {34, 96, 160}, {52, 118, 182}},         {"cover.png", {104, 92, 84}, {88, 78, 70}},
    {"sign.png", {196, 64, 48}, {236, 220, 176}},       {"gold.png", {232, 184, 40}, {252, 224, 120}},
    {"crystal.png", {64, 148, 232}, {180, 220, 252}},   {"star.png", {248, 236, 120}, {255, 255, 224}},
    {"mill.png", {176, 64, 200}, {144, 48, 168}},       {"hut.png", {232, 120, 40}, {204, 100, 28}},
    {"flowerbed.png", {240, 140, 200}, {252, 236, 96}}, {"rock.png", {128, 128, 136}, {112, 112, 120}},
    {"sky.png", {140, 200, 240}, {232, 240, 248}},      {"pond.png", {48, 132, 216}, {120, 196, 240}},
    {"bakery.png", {210, 170, 110}, {150, 96, 48}},     {"statue.png", {200, 204, 212}, {150, 156, 168}},
};

// Row by row, four bytes a pixel, which makes 16 * 16 * 4 = 1024 bytes.
std::vector<uint8_t> pixelsOf(const ModelTexture& texture) {
    std::vector<uint8_t> rgba;
    for (int row = 0; row < kTextureSize; ++row)
        for (int column = 0; column < kTextureSize; ++column) {
            // Rows and columns 0, 4, 8 and 12 meet in 16 marked pixels out of 256. The period
            // divides the side evenly, so the pattern carries on when the picture is repeated.
            const bool marked = row % kPatternPeriod == 0 && column % kPatternPeriod == 0;
            const std::array<uint8_t, 3>& colour = marked ? texture.pattern : texture.colour;
            rgba.insert(rgba.end(), {colour[0], colour[1], colour[2], kOpaque});
        }
    return rgba;
}

} // namespace

bool WriteModelTextures(const std::string& folder, const std::vector<std::string>& names,
                        std::string& error) {
    for (const std::string& given : names) {
        // "FILE=TEXTURE": a model made for one texture shows another under its file name.
        const size_t equals = given.find('=');
        // Without "=" the position is npos and substr takes the whole string, so file and texture
        // share the name. "a.png=gold.png" writes the gold colours to a.png.
        const std::string file = given.substr(0, equals);
        const std::string name = equals == std::string::npos ? given : given.substr(equals + 1);
        const ModelTexture* found = nullptr;
        for (const ModelTexture& texture : kTextures)
            if (name == texture.name) found = &texture;
        if (!found) {
            error = "no sample texture is named " + name;
            return false;
        }
        if (!platform::writePng(folder + "/" + file, kTextureSize, kTextureSize, pixelsOf(*found))) {
            error = "cannot write " + folder + "/" + file;
            return false;
        }
    }
    return true;
}

} // namespace sampledata
