/*
 * Pins down the arithmetic of the 2D and 3D geometry and colour types, above all at the edges:
 * singular matrices, overflow, NaN, clamping, rounding and the order in which transforms combine.
 * Each test builds its values by hand and stands alone, with exact comparison where the result is
 * exact and a small tolerance where sines or divisions are involved.
 */
#include "plume/base/Color.h"
#include "plume/base/CxForm.h"
#include "plume/base/Matrix.h"
#include "plume/base/Point.h"
#include "plume/base/Quaternion.h"
#include "plume/base/Rect.h"
#include "plume/base/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PlumeGeometryTest, InvertingASingularMatrixNegatesItsTranslation) {
    plume::Matrix singular;
    // With b and c at zero this makes the determinant 0, so no true inverse exists and the
    // fallback is an unscaled matrix that moves back by (-5, 3).
    singular.a = singular.d = 0;
    singular.tx = 5;
    singular.ty = -3;
    plume::Matrix inverse;
    inverse.setInverse(singular);
    EXPECT_EQ(inverse.a, 1);
    EXPECT_EQ(inverse.d, 1);
    EXPECT_EQ(inverse.b, 0);
    EXPECT_EQ(inverse.tx, -5);
    EXPECT_EQ(inverse.ty, 3);
}

TEST(PlumeGeometryTest, AnInverseUndoesTheMatrix) {
    plume::Matrix m;
    // Unequal scales make the order of scaling and rotation matter, so an inverse that mixes them
    // up does not return to (7, 9).
    m.setScaleRotation(2, 3, 0.5f);
    m.tx = 10;
    m.ty = -4;
    plume::Matrix inverse;
    inverse.setInverse(m);
    const plume::Point back = inverse.transform(m.transform(plume::Point(7, 9)));
    EXPECT_NEAR(back.x, 7, 1e-4);
    EXPECT_NEAR(back.y, 9, 1e-4);
    EXPECT_NEAR(m.getRotation(), 0.5f, 1e-6);
}

TEST(PlumeGeometryTest, OverflowingResultsAreStoredAsZero) {
    plume::Matrix huge;
    // 1e40 is beyond the largest float, about 3.4e38, so the factor arrives as infinity.
    huge.setScaleRotation(1e30f * 1e10f, 1, 0);
    EXPECT_EQ(huge.a, 0);
    plume::Matrix a, b;
    b.tx = 1e30f;
    plume::Matrix far;
    far.setLerp(a, b, 1e30f);
    EXPECT_EQ(far.tx, 0) << "1e30 squared";
    EXPECT_EQ(plume::Point(1e30f, 1e30f).length(), 0) << "sqrt of an infinite sum";
    // NaN is caught in the same way as infinity, already when the point is constructed.
    EXPECT_EQ(plume::Point(std::nanf(""), 1).x, 0);
}

TEST(PlumeGeometryTest, TransformRectBoundsTheMappedCorners) {
    plume::Matrix m;
    m.setScaleRotation(1, 1, float(M_PI / 2)); // (x, y) -> (-y, x)
    // The corners (0, 0), (10, 0), (0, 20) and (10, 20) go to (0, 0), (0, 10), (-20, 0) and (-20,
    // 10). Mapping just the minimum and maximum corners would leave xMin above xMax.
    plume::Rect rect{0, 10, 0, 20};
    m.transformRect(&rect);
    EXPECT_NEAR(rect.xMin, -20, 1e-4);
    EXPECT_NEAR(rect.xMax, 0, 1e-4);
    EXPECT_NEAR(rect.yMin, 0, 1e-4);
    EXPECT_NEAR(rect.yMax, 10, 1e-4);
}

TEST(PlumeGeometryTest, ColourTransformsClampAndConcatenate) {
    plume::CxForm form;
    // Column 0 is the factor and column 1 the offset added after it. 10 + 245.9 = 255.9 is cut to
    // 255 and must not wrap around to 0.
    form.m[0][1] = 255.9f - 10; // red: 10 -> 255.9
    form.m[1][1] = -0.5f;       // green: 0 -> -0.5
    plume::Color in;
    in.r = 10;
    in.g = 0;
    const plume::Color out = form.transform(in);
    EXPECT_EQ(out.r, 255);
    EXPECT_EQ(out.g, 0);
    plume::CxForm first, second;
    first.m[2][0] = 0.5f;
    first.m[2][1] = 10;
    second.m[2][0] = 0.5f;
    second.m[2][1] = 20;
    second.concatenate(first); // first, then second
    EXPECT_EQ(second.m[2][0], 0.25f);
    // The first offset passes through the second factor, 10 x 0.5 + 20 = 25; the opposite order
    // would give 20 x 0.5 + 10 = 20.
    EXPECT_EQ(second.m[2][1], 10 * 0.5f + 20);
    second.m[0][0] = 3;
    second.m[0][1] = -300;
    second.clamp();
    EXPECT_EQ(second.m[0][0], 1);
    EXPECT_EQ(second.m[0][1], -255);
}

TEST(PlumeGeometryTest, ColourLerpRoundsHalfUp) {
    plume::Color black, white;
    black.r = black.g = black.b = 0;
    white.r = white.g = white.b = 255;
    plume::Color middle;
    middle.setLerp(black, white, 0.5f);
    EXPECT_EQ(middle.r, 128); // 127.5 + 0.5 truncated
}

TEST(PlumeGeometryTest, ARotatedTransformTurnsAboutTheAxisAndItsInverseTurnsBack) {
    plume::Transform t;
    // The angle is in degrees, here about the z axis.
    t.rotate(plume::Quaternion::fromAxisAngle(90, 0, 0, 1));
    EXPECT_NEAR(t.m[0][1], -1, 1e-6); // x' = -y
    EXPECT_NEAR(t.m[1][0], 1, 1e-6);
    t.translate(1, 2, 3);
    plume::Transform inverse = t;
    inverse.invert();
    // Inverse and transform together must give the identity, translation included, within
    // rounding.
    inverse.concatenate(t);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(inverse.m[r][c], r == c ? 1 : 0, 1e-5) << r << "," << c;
    // An axis of length zero has no direction and cannot be normalised; the result is the
    // quaternion of no rotation, with w 1.
    const plume::Quaternion none = plume::Quaternion::fromAxisAngle(45, 0, 0, 0);
    EXPECT_EQ(none.w, 1);
}

TEST(PlumeGeometryTest, ATransformFromAMatrixKeepsTheTranslationInTheFourthColumn) {
    plume::Matrix m;
    m.tx = 4;
    m.ty = 5;
    const plume::Transform t(m);
    EXPECT_EQ(t.m[0][3], 4);
    EXPECT_EQ(t.m[1][3], 5);
    // A 2D matrix says nothing about z, so z has to pass through unscaled rather than collapse to
    // 0.
    EXPECT_EQ(t.m[2][2], 1);
}

} // namespace
