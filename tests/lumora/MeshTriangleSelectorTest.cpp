#include "lumora/scene/MeshTriangleSelector.h"
#include "SceneTestNodes.h"
#include "support/TriangleMeshWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace lumora;
using namespace lumora::scene;
using core::triangle3df;
using core::vector3df;
using testsupport::TriangleMeshDescription;

// A row of unit right triangles in the plane z = 0, the k-th with its corner at (2k, 0, 0).
std::vector<vector3df> triangleRow(int count) {
    std::vector<vector3df> points;
    for (int k = 0; k < count; ++k)
        points.insert(points.end(),
                      {vector3df(2.0f * k, 0, 0), vector3df(2.0f * k + 1, 0, 0), vector3df(2.0f * k, 1, 0)});
    return points;
}

std::vector<triangle3df> copyAll(CMeshTriangleSelector& selector, const core::matrix4* transform = nullptr) {
    std::vector<triangle3df> out(16);
    int32_t count = -1;
    selector.copyTriangles(out.data(), static_cast<int32_t>(out.size()), &count, transform);
    out.resize(static_cast<size_t>(count));
    return out;
}

void expectTriangle(const triangle3df& t, const vector3df& a, const vector3df& b, const vector3df& c) {
    EXPECT_TRUE(t.pointA.equals(a, 1e-5f)) << t.pointA.X << " " << t.pointA.Y << " " << t.pointA.Z;
    EXPECT_TRUE(t.pointB.equals(b, 1e-5f)) << t.pointB.X << " " << t.pointB.Y << " " << t.pointB.Z;
    EXPECT_TRUE(t.pointC.equals(c, 1e-5f)) << t.pointC.X << " " << t.pointC.Y << " " << t.pointC.Z;
}

TEST(MeshTriangleSelectorTest, IndicesAreReadAtTheirOwnWidth) {
    const std::vector<vector3df> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // The last triangle names vertex 7, which the buffer does not have.
    const std::vector<uint32_t> indices = {0, 1, 2, 2, 1, 3, 0, 7, 1};
    for (uint16_t type : {video::EIT_8BIT, video::EIT_16BIT, video::EIT_32BIT}) {
        SCOPED_TRACE(type);
        CMeshTriangleSelector selector(testsupport::writeTriangleMesh({points, indices, type}), nullptr,
                                       false);
        const std::vector<triangle3df> all = copyAll(selector);
        ASSERT_EQ(all.size(), 2u);
        expectTriangle(all[0], points[0], points[1], points[2]);
        expectTriangle(all[1], points[2], points[1], points[3]);
    }
}

TEST(MeshTriangleSelectorTest, UnindexedAndOtherPrimitiveKinds) {
    const std::vector<vector3df> row = triangleRow(2);
    TriangleMeshDescription unindexed{row, {}, video::EIT_NONE};
    CMeshTriangleSelector plain(testsupport::writeTriangleMesh(unindexed), nullptr, false);
    EXPECT_EQ(plain.countTriangles(), 2);

    TriangleMeshDescription strip{row, {0, 1, 2, 3}, video::EIT_16BIT, video::EPT_TRIANGLE_STRIP};
    EXPECT_EQ(CMeshTriangleSelector(testsupport::writeTriangleMesh(strip), nullptr, false).countTriangles(),
              0);

    TriangleMeshDescription flat{
        {{1, 2, 9}, {3, 4, 9}, {5, 6, 9}}, {0, 1, 2}, video::EIT_16BIT, video::EPT_TRIANGLES, 2};
    CMeshTriangleSelector twoComponents(testsupport::writeTriangleMesh(flat), nullptr, false);
    const std::vector<triangle3df> all = copyAll(twoComponents);
    ASSERT_EQ(all.size(), 1u);
    expectTriangle(all[0], {1, 2, 0}, {3, 4, 0}, {5, 6, 0});
}

TEST(MeshTriangleSelectorTest, CopyIsLimitedByTheCapacity) {
    CMeshTriangleSelector selector(testsupport::writeTriangleMesh({triangleRow(3), {}, video::EIT_NONE}),
                                   nullptr, false);
    triangle3df out[2];
    int32_t count = -1;
    selector.copyTriangles(out, 2, &count, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(copyAll(selector).size(), 3u);
}

TEST(MeshTriangleSelectorTest, NodeTransformationAppliesOnceOrAtQueryTime) {
    scenetest::TestNode node;
    node.moveTo(10, 0, 0);
    auto mesh = testsupport::writeTriangleMesh({triangleRow(1), {}, video::EIT_NONE});
    core::matrix4 lift;
    lift.setTranslation(0, 5, 0);

    CMeshTriangleSelector pretransformed(mesh, &node, true);
    node.moveTo(20, 0, 0); // too late for the pretransformed copy
    CMeshTriangleSelector placedLater(mesh, &node, false);
    expectTriangle(copyAll(pretransformed, &lift)[0], {10, 5, 0}, {11, 5, 0}, {10, 6, 0});
    expectTriangle(copyAll(placedLater, &lift)[0], {20, 5, 0}, {21, 5, 0}, {20, 6, 0});

    // A segment in world space is taken into the node's space first.
    triangle3df hit;
    int32_t count = 0;
    placedLater.collectTrianglesOnLine(
        &hit, 1, &count, core::line3df(vector3df(20.25f, 0.25f, -1), vector3df(20.25f, 0.25f, 1)), nullptr);
    EXPECT_EQ(count, 1);
}

TEST(MeshTriangleSelectorTest, BoxQueryUnderARotatedNodeUsesTheWholeBox) {
    // Rotated 45 degrees about z: the query box must be turned as a whole, not by two corners (which
    // would flatten it to x = 0 in the node's space).
    scenetest::TestNode node;
    node.setRotation(core::quaternion().fromEulerRadians(0, 0, core::PI / 4));
    node.updateAbsoluteTransformation();
    const std::vector<vector3df> points = {{1.2f, -0.1f, -0.1f}, {1.3f, 0.1f, -0.1f}, {1.2f, 0.1f, 0.1f},
                                           {5.0f, 0.0f, 0.0f},   {5.1f, 0.1f, 0.0f},  {5.0f, 0.1f, 0.1f}};
    CMeshTriangleSelector selector(testsupport::writeTriangleMesh({points, {}, video::EIT_NONE}), &node,
                                   false);

    triangle3df out[4];
    int32_t count = -1;
    selector.collectTrianglesInBox(out, 4, &count, core::aabbox3df(-1, -1, -1, 1, 1, 1), nullptr);
    ASSERT_EQ(count, 1);
    // Answered in world space: (1.2, -0.1) turned by 45 degrees.
    const float c = std::cos(core::PI / 4);
    EXPECT_TRUE(out[0].pointA.equals(vector3df(c * 1.3f, c * 1.1f, -0.1f), 1e-5f));
}

TEST(MeshTriangleSelectorTest, LineQueryNeedsTheSegmentToReachTheTriangle) {
    // Three triangles across the z axis: flat at z = 0 and 4, and between them one in the plane z = 2 + x,
    // whose z range the segments' boxes overlap.
    const std::vector<vector3df> points = {{-1, -1, 0}, {1, -1, 0},  {0, 1, 0},  {-1, -1, 1}, {1, -1, 3},
                                           {0, 1, 2},   {-1, -1, 4}, {1, -1, 4}, {0, 1, 4}};
    CMeshTriangleSelector selector(testsupport::writeTriangleMesh({points, {}, video::EIT_NONE}), nullptr,
                                   false);

    struct Case {
        float from, to;
        int32_t capacity;
        int32_t expected;
    };
    const Case cases[] = {
        {-1, 5, 8, 3},     // through all three, in storage order
        {-1, 5, 1, 1},     // the output is full after the first hit
        {-1, 1.9f, 8, 1},  // ends just before the second
        {4.5f, 3, 8, 1},   // backwards through the third only
        {0.5f, 1.5f, 8, 0} // between two triangles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        triangle3df out[8];
        int32_t count = -1;
        selector.collectTrianglesOnLine(
            out, c.capacity, &count, core::line3df(vector3df(0, 0, c.from), vector3df(0, 0, c.to)), nullptr);
        EXPECT_EQ(count, c.expected);
    }
}

} // namespace
