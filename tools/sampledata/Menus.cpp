#include "sampledata/Menus.h"

#include "sampledata/DataFile.h"
#include "sampledata/LangFile.h"
#include "sampledata/PostTextures.h"
#include "swf/SwfWriter.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sampledata {

namespace {

constexpr uint16_t kSplashSide = 64;
constexpr uint16_t kPlaceholderSide = 4;
constexpr unsigned char kMenuOpaque = 255;
constexpr int kLargestIcon = 256;
// The sample shop's card background: one colour, so that a picture of the shop shows where it lies.
constexpr uint16_t kShopCardWidth = 160;
constexpr uint16_t kShopCardHeight = 100;
constexpr unsigned char kShopCardColour[3] = {0x3C, 0xB4, 0x78};
// The battle's slot card icon: one colour, so that a picture of the battle shows where the card is.
constexpr uint16_t kSlotCardIconSide = 32;
constexpr unsigned char kSlotCardIconColour[3] = {0x8C, 0x3C, 0xDC};

// A shape filling a square picture, on a transparent ground: a disc, a diamond or the square itself.
bool insideShape(const std::string& shape, int x, int y, int side) {
    const double centre = (side - 1) / 2.0;
    const double dx = std::abs(x - centre), dy = std::abs(y - centre);
    if (shape == "disc") return dx * dx + dy * dy <= centre * centre;
    if (shape == "diamond") return dx + dy <= centre;
    return true;
}

// The icons of the table: "NAME SIZE SHAPE RED GREEN BLUE", each written as OUT/icons/NAME.tga.
bool WriteIcons(const std::string& table, const std::string& out, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(table, lines, error)) return false;
    for (const SourceLine& line : lines) {
        std::istringstream words(line.text);
        std::string name, shape;
        int side = 0, red = 0, green = 0, blue = 0;
        if (!(words >> name >> side >> shape >> red >> green >> blue) || side <= 0 || side > kLargestIcon ||
            (shape != "disc" && shape != "diamond" && shape != "square")) {
            error =
                table + " line " + std::to_string(line.number) + ": expected NAME SIZE SHAPE RED GREEN BLUE";
            return false;
        }
        std::string pixels;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const bool inside = insideShape(shape, x, y, side);
                pixels += {char(blue), char(green), char(red), char(inside ? kMenuOpaque : 0)};
            }
        if (!WriteBinaryFile(out + "/icons/" + name + ".tga",
                             FormatTga(uint16_t(side), uint16_t(side), kColourDepth, pixels), error))
            return false;
    }
    return true;
}

std::string plainPixels(uint16_t width, uint16_t height, const unsigned char rgb[3]) {
    std::string pixels;
    for (int i = 0; i < width * height; ++i)
        pixels += {char(rgb[2]), char(rgb[1]), char(rgb[0]), char(kMenuOpaque)};
    return pixels;
}

} // namespace

bool WriteMenus(const std::string& folder, const std::string& out, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code failed;
    fs::create_directories(out, failed);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed)) {
        if (entry.path().extension() != ".txt") continue;
        std::string swf, why;
        if (!swf::compileSwfFile(entry.path().string(), &swf, &why)) {
            error = entry.path().string() + ": " + why;
            return false;
        }
        if (!WriteBinaryFile((fs::path(out) / entry.path().stem()).string() + ".swf", swf, error))
            return false;
    }
    if (failed) {
        error = folder + ": " + failed.message();
        return false;
    }
    fs::create_directories(out + "/icons", failed);
    if (!WriteIcons(folder + "/icons.tsv", out, error)) return false;
    const unsigned char grey[3] = {kPlaceholderGrey, kPlaceholderGrey, kPlaceholderGrey};
    const std::string placeholder = FormatTga(kPlaceholderSide, kPlaceholderSide, kColourDepth,
                                              plainPixels(kPlaceholderSide, kPlaceholderSide, grey));
    // The placeholder is loaded beside the movies and also asked for by its bare name, which the
    // Flash host looks for in the fallback picture folder.
    fs::create_directories(out + "/sd", failed);
    return WriteBinaryFile(out + "/splash.tga",
                           FormatTga(kSplashSide, kSplashSide, kColourDepth,
                                     plainPixels(kSplashSide, kSplashSide, kSplashColour)),
                           error) &&
           WriteBinaryFile(out + "/SPACE_SAVER.tga", placeholder, error) &&
           WriteBinaryFile(out + "/sd/SPACE_SAVER.tga", placeholder, error) &&
           WriteBinaryFile(out + "/shop_card.tga",
                           FormatTga(kShopCardWidth, kShopCardHeight, kColourDepth,
                                     plainPixels(kShopCardWidth, kShopCardHeight, kShopCardColour)),
                           error) &&
           WriteBinaryFile(out + "/slot_card_icon.tga",
                           FormatTga(kSlotCardIconSide, kSlotCardIconSide, kColourDepth,
                                     plainPixels(kSlotCardIconSide, kSlotCardIconSide, kSlotCardIconColour)),
                           error);
}

} // namespace sampledata
