/*
 * Checks two arithmetic helpers against plain float division, bit for bit. edgeValues supplies the
 * awkward operands to both tests, which work out the expected quotient themselves and compare it
 * through sameBits. The first test adds seeded random values and checks the yes-or-no answer as
 * well as the quotient; the second sends different operands through the three components of one
 * call.
 */
#include "lumora/collada/ps/ParticleArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using lumora::collada::ps::crossesWithinStep;
using lumora::collada::ps::sizeRatios;
using lumora::core::vector3df;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Zeros of both signs, the smallest and largest magnitudes, infinities, a NaN and values near the
// bounds of a crossing (t near 0, 1 and 2).
std::vector<float> edgeValues() {
    std::vector<float> values = {0.0f,      -0.0f,     kSmallest,  -kSmallest, kLargest,
                                 -kLargest, kInfinity, -kInfinity, kNaN,       1.0f,
                                 -1.0f,     2.0f,      -2.0f,      0.5f,       3.0f};
    // nextafter moves by one representable float, so quotients of these values land just either
    // side of the bound at 1.
    for (float base : {1.0f, 2.0f, 0.5f}) {
        values.push_back(std::nextafter(base, 0.0f));
        values.push_back(std::nextafter(base, kInfinity));
        values.push_back(-std::nextafter(base, kInfinity));
    }
    return values;
}

// Compares representations, since == would take 0.0f and -0.0f as equal and would refuse a NaN
// that matches itself.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

TEST(ParticleArithmeticTest, ACrossingIsFoundExactlyWhereTheQuotientSaysSo) {
    std::vector<float> values = edgeValues();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-4.0f, 4.0f);
    for (int i = 0; i < 200; ++i)
        values.push_back(spread(random));
    int crossings = 0;
    for (float ahead : values) {
        for (float along : values) {
            if (along == 0.0f) continue; // the deflector leaves these out before asking
            const float expected = ahead / along;
            // A NaN quotient, such as infinity / infinity, fails both comparisons and counts as no
            // crossing; 2 / 2 gives 1, which is still inside.
            const bool crosses = expected > 0.0f && expected <= 1.0f;
            float t = -1.0f;
            ASSERT_EQ(crossesWithinStep(ahead, along, t), crosses) << ahead << " / " << along;
            if (crosses) {
                EXPECT_TRUE(sameBits(t, expected)) << ahead << " / " << along;
                ++crossings;
            }
        }
    }
    // Keeps the bit comparison from passing for lack of crossings to compare.
    EXPECT_GT(crossings, 1000);
}

TEST(ParticleArithmeticTest, SizeRatiosAreTheQuotientsOneAtATime) {
    const std::vector<float> values = edgeValues();
    // A base of either zero gives 0, while a NaN base passes the != test and yields a NaN
    // quotient.
    const auto ratio = [](float size, float baseSize) { return baseSize != 0.0f ? size / baseSize : 0.0f; };
    for (size_t i = 0; i < values.size(); ++i) {
        for (size_t j = 0; j < values.size(); ++j) {
            const float sizeX = values[i], baseX = values[j];
            // The index formulas differ, yet over both loops X, Y and Z each meet every pair of
            // values.
            const float sizeY = values[j], baseY = values[(i + j) % values.size()];
            const float sizeZ = values[(i * 7 + j) % values.size()], baseZ = values[i];
            const vector3df ratios =
                sizeRatios(vector3df(sizeX, sizeY, sizeZ), vector3df(baseX, baseY, baseZ));
            EXPECT_TRUE(sameBits(ratios.X, ratio(sizeX, baseX))) << sizeX << " / " << baseX;
            EXPECT_TRUE(sameBits(ratios.Y, ratio(sizeY, baseY))) << sizeY << " / " << baseY;
            EXPECT_TRUE(sameBits(ratios.Z, ratio(sizeZ, baseZ))) << sizeZ << " / " << baseZ;
        }
    }
}

} // namespace
