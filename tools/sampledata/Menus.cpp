#include "sampledata/Menus.h"

#include "sampledata/LangFile.h"
#include "sampledata/PostTextures.h"
#include "swf/SwfWriter.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sampledata {

namespace {

constexpr uint16_t kSplashSide = 64;
constexpr uint16_t kPlaceholderSide = 4;
constexpr unsigned char kMenuOpaque = 255;
// The sample shop's card background: one colour, so that a picture of the shop shows where it lies.
constexpr uint16_t kShopCardWidth = 160;
constexpr uint16_t kShopCardHeight = 100;
constexpr unsigned char kShopCardColour[3] = {0x3C, 0xB4, 0x78};
// The battle's slot card icon: one colour, so that a picture of the battle shows where the card is.
constexpr uint16_t kSlotCardIconSide = 32;
constexpr unsigned char kSlotCardIconColour[3] = {0x8C, 0x3C, 0xDC};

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
    const unsigned char grey[3] = {kPlaceholderGrey, kPlaceholderGrey, kPlaceholderGrey};
    return WriteBinaryFile(out + "/splash.tga",
                           FormatTga(kSplashSide, kSplashSide, kColourDepth,
                                     plainPixels(kSplashSide, kSplashSide, kSplashColour)),
                           error) &&
           WriteBinaryFile(out + "/SPACE_SAVER.tga",
                           FormatTga(kPlaceholderSide, kPlaceholderSide, kColourDepth,
                                     plainPixels(kPlaceholderSide, kPlaceholderSide, grey)),
                           error) &&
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
