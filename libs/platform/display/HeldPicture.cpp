#include "platform/display/HeldPicture.h"

#include <cstring>

namespace platform {
namespace {

constexpr int kQuarterTurns = 4;
constexpr size_t kRgbaBytes = 4;
constexpr float kPixelCentre = 0.5f;

int normalised(int turns) {
    return ((turns % kQuarterTurns) + kQuarterTurns) % kQuarterTurns;
}

} // namespace

void heldSize(int turns, int width, int height, int& heldWidth, int& heldHeight) {
    const bool sideways = (normalised(turns) & 1) != 0;
    heldWidth = sideways ? height : width;
    heldHeight = sideways ? width : height;
}

void heldToPanel(int turns, float width, float height, float heldX, float heldY, float& x, float& y) {
    switch (normalised(turns)) {
    case 1:
        x = heldY;
        y = height - heldX;
        break;
    case 2:
        x = width - heldX;
        y = height - heldY;
        break;
    case 3:
        x = width - heldY;
        y = heldX;
        break;
    default:
        x = heldX;
        y = heldY;
        break;
    }
}

std::vector<uint8_t> turnToHeld(int turns, int width, int height, const std::vector<uint8_t>& rgba) {
    if (normalised(turns) == 0 || width <= 0 || height <= 0 ||
        rgba.size() < size_t(width) * size_t(height) * kRgbaBytes)
        return rgba;
    int heldWidth = 0, heldHeight = 0;
    heldSize(turns, width, height, heldWidth, heldHeight);
    std::vector<uint8_t> held(size_t(heldWidth) * size_t(heldHeight) * kRgbaBytes);
    for (int heldY = 0; heldY < heldHeight; ++heldY) {
        for (int heldX = 0; heldX < heldWidth; ++heldX) {
            // Each held pixel shows the panel pixel under its centre.
            float x = 0, y = 0;
            heldToPanel(turns, float(width), float(height), float(heldX) + kPixelCentre,
                        float(heldY) + kPixelCentre, x, y);
            const size_t from = (size_t(y) * size_t(width) + size_t(x)) * kRgbaBytes;
            const size_t to = (size_t(heldY) * size_t(heldWidth) + size_t(heldX)) * kRgbaBytes;
            std::memcpy(&held[to], &rgba[from], kRgbaBytes);
        }
    }
    return held;
}

} // namespace platform
