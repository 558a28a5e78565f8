#include "lumora/video/SphereMapTexCoords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using lumora::core::matrix4;
using lumora::video::generateSphereMapTexCoords;

struct SCase {
    const char* name;
    float position[3];
    float normal[3];
    float s, t;
};

matrix4 translation(float x, float y, float z) {
    matrix4 m;
    m.setTranslation(x, y, z);
    return m;
}

// Worked by hand: u = e / |e|, r = u - 2 (u . n) n, k = 0.5 / |r + (0, 0, 1)|, (0.5 + rx k, 0.5 - ry k).
TEST(SphereMapTexCoords, HandWorkedVerticesUnderTheIdentity) {
    const SCase cases[] = {
        {"tilted normal", {0, 0, -1}, {0, 0.6f, 0.8f}, 0.5f, 0.2f},
        {"far vertex: the eye direction is normalised", {0, 0, -4}, {0, 0.6f, 0.8f}, 0.5f, 0.2f},
        {"facing the eye", {0, 0, -1}, {0, 0, 1}, 0.5f, 0.5f},
        // u = (1, 0, -1) / sqrt(2), r = (1, 0, 1) / sqrt(2), k = 0.5 / sqrt(0.5 + (1 + 1 / sqrt(2))^2).
        {"off to the side", {1, 0, -1}, {0, 0, 1}, 0.6913417f, 0.5f},
        {"above", {0, 1, -1}, {0, 0, 1}, 0.5f, 0.3086583f},
        {"vertex at the eye", {0, 0, 0}, {0, 0.6f, 0.8f}, 0.5f, 0.5f},
        // r = (0.6, 0, -0.8) + 3.2 (0, 0, 2) = (0.6, 0, 5.6): the normal's length is kept.
        {"long normal", {0.6f, 0, -0.8f}, {0, 0, 2}, 0.5f + 0.3f / std::sqrt(43.92f), 0.5f},
        // With the unit normal the same vertex gives r = (0.6, 0, 0.8).
        {"unit normal", {0.6f, 0, -0.8f}, {0, 0, 1}, 0.5f + 0.3f / std::sqrt(3.6f), 0.5f},
    };
    for (const SCase& c : cases) {
        float st[2] = {-1, -1};
        generateSphereMapTexCoords(matrix4(), 1, c.position, 12, c.normal, 12, st, 8);
        EXPECT_NEAR(st[0], c.s, 1e-5f) << c.name;
        EXPECT_NEAR(st[1], c.t, 1e-5f) << c.name;
    }
}

TEST(SphereMapTexCoords, TheModelviewMovesPositionsAndTurnsNormals) {
    // Translated by (0, 0, -1): the vertex at the origin sits where the first hand-worked one does, and
    // the normal is not moved.
    const float origin[3] = {0, 0, 0};
    const float tilted[3] = {0, 0.6f, 0.8f};
    float st[2];
    generateSphereMapTexCoords(translation(0, 0, -1), 1, origin, 12, tilted, 12, st, 8);
    EXPECT_NEAR(st[0], 0.5f, 1e-5f);
    EXPECT_NEAR(st[1], 0.2f, 1e-5f);

    // A quarter turn about z takes the normal (0.6, 0, 0.8) to (0, 0.6, 0.8).
    matrix4 turn(matrix4::EM4CONST_NOTHING);
    turn.makeIdentity();
    turn(0, 0) = 0;
    turn(0, 1) = -1;
    turn(1, 0) = 1;
    turn(1, 1) = 0;
    const float onAxis[3] = {0, 0, -1};
    const float sideways[3] = {0.6f, 0, 0.8f};
    generateSphereMapTexCoords(turn, 1, onAxis, 12, sideways, 12, st, 8);
    EXPECT_NEAR(st[0], 0.5f, 1e-5f);
    EXPECT_NEAR(st[1], 0.2f, 1e-5f);
}

TEST(SphereMapTexCoords, StridesAreBytesAndAZeroCountWritesNothing) {
    // Interleaved vertices: position, normal, two floats of padding.
    const std::vector<float> vertices = {0, 0, -1, 0, 0.6f, 0.8f, 7, 7, //
                                         0, 0, -1, 0, 0,    1,    7, 7};
    std::vector<float> out(6, -1.0f);
    generateSphereMapTexCoords(matrix4(), 2, vertices.data(), 32, vertices.data() + 3, 32, out.data(), 12);
    EXPECT_NEAR(out[0], 0.5f, 1e-5f);
    EXPECT_NEAR(out[1], 0.2f, 1e-5f);
    EXPECT_EQ(out[2], -1.0f); // the gap between outputs is left alone
    EXPECT_NEAR(out[3], 0.5f, 1e-5f);
    EXPECT_NEAR(out[4], 0.5f, 1e-5f);

    std::vector<float> untouched(2, -1.0f);
    generateSphereMapTexCoords(matrix4(), 0, vertices.data(), 32, vertices.data() + 3, 32, untouched.data(),
                               8);
    EXPECT_EQ(untouched, std::vector<float>(2, -1.0f));
}

TEST(SphereMapTexCoords, AReflectionStraightBackIsNotFinite) {
    // u = (0, 0, -1) and n = (0, 0, 0): r = u, so the divisor is 0.
    const float position[3] = {0, 0, -1};
    const float none[3] = {0, 0, 0};
    float st[2];
    generateSphereMapTexCoords(matrix4(), 1, position, 12, none, 12, st, 8);
    EXPECT_FALSE(std::isfinite(st[0]) && std::isfinite(st[1]));
}

} // namespace
