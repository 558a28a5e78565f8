/*
 * Gives new particles a texture rectangle and a colour, and later replaces the colour and sets a
 * texture transform from curves. initParticles takes a range of births, while updateParticle takes
 * one particle and the sample state carried along the walk. Colours go into the particle itself,
 * texture data into its separate details record.
 */
#include "lumora/collada/ps/Appearance.h"

#include "lumora/collada/ps/ParticleParameters.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lumora {
namespace collada {
namespace ps {
namespace {

constexpr float kByteScale = 255.0f;

// Fraction of the life, or of the period when there is one.
float curveFraction(const GNPSParticle& p, float period) {
    // A zero life gives 0 instead of a division by zero.
    if (period <= 0.0f) return p.Life != 0.0f ? p.Age / p.Life : 0.0f;
    const float cycles = p.Age / period;
    // Keeps the part after the whole cycles: age 5 with period 2 is 2.5 cycles and gives 0.5. A
    // negative age gives a negative fraction.
    return cycles - std::trunc(cycles);
}

uint8_t byteOf(float u) {
    return static_cast<uint8_t>(truncateToInt(u * kByteScale));
}

} // namespace

void* PAppearance::findParameter(int id) {
    switch (id) {
    case EPSP_TEXTURE_CURVE:
        return &textureCurve;
    case EPSP_TEXTURE_CURVE_PERIOD:
        return &textureCurvePeriod;
    case EPSP_COLOR_CURVE:
        return &colorCurve;
    case EPSP_COLOR_CURVE_PERIOD:
        return &colorCurvePeriod;
    case EPSP_COLOR:
        return &color;
    case EPSP_RANDOM_COLOR:
        return &randomColor;
    case EPSP_FRAME_COLUMNS:
        return &frameColumns;
    case EPSP_FRAME_ROWS:
        return &frameRows;
    case EPSP_FRAME_COUNTER:
        return &frameCounter;
    case EPSP_FLIP_U:
        return &flipU;
    case EPSP_FLIP_V:
        return &flipV;
    default:
        return nullptr;
    }
}

bool PAppearance::flips(int32_t flip) {
    // Only a negative setting draws a random number: 0.3 doubles to 0.6 and truncates to 0, no
    // flip, while 0.7 gives 1 and flips.
    if (flip > 0) return true;
    return flip < 0 && truncateToInt(2.0f * random()) != 0;
}

void PAppearance::initParticles(GNPSParticle* first, GNPSParticle* last) {
    // A sheet of counts 0 or below shows the whole texture, as a single frame does.
    const bool sheet = frameColumns >= 1 && frameRows >= 1 && (frameColumns >= 2 || frameRows >= 2);
    SParticleDetails* d = particles.detailsOf(first);
    for (GNPSParticle* p = first; p != last; ++p, ++d) {
        if (sheet) {
            const int32_t frames = frameColumns * frameRows;
            int32_t frame = 0;
            if (frameCounter < 0) {
                frame = truncateToInt(random() * static_cast<float>(frames));
            } else {
                // The counter runs on across calls, so later births continue the sequence. On a
                // sheet of 4 columns and 2 rows, counter 13 gives frame 5, column 1, row 1 and the
                // rectangle 0.25, 0.5 to 0.5, 1.
                frame = frameCounter % frames;
                ++frameCounter;
            }
            const int32_t column = frame % frameColumns;
            const int32_t row = frame / frameColumns;
            const float width = 1.0f / static_cast<float>(frameColumns);
            const float height = 1.0f / static_cast<float>(frameRows);
            d->TextureRect[0] = width * static_cast<float>(column);
            d->TextureRect[1] = height * static_cast<float>(row);
            d->TextureRect[2] = width * static_cast<float>(column + 1);
            d->TextureRect[3] = height * static_cast<float>(row + 1);
        }
        // Swapping opposite edges mirrors the image. Without a sheet the rectangle is not written
        // above, so the swap works on what the record already holds.
        if (flips(flipU)) std::swap(d->TextureRect[0], d->TextureRect[2]);
        if (flips(flipV)) std::swap(d->TextureRect[1], d->TextureRect[3]);
        if (randomColor != 0) {
            // Separate statements fix the order of the draws; as arguments of one call their order
            // would be unspecified.
            const uint8_t r = byteOf(random());
            const uint8_t g = byteOf(random());
            const uint8_t b = byteOf(random());
            p->Color = video::SColor(r, g, b, 255);
        } else {
            p->Color = color;
        }
        p->UnfadedAlpha = p->Color.a;
    }
}

void PAppearance::updateParticle(GNPSParticle& p, SUpdate& state) {
    if (textureCurve && sample(textureCurve, curveFraction(p, textureCurvePeriod), 0, state.transform,
                               sizeof(state.transform))) {
        const float* transform = state.transform;
        const float c = std::cos(transform[2]);
        const float s = std::sin(transform[2]);
        // Two rows of three: scaled rotation, then translation. With r = 0, su = 2, sv = 1, tu =
        // 0.5 and tv = 0 the rows are 2 0 0.5 and 0 1 0.
        const float t[6] = {transform[3] * c, -transform[3] * s, transform[0],
                            transform[4] * s, transform[4] * c,  transform[1]};
        std::copy(t, t + 6, particles.detailsOf(&p)->TextureTransform);
    }
    // The sample overwrites the colour in place, so the unfaded alpha must be taken again, but
    // only when a sample was made.
    if (colorCurve && sample(colorCurve, curveFraction(p, colorCurvePeriod), 0, &p.Color, sizeof(p.Color)))
        p.UnfadedAlpha = p.Color.a;
}

} // namespace ps
} // namespace collada
} // namespace lumora
