#include "platform/display/HeldPicture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {

constexpr int kQuarterTurns = 4;
constexpr size_t kRgbaBytes = 4;
constexpr float kPixelCentre = 0.5f;
constexpr size_t kFlipChunkBytes = 1024;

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
    std::vector<uint8_t> held;
    turnToHeld(turns, width, height, rgba, held);
    return held;
}

void turnToHeld(int turns, int width, int height, const std::vector<uint8_t>& rgba,
                std::vector<uint8_t>& held) {
    if (normalised(turns) == 0 || width <= 0 || height <= 0 ||
        rgba.size() < size_t(width) * size_t(height) * kRgbaBytes) {
        held = rgba;
        return;
    }
    int heldWidth = 0, heldHeight = 0;
    heldSize(turns, width, height, heldWidth, heldHeight);
    held.resize(size_t(heldWidth) * size_t(heldHeight) * kRgbaBytes);
    // Each held pixel shows the panel pixel under its centre; along a held row the panel pixel moves
    // by the same step, so each row maps its first two pixels and steps from there.
    const auto panelByte = [&](int heldX, int heldY) {
        float x = 0, y = 0;
        heldToPanel(turns, float(width), float(height), float(heldX) + kPixelCentre,
                    float(heldY) + kPixelCentre, x, y);
        return (std::ptrdiff_t(y) * width + std::ptrdiff_t(x)) * std::ptrdiff_t(kRgbaBytes);
    };
    for (int heldY = 0; heldY < heldHeight; ++heldY) {
        const std::ptrdiff_t first = panelByte(0, heldY);
        const std::ptrdiff_t step = heldWidth > 1 ? panelByte(1, heldY) - first : 0;
        uint8_t* to = &held[size_t(heldY) * size_t(heldWidth) * kRgbaBytes];
        for (int heldX = 0; heldX < heldWidth; ++heldX)
            std::memcpy(to + size_t(heldX) * kRgbaBytes, &rgba[size_t(first + heldX * step)], kRgbaBytes);
    }
}

void flipRows(int width, int height, std::vector<uint8_t>& rgba) {
    const size_t row = size_t(width) * kRgbaBytes;
    if (width <= 0 || height <= 0 || rgba.size() < row * size_t(height)) return;
    // Swapped a chunk at a time through the stack: a byte-wise swap is several times slower.
    uint8_t chunk[kFlipChunkBytes];
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = &rgba[row * size_t(y)];
        uint8_t* bottom = &rgba[row * size_t(height - 1 - y)];
        for (size_t offset = 0; offset < row; offset += kFlipChunkBytes) {
            const size_t bytes = std::min(kFlipChunkBytes, row - offset);
            std::memcpy(chunk, top + offset, bytes);
            std::memcpy(top + offset, bottom + offset, bytes);
            std::memcpy(bottom + offset, chunk, bytes);
        }
    }
}

} // namespace platform
