/*
 * Checks matrix inversion, products, camera matrices and rotations, then quaternions against the
 * matrices they must agree with. Elements are stored column by column, so index 4 is row 0 of
 * column 1 and the translation starts at 12. Comparisons are exact where the arithmetic is, and
 * use a tolerance where trigonometry or an inverse brings in rounding. The quaternion tests rest
 * on the Euler rotation of the matrix: both sides must use the same order of axes and direction of
 * turning.
 */
#include "lumora/math/Matrix4.h"
#include "lumora/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using lumora::core::aabbox3d;
using lumora::core::CMatrix4;
using lumora::core::quaternion;
using lumora::core::vector3d;
using Matrix = CMatrix4<float>;

// An identity with its first element replaced, so the determinant equals the argument.
Matrix diagonal(float first) {
    Matrix m;
    m[0] = first;
    return m;
}

void expectNear(const Matrix& actual, const Matrix& expected, float tolerance) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

TEST(MatrixTest, InverseFailsAtADeterminantOfAtMostOneHundredMillionthAndLeavesTheOutput) {
    // The 42 is a value no inversion here would produce, which shows that a failed call leaves its
    // output untouched.
    const Matrix marker = diagonal(42.0f);
    for (float determinant : {1e-8f, 5e-9f, 0.0f}) {
        Matrix out = marker;
        EXPECT_FALSE(diagonal(determinant).getInverse(out)) << determinant;
        EXPECT_EQ(out, marker);
    }
    Matrix out;
    ASSERT_TRUE(diagonal(2e-8f).getInverse(out));
    // 1 / 0.00000002 = 50,000,000.
    EXPECT_FLOAT_EQ(out[0], 5e7f);
}

TEST(MatrixTest, InverseTimesMatrixIsTheIdentity) {
    // The fixed seed repeats the same sequence of numbers from run to run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    for (int round = 0; round < 20; ++round) {
        Matrix m(Matrix::EM4CONST_NOTHING);
        for (float& element : m.M)
            element = value(random);
        Matrix inverse;
        if (!m.getInverse(inverse)) continue;
        // The tolerance is wide because a small determinant magnifies float rounding in the
        // inverse.
        expectNear(m * inverse, Matrix(), 1e-3f);
        expectNear(inverse * m, Matrix(), 1e-3f);
    }
}

TEST(MatrixTest, ConstructionModes) {
    Matrix m;
    m[4] = 2.0f; // row 0, column 1
    m[12] = 3.0f;
    EXPECT_EQ(Matrix(m, Matrix::EM4CONST_COPY), m);
    EXPECT_EQ(Matrix(m, Matrix::EM4CONST_IDENTITY), Matrix());
    const Matrix transposed(m, Matrix::EM4CONST_TRANSPOSED);
    EXPECT_EQ(transposed[1], 2.0f);
    EXPECT_EQ(transposed[3], 3.0f);
    const Matrix inverse(m, Matrix::EM4CONST_INVERSE);
    expectNear(m * inverse, Matrix(), 1e-6f);
    const Matrix inverseTransposed(m, Matrix::EM4CONST_INVERSE_TRANSPOSED);
    expectNear(inverseTransposed, Matrix(inverse, Matrix::EM4CONST_TRANSPOSED), 0.0f);

    // Equal rows make the determinant 0. A constructor has no result to report that with, so it
    // yields a matrix of zeros, whereas getInverse returns false and keeps the output.
    Matrix singular(Matrix::EM4CONST_NOTHING);
    for (float& element : singular.M)
        element = 1.0f;
    for (auto mode : {Matrix::EM4CONST_INVERSE, Matrix::EM4CONST_INVERSE_TRANSPOSED})
        for (float element : Matrix(singular, mode).M)
            EXPECT_EQ(element, 0.0f);
}

TEST(MatrixTest, ProductsApplyTheRightFactorFirst) {
    Matrix translate;
    translate.setTranslation(vector3d<float>(5, 0, 0));
    Matrix scale;
    scale[0] = 2.0f;
    // translate * scale: scale first, so (1, 0, 0) -> (2, 0, 0) -> (7, 0, 0).
    EXPECT_EQ((translate * scale).transformedVect(vector3d<float>(1, 0, 0)), vector3d<float>(7, 0, 0));
    // Built without initial values, so multiplyAffine has to write the constant bottom row as
    // well.
    Matrix affine(Matrix::EM4CONST_NOTHING);
    translate.multiplyAffine(scale, affine);
    EXPECT_EQ(affine, translate * scale);
    Matrix self = translate;
    // The output is also the left factor. Writing elements while still reading them would spoil
    // the product.
    self.multiply(self, scale);
    EXPECT_EQ(self, translate * scale);
}

TEST(MatrixTest, BoxTransformOfTheUnitBoxByAQuarterTurnAndATranslation) {
    Matrix m;
    m[0] = 0.0f; // rotation by 90 degrees about Z: X goes to Y, Y to -X
    m[1] = 1.0f;
    m[4] = -1.0f;
    m[5] = 0.0f;
    m.setTranslation(vector3d<float>(10, 0, 0));
    // A quarter turn maps this box onto itself, so just the translation shows: X runs from -1 + 10
    // = 9 to 1 + 10 = 11.
    aabbox3d<float> box(-1, -1, -1, 1, 1, 1);
    m.transformBoundingBox(box);
    EXPECT_EQ(box, aabbox3d<float>(9, -1, -1, 11, 1, 1));
}

TEST(MatrixTest, LookAtAlongMinusZIsAPureTranslation) {
    Matrix out(Matrix::EM4CONST_NOTHING);
    lumora::core::buildCameraLookAtMatrix(out, vector3d<float>(0, 0, 10), vector3d<float>(0, 0, 0),
                                          vector3d<float>(0, 1, 0));
    Matrix expected;
    expected.setTranslation(vector3d<float>(0, 0, -10));
    expectNear(out, expected, 0.0f);
}

TEST(MatrixTest, LookAtSideways) {
    // From (5, 0, 0) towards the origin: the camera's -Z is world -X and its right (view X) world -Z.
    Matrix out(Matrix::EM4CONST_NOTHING);
    lumora::core::buildCameraLookAtMatrix(out, vector3d<float>(5, 0, 0), vector3d<float>(0, 0, 0),
                                          vector3d<float>(0, 1, 0));
    // The target is 5 units ahead and views run along -Z, hence -5. The eye itself lands on the
    // origin, and one step to the right gives X = 1.
    EXPECT_TRUE(out.transformedVect(vector3d<float>(0, 0, 0)).equals(vector3d<float>(0, 0, -5)));
    EXPECT_TRUE(out.transformedVect(vector3d<float>(5, 0, 0)).equals(vector3d<float>(0, 0, 0)));
    EXPECT_TRUE(out.transformedVect(vector3d<float>(5, 0, -1)).equals(vector3d<float>(1, 0, 0)));
}

TEST(MatrixTest, RotationFromEulerAnglesWritesOnlyTheRotation) {
    Matrix m;
    m.setTranslation(vector3d<float>(1, 2, 3));
    m.setRotationRadians(vector3d<float>(0, lumora::core::PI / 2, 0));
    EXPECT_NEAR(m[2], -1.0f, 1e-6f);
    EXPECT_NEAR(m[8], 1.0f, 1e-6f);
    EXPECT_EQ(m.getTranslation(), vector3d<float>(1, 2, 3));
    Matrix zero;
    zero.setRotationRadians(vector3d<float>(0, 0, 0));
    EXPECT_EQ(zero, Matrix());
    // The element is minus the sine of the angle, so a zero angle leaves -0. It compares equal to
    // 0, and the sign bit alone shows it.
    EXPECT_TRUE(std::signbit(zero[2]));
}

TEST(QuaternionTest, EulerAngles) {
    EXPECT_EQ(quaternion().fromEulerRadians(0, 0, 0), quaternion(0, 0, 0, 1));
    // A quaternion holds half the angle: sine and cosine of 45 degrees are both 0.7071068.
    const quaternion q = quaternion().fromEulerRadians(lumora::core::PI / 2, 0, 0);
    EXPECT_NEAR(q.X, 0.7071068f, 1e-6f);
    EXPECT_NEAR(q.Y, 0.0f, 1e-7f);
    EXPECT_NEAR(q.Z, 0.0f, 1e-7f);
    EXPECT_NEAR(q.W, 0.7071068f, 1e-6f);
}

TEST(QuaternionTest, ToMatrixMatchesTheEulerRotation) {
    // Three different nonzero angles, so that a swapped axis order or a wrong sign would show.
    const vector3d<float> angles(0.3f, -1.1f, 2.0f);
    Matrix fromEuler;
    fromEuler.setRotationRadians(angles);
    const Matrix fromQuaternion = quaternion().fromEulerRadians(angles.X, angles.Y, angles.Z).toMatrix();
    expectNear(fromQuaternion, fromEuler, 1e-5f);
}

TEST(QuaternionTest, FromMatrixInvertsToMatrix) {
    EXPECT_TRUE(quaternion(Matrix()).equals(quaternion(0, 0, 0, 1)));
    Matrix halfTurnZ;
    halfTurnZ[0] = -1.0f;
    halfTurnZ[5] = -1.0f;
    EXPECT_TRUE(quaternion(halfTurnZ).equals(quaternion(0, 0, -1, 0)));
    // Every branch of the conversion: rotations about each axis by more than a half turn's worth.
    const vector3d<float> cases[] = {
        {0.2f, 0.1f, -0.3f}, {3.0f, 0.1f, 0.2f}, {0.1f, 3.0f, 0.2f}, {0.2f, 0.1f, 3.0f}};
    for (const vector3d<float>& angles : cases) {
        const quaternion q = quaternion().fromEulerRadians(angles.X, angles.Y, angles.Z);
        // A turn of 3 radians brings W below 0.1, where dividing by W would lose precision. A
        // quaternion and its negative are the same rotation, so either sign is accepted.
        const quaternion back(q.toMatrix());
        EXPECT_TRUE(back.equals(q, 1e-5f) || back.equals(q * -1.0f, 1e-5f)) << angles.X << " " << angles.Y;
    }
}

TEST(QuaternionTest, SlerpTakesTheShorterArc) {
    const quaternion a;
    const quaternion b = quaternion().fromEulerRadians(0, 0, lumora::core::PI / 2);
    EXPECT_TRUE(quaternion().slerp(a, b, 0.0f).equals(a));
    EXPECT_TRUE(quaternion().slerp(a, b, 1.0f).equals(b));
    // Halfway to a quarter turn is an eighth. When b is negated, the result takes b's sign, so the
    // expected value is negated too.
    const quaternion expectedHalf = quaternion().fromEulerRadians(0, 0, lumora::core::PI / 4);
    EXPECT_TRUE(quaternion().slerp(a, b, 0.5f).equals(expectedHalf, 1e-6f));
    // b negated is the same rotation: the result is still the quarter turn's halfway point.
    EXPECT_TRUE(quaternion().slerp(a, b * -1.0f, 0.5f).equals(expectedHalf * -1.0f, 1e-6f));
    // Nearly equal orientations interpolate linearly and normalise.
    const quaternion near = quaternion().fromEulerRadians(0, 0, 0.01f);
    const quaternion mid = quaternion().slerp(a, near, 0.5f);
    // The plain midpoint has a squared length of about 1 - 0.000006, outside this tolerance, so
    // the check fails if the normalising step is dropped.
    EXPECT_NEAR(mid.dotProduct(mid), 1.0f, 1e-6f);
}

} // namespace
