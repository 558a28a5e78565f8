#pragma once

// The colours of the game's headless screenshots: the sky, and the textures of the bundle as the
// island's light shades them.
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace programtest {

using Colour = std::array<int, 3>;

// The game clears to this sky colour.
constexpr Colour kClearColour = {4, 169, 243};
// Lighting only darkens, down to the shade of a side turned from the sun.
constexpr float kDarkestLight = 0.3f;
constexpr float kBrightestLight = 1.05f;
constexpr int kTolerance = 8;
// The landscape game is saved as the player holds the phone.
constexpr int kHeldWidth = 960;
constexpr int kHeldHeight = 640;
// The textures carry a pattern: a point is checked by the pixels around it, most of them the texture's
// plain colour.
constexpr int kAround = 2;

inline Colour colourAt(const testsupport::PngPixels& pixels, int x, int y) {
    const std::vector<int> rgb = pixels.rgbAt(x, y);
    return {rgb[0], rgb[1], rgb[2]};
}

// The plain colour of a texture of the bundle (its pixel (1, 1), away from the pattern).
inline Colour textureColour(const std::string& path) {
    testsupport::PngPixels texture;
    EXPECT_TRUE(testsupport::readPngPixels(path, texture)) << path;
    return texture.width > 1 ? colourAt(texture, 1, 1) : Colour{};
}

// Whether the pixel is the texture's colour under some light: one factor for all three channels.
inline bool isLit(const Colour& pixel, const Colour& texture) {
    float dot = 0.0f, norm = 0.0f;
    for (size_t c = 0; c < 3; ++c) {
        dot += float(pixel[c] * texture[c]);
        norm += float(texture[c] * texture[c]);
    }
    const float light = norm > 0.0f ? dot / norm : 0.0f;
    if (light < kDarkestLight || light > kBrightestLight) return false;
    for (size_t c = 0; c < 3; ++c)
        if (std::abs(float(pixel[c]) - light * float(texture[c])) > kTolerance) return false;
    return true;
}

// Whether most pixels around the point are the texture's colour under some light.
inline bool MostlyLit(const testsupport::PngPixels& screen, int x, int y, const Colour& texture) {
    int lit = 0, all = 0;
    for (int v = std::max(0, y - kAround); v <= std::min(screen.height - 1, y + kAround); ++v)
        for (int u = std::max(0, x - kAround); u <= std::min(screen.width - 1, x + kAround); ++u, ++all)
            if (isLit(colourAt(screen, u, v), texture)) ++lit;
    return 2 * lit > all;
}

// The pixels of the screen in the texture's colour under some light.
inline int CountLit(const testsupport::PngPixels& screen, const Colour& texture) {
    int count = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (isLit(colourAt(screen, x, y), texture)) ++count;
    return count;
}

} // namespace programtest
