// A mesh's anti-aliasing triangles: how they are kept and when the render handler skips them; and the
// screen, cursor and orientation calls that change nothing here.
#include "RenderFixture.h"

#include "plume/base/Color.h"
#include "plume/base/Matrix.h"
#include "plume/render/FillStyle.h"
#include "plume/render/MeshSet.h"
#include "support/PlumeRecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plume::Color;

// Keeps one small triangle and sends it through the handler with or without an edge record. Each
// test starts inside an open display with fill 0 set to opaque red, so a strip that is not skipped
// has something to draw with.
class EdgeAATest : public plumetest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The viewport and the movie area are both 640 by 480, so with the default matrix nothing
        // is scaled.
        handler().beginDisplay(Color(), 0, 0, 640, 480, 0, 640, 0, 480);
        handler().fillStyleColor(0, Color{255, 0, 0, 255});
        // Drops what the setup itself sent, so a test can expect an empty list of calls.
        driver()->calls.clear();
    }
    int draws() {
        // Flushes first, so that triangles the handler may still hold back are counted too.
        handler().flush();
        int count = 0;
        for (const std::string& call : driver()->calls)
            count += call.rfind("draw ", 0) == 0 ? 1 : 0;
        // Clears the calls, so each count covers just what was sent since the one before.
        driver()->calls.clear();
        return count;
    }
    void drawStrip(const plume::EdgeAA& edges) {
        handler().drawTriangleList(xy_.data(), &edges, 3, indices_.data(), 3);
    }

    const std::vector<float> xy_{0, 0, 10, 0, 0, 10};
    const std::vector<uint16_t> indices_{0, 1, 2};
};

// Each case changes one condition from the skipped state, so a draw count of 1 can be put down to
// that condition alone.
TEST_F(EdgeAATest, AnAllEdgeStripIsSkippedOnlyWhenNothingRotatesOrProjectsIt) {
    // allEdges keeps its default here; the first strip is skipped only if that default is true.
    plume::EdgeAA edges;
    edges.flags = {1, 1, 0};
    drawStrip(edges);
    EXPECT_EQ(draws(), 0) << "axis-aligned, no 3D transform: the edges fall on pixels";

    plume::Matrix rotated;
    rotated.b = 0.5f;
    handler().setMatrix(rotated);
    drawStrip(edges);
    EXPECT_EQ(draws(), 1);
    // Sets b back to 0 so that c alone decides: either off-diagonal term is enough to have the
    // strip drawn.
    rotated.b = 0;
    rotated.c = -0.5f;
    handler().setMatrix(rotated);
    drawStrip(edges);
    EXPECT_EQ(draws(), 1);

    // Goes back to the default matrix, under which the strip was skipped, so the pushed transform
    // is the one difference.
    handler().setMatrix(plume::Matrix());
    handler().pushTransform(plume::Transform(), nullptr);
    drawStrip(edges);
    EXPECT_EQ(draws(), 1) << "under a 3D transform";
    // Without this pop the next strip would be drawn because of the transform, and the allEdges
    // check would prove nothing.
    handler().popTransform();

    edges.allEdges = false;
    drawStrip(edges);
    EXPECT_EQ(draws(), 1) << "some points lie inside the fill";
    // A null edge record marks an ordinary triangle list, under the same matrix that let the first
    // strip be skipped.
    handler().drawTriangleList(xy_.data(), nullptr, 3, indices_.data(), 3);
    EXPECT_EQ(draws(), 1) << "a plain list is never skipped";
}

TEST_F(EdgeAATest, AntiAliasingTrianglesKeepBitZeroOfEachFlagAndCountFromTheirOwnPoints) {
    plume::Mesh mesh;
    const float first[] = {0, 0, 1, 0, 0, 1};
    const uint8_t firstFlags[] = {1, 2, 3}; // bit 0 only: 1, 0, 1
    const uint16_t firstIndices[] = {0, 1, 2};
    mesh.addAATriangles(first, firstFlags, 3, firstIndices, 3, true);
    EXPECT_TRUE(mesh.edges.allEdges);
    const float second[] = {5, 5, 6, 5};
    const uint8_t secondFlags[] = {0, 1};
    // The indices count from this call's own points. Three points are already there, so 1 becomes
    // 4 and 0 becomes 3.
    const uint16_t secondIndices[] = {1, 0};
    mesh.addAATriangles(second, secondFlags, 2, secondIndices, 2, false);
    // aaPoints counts coordinates, not points: 3 points and 2 points give 6 + 4 = 10 floats.
    EXPECT_EQ(mesh.aaPoints.size(), 10u);
    EXPECT_EQ(mesh.edges.flags, (std::vector<uint8_t>{1, 0, 1, 0, 1}));
    EXPECT_EQ(mesh.aaIndices, (std::vector<uint16_t>{0, 1, 2, 4, 3}));
    EXPECT_FALSE(mesh.edges.allEdges) << "one addition that is not all edges clears it for good";
    // Passing true later does not set allEdges again, since the strip still holds the triangles
    // from the second call.
    mesh.addAATriangles(second, secondFlags, 2, secondIndices, 2, true);
    EXPECT_FALSE(mesh.edges.allEdges);
    EXPECT_TRUE(mesh.points.empty()) << "the plain triangles are apart";
}

TEST(EdgeAAMeshTest, AMeshDrawsItsAntiAliasingTrianglesAfterItsOwnWithTheirRecordAndNoOtherFill) {
    testsupport::PlumeRecordingRenderer renderer;
    const float xy[] = {0, 0, 10, 0, 0, 10, 10, 10};
    const uint16_t indices[] = {0, 1, 2};
    const uint8_t flags[] = {1, 1, 0, 1};
    plume::Mesh mesh;
    // Hands over four points though the indices use three; the recorded line "aa 4 3" names the
    // point count, then the index count.
    mesh.addAATriangles(xy, flags, 4, indices, 3, false);
    const plume::FillStyle fill;
    mesh.display(fill, 1.0f);
    EXPECT_EQ(renderer.lines, std::vector<std::string>{"drawTriangleList aa 4 3"})
        << "without plain triangles the fill is not applied";
    renderer.lines.clear();
    // Takes the first three of the four points, so the plain list reads "3 3" and can't be
    // mistaken for the other one.
    mesh.addTriangles(xy, 3, indices, 3);
    mesh.display(fill, 1.0f);
    ASSERT_EQ(renderer.lines.size(), 3u);
    // Checks the start of the line alone, so the fill's details don't matter, just that it is
    // applied before the plain triangles.
    EXPECT_EQ(renderer.lines[0].rfind("fillStyle", 0), 0u);
    EXPECT_EQ(renderer.lines[1], "drawTriangleList 3 3");
    EXPECT_EQ(renderer.lines[2], "drawTriangleList aa 4 3");
}

TEST_F(EdgeAATest, ScreenCursorAndOrientationChangeNothing) {
    handler().renderScreen(plume::SCREEN_MAIN);
    handler().setCursor(plume::RenderHandler::CURSOR_ARROW);
    handler().setOrientation(plume::ORIENTATION_NONE);
    // Must come before draws(), which clears the list of calls.
    EXPECT_TRUE(driver()->calls.empty());
    EXPECT_EQ(handler().getOrientation(), plume::ORIENTATION_NONE);
    EXPECT_EQ(draws(), 0);
}

} // namespace
