#pragma once

// Where the sample movies land on the game's headless screenshots: the colours their readable sources
// give their rectangles, the stage's scale, and the glyph pixels of a text field.
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace programtest {

// The fill of the rectangle that a movie's source defines under an id ("rect CODE ID ... RRGGBBAA").
inline Colour sourceColour(const std::string& movie, int id) {
    std::ifstream in(std::string(SAMPLE_MENUS) + "/" + movie);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command, colour;
        int code = 0, shape = 0, a = 0, b = 0, c = 0, d = 0;
        if (words >> command >> code >> shape >> a >> b >> c >> d >> colour && command == "rect" &&
            shape == id)
            return {std::stoi(colour.substr(0, 2), nullptr, 16), std::stoi(colour.substr(2, 2), nullptr, 16),
                    std::stoi(colour.substr(4, 2), nullptr, 16)};
    }
    ADD_FAILURE() << "no rectangle " << id << " in " << movie;
    return {};
}

// The colour tools/sampledata/menus/icons.tsv gives the icon of that name.
inline Colour iconColour(const std::string& name) {
    std::ifstream in(std::string(SAMPLE_MENUS) + "/icons.tsv");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string icon, shape;
        int size = 0, red = 0, green = 0, blue = 0;
        if (words >> icon >> size >> shape >> red >> green >> blue && icon == name) return {red, green, blue};
    }
    ADD_FAILURE() << "no icon " << name;
    return {};
}

inline bool near(const Colour& a, const Colour& b) {
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > kTolerance) return false;
    return true;
}

// Of the island's pixels, this share at least is as before once a screen over it is closed (the sea
// and the monsters move a little meanwhile).
constexpr double kIslandBackShare = 0.9;

// The share of the two pictures' pixels inside the rectangle (picture pixels, cut to the pictures)
// that are the same colour; 0 for pictures of different sizes or an empty rectangle.
inline double sameShareIn(const testsupport::PngPixels& a, const testsupport::PngPixels& b, int left, int top,
                          int right, int bottom) {
    if (a.width != b.width || a.height != b.height) return 0.0;
    left = std::max(0, left);
    top = std::max(0, top);
    right = std::min(a.width, right);
    bottom = std::min(a.height, bottom);
    if (right <= left || bottom <= top) return 0.0;
    long same = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (near(colourAt(a, x, y), colourAt(b, x, y))) ++same;
    return double(same) / (double(right - left) * (bottom - top));
}

// The same share over the whole pictures.
inline double sameShare(const testsupport::PngPixels& a, const testsupport::PngPixels& b) {
    return sameShareIn(a, b, 0, 0, a.width, a.height);
}

// The movies are 1,024 by 768 and drawn on a 4:3 stage as wide as the screen, scaled to cover it.
constexpr int kMovieWidth = 1024;
constexpr int kMovieHeight = 768;

inline float movieScale() {
    const float stageHeight = float(int(float(kHeldWidth) / 1.3333334f) + 1);
    return std::max(float(kHeldWidth) / kMovieWidth, stageHeight / kMovieHeight);
}

// A rectangle of the movie, in its pixels.
struct MovieRect {
    int left, top, right, bottom;
};

// Pixels of the rectangle that are closer to the text's colour than to the background's.
inline int textPixels(const testsupport::PngPixels& screen, const MovieRect& field, const Colour& text,
                      const Colour& background) {
    const float scale = movieScale();
    int count = 0;
    for (int y = int(field.top * scale); y < int(field.bottom * scale); ++y)
        for (int x = int(field.left * scale); x < int(field.right * scale); ++x) {
            const Colour pixel = colourAt(screen, x, y);
            int toText = 0, toBackground = 0;
            for (size_t c = 0; c < 3; ++c) {
                toText += std::abs(pixel[c] - text[c]);
                toBackground += std::abs(pixel[c] - background[c]);
            }
            if (toText < toBackground) ++count;
        }
    return count;
}

// The same count over a rectangle of the picture's own pixels (a clip's bounds as the game answers
// them).
inline int textPixelsAt(const testsupport::PngPixels& screen, int left, int top, int right, int bottom,
                        const Colour& text, const Colour& background) {
    int count = 0;
    for (int y = std::max(0, top); y < std::min(screen.height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(screen.width, right); ++x) {
            const Colour pixel = colourAt(screen, x, y);
            int toText = 0, toBackground = 0;
            for (size_t c = 0; c < 3; ++c) {
                toText += std::abs(pixel[c] - text[c]);
                toBackground += std::abs(pixel[c] - background[c]);
            }
            if (toText < toBackground) ++count;
        }
    return count;
}

} // namespace programtest
