/*
 * Reads a text table line by line and writes one plain PNG for each entry. A line is checked in
 * full before its pixels are allocated, and pictures from earlier lines remain when a later one
 * fails.
 */
#include "sampledata/PortalImages.h"

#include "platform/image/PngWriter.h"
#include "sampledata/DataFile.h"

#include <cstdint>
#include <sstream>
#include <vector>

namespace sampledata {
namespace {

constexpr int kLargestSide = 4096;
constexpr int kChannels = 4;
constexpr uint8_t kPortalOpaque = 255;

} // namespace

bool WritePortalImages(const std::string& tablePath, const std::string& folder, std::string& error) {
    std::string table;
    if (!ReadTextFile(tablePath, table, error)) return false;
    std::istringstream lines(table);
    std::string line;
    // The number counts skipped lines too, so that the message matches the line an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        int width = 0, height = 0, red = -1, green = -1, blue = -1;
        fields >> name >> width >> height >> red >> green >> blue;
        const auto isByte = [](int value) { return value >= 0 && value <= kPortalOpaque; };
        // A missing or non-numeric field puts the stream in a failed state, which the first test
        // catches. The size limits also bound the buffer below: 4096 * 4096 * 4 is 67108864 bytes.
        if (!fields || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide ||
            !isByte(red) || !isByte(green) || !isByte(blue)) {
            error = tablePath + ":" + std::to_string(number) + ": expected a name, a size and a colour";
            return false;
        }
        // Widened before multiplying, so the product is not worked out in int.
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * kChannels);
        for (size_t at = 0; at < rgba.size(); at += kChannels) {
            rgba[at] = uint8_t(red);
            rgba[at + 1] = uint8_t(green);
            rgba[at + 2] = uint8_t(blue);
            rgba[at + 3] = kPortalOpaque;
        }
        if (!platform::writePng(folder + "/" + name, width, height, rgba)) {
            error = "cannot write " + folder + "/" + name;
            return false;
        }
    }
    return true;
}

} // namespace sampledata
