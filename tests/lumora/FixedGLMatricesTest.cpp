/*
 * Checks the matrices that turn packed vertex data and normals into usable coordinates for
 * fixed-function GL. Each test builds a matrix, then either sends a vector with a known answer
 * through it or compares its elements. The tests share no state.
 */
#include "lumora/video/opengles/FixedGLMatrices.h"

#include "lumora/video/VertexAttributes.h"
#include "lumora/video/VertexStreams.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using namespace lumora::video;
using namespace lumora::video::fixedgl;
using Vec = core::vector3df;

TEST(FixedGLMatrices, IntegerNormalsDecodeToTheUnitRange) {
    struct SCase {
        uint32_t valueType;
        float lowest, highest;
    } cases[] = {{EVAVT_BYTE, -128, 127}, {EVAVT_SHORT, -32768, 32767}};
    for (const SCase& c : cases) {
        // The two ends fix the linear map as (2c + 1) / 255 for bytes: -128 gives -255/255 = -1,
        // 127 gives 255/255 = 1, and 0 gives 1/255, about 0.004.
        const core::matrix4 decode = makeNormalDecodeMatrix(c.valueType);
        const Vec low = decode.transformedVect(Vec(c.lowest, 0, c.highest));
        EXPECT_FLOAT_EQ(low.X, -1.0f) << c.valueType;
        EXPECT_FLOAT_EQ(low.Z, 1.0f) << c.valueType;
        EXPECT_NEAR(low.Y, 0.0f, 1e-2f) << c.valueType; // a raw 0 sits half a step above 0
    }
    EXPECT_TRUE(makeNormalDecodeMatrix(EVAVT_FLOAT).isIdentity());
}

TEST(FixedGLMatrices, TheSphereMapTextureMatrixMatchesTheSoftwareMap) {
    // Identity modelview: n = (0, 0.6, 0.8) gives (0.5 + 0.5 nx, 0.5 - 0.5 ny) = (0.5, 0.2).
    const Vec st = makeSphereMapTextureMatrix(core::matrix4()).transformedVect(Vec(0, 0.6f, 0.8f));
    EXPECT_FLOAT_EQ(st.X, 0.5f);
    EXPECT_FLOAT_EQ(st.Y, 0.2f);

    // A quarter turn about z takes (0.6, 0, 0.8) to (0, 0.6, 0.8); the translation is not used.
    core::matrix4 turn;
    turn(0, 0) = 0;
    turn(0, 1) = -1;
    turn(1, 0) = 1;
    turn(1, 1) = 0;
    turn.setTranslation(5, 6, 7);
    const Vec turned = makeSphereMapTextureMatrix(turn).transformedVect(Vec(0.6f, 0, 0.8f));
    EXPECT_NEAR(turned.X, 0.5f, 1e-6f);
    EXPECT_NEAR(turned.Y, 0.2f, 1e-6f);
}

TEST(FixedGLMatrices, DecodeAndTextureCoordinateMatrices) {
    SDecodeRecord record;
    record.scale = Vec(2, 3, 4);
    record.offset = Vec(1, 1, -1);
    // Scale comes before offset: (1*2+1, 1*3+1, 1*4-1) = (3, 4, 3). Adding the offset first would
    // give (4, 6, 0).
    const Vec decoded = makeDecodeMatrix(record).transformedVect(Vec(1, 1, 1));
    EXPECT_EQ(decoded, Vec(3, 4, 3));

    EXPECT_TRUE(makeTextureCoordinateMatrix(nullptr).isIdentity());
    core::matrix4 stored;
    for (int i = 0; i < 16; ++i)
        stored[i] = static_cast<float>(i + 1);
    const core::matrix4 loaded = makeTextureCoordinateMatrix(&stored);
    // Elements 8 and 9 of the stored matrix (values 9 and 10) move to 12 and 13, the translation
    // slots; everything outside the 2D part comes from the identity.
    const float expected[16] = {1, 2, 0, 0, 5, 6, 0, 0, 0, 0, 1, 0, 9, 10, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(loaded[i], expected[i]) << "element " << i;
}

} // namespace
