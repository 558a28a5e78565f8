/*
 * Checks the box, plane, triangle and view frustum maths on small shapes whose results can be
 * worked out by hand. The tests share no state; the frustum test takes its shape from a helper
 * that builds a cube. Many comparisons are exact, so a change in the order of float operations or
 * in a tolerance can make them fail. Degenerate input, such as an empty box, a zero vector or
 * parallel planes, has its own expected result.
 */
#include "lumora/math/Aabbox3d.h"
#include "lumora/math/Plane3d.h"
#include "lumora/math/Triangle3d.h"
#include "lumora/scene/SViewFrustum.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

using lumora::core::aabbox3d;
using lumora::core::plane3d;
using lumora::core::triangle3d;
using lumora::core::vector3d;
using V = vector3d<float>;

TEST(GeometryTest, TheEmptyBoxTakesTheFirstPointAsAZeroSizeBox) {
    aabbox3d<float> box;
    // The edges start inverted, so whichever point comes first is both below the minimum and above
    // the maximum and sets both.
    EXPECT_EQ(box.MinEdge, V(FLT_MAX));
    EXPECT_EQ(box.MaxEdge, V(-FLT_MAX));
    EXPECT_TRUE(box.isEmpty());
    box.addInternalPoint(V(1, 2, 3));
    EXPECT_EQ(box, aabbox3d<float>(1, 2, 3, 1, 2, 3));
    box.addInternalPoint(V(-1, 5, 3));
    EXPECT_EQ(box, aabbox3d<float>(-1, 2, 3, 1, 5, 3));
}

TEST(GeometryTest, TheDefaultPlaneIsUpWithNegativeZeroDistance) {
    const plane3d<float> plane;
    EXPECT_EQ(plane.Normal, V(0, 1, 0));
    EXPECT_EQ(plane.D, 0.0f);
    // -0.0f == 0.0f holds, so the comparison above cannot tell the sign; signbit can.
    EXPECT_TRUE(std::signbit(plane.D));
}

TEST(GeometryTest, NormalisingLeavesAZeroVector) {
    V zero;
    // Dividing by the zero length would give NaN components. The second vector has length 5, hence
    // 0.6 and 0.8.
    zero.normalize();
    EXPECT_EQ(zero, V(0, 0, 0));
    V v(3, 0, 4);
    v.normalize();
    EXPECT_TRUE(v.equals(V(0.6f, 0, 0.8f)));
}

TEST(GeometryTest, TrianglePlaneAndLine) {
    const triangle3d<float> triangle(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0));
    V hit(99, 99, 99);
    // The slope towards the plane is just 1e-7, so the line counts as parallel and the output
    // stays untouched. Plain division would have put the hit at t = -1e7.
    EXPECT_FALSE(triangle.getIntersectionOfPlaneWithLine(V(0, 0, 1), V(1, 1, 1e-7f), hit));
    EXPECT_EQ(hit, V(99, 99, 99));
    // The line points away from the plane: the hit lies behind its point (t = -2).
    ASSERT_TRUE(triangle.getIntersectionOfPlaneWithLine(V(0.25f, 0.25f, 2), V(0, 0, 1), hit));
    EXPECT_EQ(hit, V(0.25f, 0.25f, 0));
}

TEST(GeometryTest, PointInTriangleCountsEdgesCornersAndThePrism) {
    // The long edge is x + y = 2. The point (1.5, 1.5) has the sum 3 and lies outside; (1, 1) lies
    // exactly on it.
    const triangle3d<float> triangle(V(0, 0, 0), V(2, 0, 0), V(0, 2, 0));
    EXPECT_TRUE(triangle.isPointInside(V(1, 0, 0)));       // on an edge
    EXPECT_TRUE(triangle.isPointInside(V(1, 1, 0)));       // on the long edge
    EXPECT_TRUE(triangle.isPointInside(V(0, 2, 0)));       // a corner
    EXPECT_TRUE(triangle.isPointInside(V(0.5f, 0.5f, 7))); // off the plane, inside the prism
    EXPECT_FALSE(triangle.isPointInside(V(1.5f, 1.5f, 0)));
    EXPECT_FALSE(triangle.isPointInside(V(-0.1f, 0.5f, 0)));
}

TEST(GeometryTest, TwoPlanesMeetInALineUnlessParallel) {
    const plane3d<float> floor(V(0, 1, 0), 0.0f);
    // A plane holds the points where Normal . p + D = 0, so D = -2 puts the wall at x = +2.
    const plane3d<float> wall(V(1, 0, 0), -2.0f); // x = 2
    V point;
    V direction;
    ASSERT_TRUE(floor.getIntersectionWithPlane(wall, point, direction));
    // This is floor normal cross wall normal; swapping the two planes would turn the sign.
    // Parallel planes, as in the last check, have a zero cross product and no line.
    EXPECT_EQ(direction, V(0, 0, -1));
    EXPECT_EQ(point, V(2, 0, 0));
    EXPECT_FALSE(floor.getIntersectionWithPlane(plane3d<float>(V(0, 1, 0), -5.0f), point, direction));
}

// A frustum that is the box -1..1 on each axis, its planes facing out.
lumora::scene::SViewFrustum cubeFrustum() {
    // With outward normals and D = -1, a point is outside a plane when Normal . p > 1. The far
    // plane lies at z = -1 and the near one at z = 1. The bounding box is set by hand and has to
    // match the planes.
    lumora::scene::SViewFrustum frustum;
    using F = lumora::scene::SViewFrustum;
    frustum.planes[F::VF_FAR_PLANE] = plane3d<float>(V(0, 0, -1), -1.0f);
    frustum.planes[F::VF_NEAR_PLANE] = plane3d<float>(V(0, 0, 1), -1.0f);
    frustum.planes[F::VF_LEFT_PLANE] = plane3d<float>(V(-1, 0, 0), -1.0f);
    frustum.planes[F::VF_RIGHT_PLANE] = plane3d<float>(V(1, 0, 0), -1.0f);
    frustum.planes[F::VF_BOTTOM_PLANE] = plane3d<float>(V(0, -1, 0), -1.0f);
    frustum.planes[F::VF_TOP_PLANE] = plane3d<float>(V(0, 1, 0), -1.0f);
    frustum.boundingBox = aabbox3d<float>(-1, -1, -1, 1, 1, 1);
    return frustum;
}

TEST(GeometryTest, FrustumBoxTests) {
    const lumora::scene::SViewFrustum frustum = cubeFrustum();
    // The result is 1 for a box wholly inside, 2 for one that is cut and 0 for one outside.
    EXPECT_EQ(frustum.intersectsEx(aabbox3d<float>(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f)), 1);
    EXPECT_EQ(frustum.intersectsEx(aabbox3d<float>(0.5f, 0.5f, 0.5f, 2, 2, 2)), 2);
    EXPECT_EQ(frustum.intersectsEx(aabbox3d<float>(3, 3, 3, 4, 4, 4)), 0);
    // Touching the frustum's box counts as overlapping; the right plane then cuts the box.
    EXPECT_EQ(frustum.intersectsEx(aabbox3d<float>(1, -0.5f, -0.5f, 2, 0.5f, 0.5f)), 2);
    EXPECT_EQ(frustum.intersectsEx(aabbox3d<float>(1.01f, -0.5f, -0.5f, 2, 0.5f, 0.5f)), 0);
    // Near, bottom and top do not count in the three-plane test.
    const aabbox3d<float> crossingTop(-0.5f, 0.5f, -0.5f, 0.5f, 2, 0.5f);
    // The box reaches from y = 0.5 to y = 2 and so crosses the top plane at y = 1, which just the
    // full test looks at.
    EXPECT_EQ(frustum.intersectsEx(crossingTop), 2);
    EXPECT_EQ(frustum.intersectsExWithoutBoxTest3(crossingTop), 1);
    EXPECT_EQ(frustum.intersectsExWithoutBoxTest3(aabbox3d<float>(0.5f, 0, 0, 2, 0.5f, 0.5f)), 2);
    // The frustum's box comes first even where no plane would refuse.
    lumora::scene::SViewFrustum narrowBox = frustum;
    narrowBox.boundingBox = aabbox3d<float>(-1, -1, -1, 0, 0, 0);
    EXPECT_EQ(narrowBox.intersectsExWithoutBoxTest3(aabbox3d<float>(0.5f, 0.5f, 0.5f, 0.6f, 0.6f, 0.6f)), 0);
}

} // namespace
