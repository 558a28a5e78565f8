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
constexpr int kTurnBlock = 16; // held rows and columns turned together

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
    turnPixels(turns, width, height, rgba.data(), RowOrder::TopFirst, held.data(), size_t(heldWidth));
    return held;
}

void turnPixels(int turns, int width, int height, const uint8_t* panel, RowOrder panelRows, uint8_t* held,
                size_t heldPitch) {
    if (width <= 0 || height <= 0) return;
    int heldWidth = 0, heldHeight = 0;
    heldSize(turns, width, height, heldWidth, heldHeight);
    // Each held pixel shows the panel pixel under its centre; along a held row the panel pixel moves
    // by the same step, so each row maps its first two pixels and steps from there.
    const auto panelPixel = [&](int heldX, int heldY) {
        float x = 0, y = 0;
        heldToPanel(turns, float(width), float(height), float(heldX) + kPixelCentre,
                    float(heldY) + kPixelCentre, x, y);
        const std::ptrdiff_t row =
            panelRows == RowOrder::TopFirst ? std::ptrdiff_t(y) : height - 1 - std::ptrdiff_t(y);
        return row * width + std::ptrdiff_t(x);
    };
    // A turned row reads down a column of the panel: the rows go a block at a time, so the columns
    // a block reads stay in the cache from one row to the next.
    for (int blockY = 0; blockY < heldHeight; blockY += kTurnBlock) {
        const int blockRows = std::min(kTurnBlock, heldHeight - blockY);
        std::ptrdiff_t first[kTurnBlock], step[kTurnBlock];
        for (int row = 0; row < blockRows; ++row) {
            first[row] = panelPixel(0, blockY + row);
            step[row] = heldWidth > 1 ? panelPixel(1, blockY + row) - first[row] : 0;
        }
        for (int blockX = 0; blockX < heldWidth; blockX += kTurnBlock) {
            const int blockColumns = std::min(kTurnBlock, heldWidth - blockX);
            for (int row = 0; row < blockRows; ++row) {
                uint8_t* to = held + (size_t(blockY + row) * heldPitch + size_t(blockX)) * kRgbaBytes;
                const uint8_t* from =
                    panel + (first[row] + std::ptrdiff_t(blockX) * step[row]) * std::ptrdiff_t(kRgbaBytes);
                const std::ptrdiff_t stepBytes = step[row] * std::ptrdiff_t(kRgbaBytes);
                for (int column = 0; column < blockColumns; ++column)
                    std::memcpy(to + size_t(column) * kRgbaBytes, from + column * stepBytes, kRgbaBytes);
            }
        }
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
