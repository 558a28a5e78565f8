/*
 * Builds sphere and cube meshes against a recording driver whose buffers live in client memory,
 * then reads indices and vertex attributes back from the raw bytes. The helpers turn a buffer into
 * bytes, 16-bit indices or one typed attribute, so that expectations can name a vertex by its
 * number. Those numbers rest on the builders' vertex order: sphere rings first and then the two
 * poles, four vertices in a row for a cube face. The last two tests run the bounding box functions
 * on plain arrays.
 */
#include "lumora/scene/ShapeMeshBuilder.h"
#include "lumora/math/Vector2d.h"
#include "lumora/video/VertexBoundingBox.h"
#include "support/ClientMemoryBuffer.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::scene;
using core::vector3df;

// The factory's attribute mask: position, first texture coordinate, normal and first colour.
constexpr uint32_t kShapeMask = 0x30003;

// The cast is unchecked and holds as long as the buffer came from the recording driver. The result
// is a copy, so later writes to the buffer do not show in it.
std::vector<uint8_t> bytesOf(const boost::intrusive_ptr<video::IBuffer>& buffer) {
    return static_cast<testsupport::ClientMemoryBuffer&>(*buffer).bytes();
}

std::vector<uint16_t> indicesOf(const CMeshBuffer& buffer) {
    const std::vector<uint8_t> bytes = bytesOf(buffer.getPrimitiveStream().indexBuffer);
    std::vector<uint16_t> indices(bytes.size() / 2);
    std::memcpy(indices.data(), bytes.data(), bytes.size());
    return indices;
}

// T must be trivially copyable and match the stored format, and the attribute must be one the mesh
// was built with; neither is checked here.
template <class T> T readAttribute(const CMeshBuffer& buffer, uint32_t attribute, uint32_t vertex) {
    const video::SVertexStream* stream = buffer.getVertexStreams()->getStream(attribute);
    T value;
    // The temporary byte vector lives to the end of this statement, long enough for the copy; a
    // data pointer kept for later would dangle.
    std::memcpy(&value, bytesOf(stream->buffer).data() + stream->offset + vertex * stream->stride, sizeof(T));
    return value;
}

struct SphereCounts {
    uint32_t x, y;
    uint32_t vertices, indices;
};

class ShapeMeshBuilderTest : public ::testing::Test {
protected:
    // The mesh is a temporary, but the returned pointer takes its own reference to buffer 0 before
    // the mesh goes.
    boost::intrusive_ptr<CMeshBuffer> sphere(uint32_t x, uint32_t y, float radius = 5) {
        return buildSphereMesh(kShapeMask, driver, radius, x, y, video::EBU_NONE)->getMeshBuffer(0);
    }

    testsupport::RecordingVideoDriver driver;
};

// Two rings of 3 + 1 vertices are 0-3 and 4-7, the poles 8 and 9. The first 18 indices are the
// three quads between the rings; the other 18 alternate a triangle at pole 8 with one at pole 9,
// column by column. The comparison fixes the order and with it the winding.
TEST_F(ShapeMeshBuilderTest, SphereOfThreeByTwoSegments) {
    auto buffer = sphere(3, 2);
    const std::vector<uint16_t> expected = {4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6, 6, 2, 3, 6, 3, 7,
                                            8, 1, 0, 4, 5, 9, 8, 2, 1, 5, 6, 9, 8, 3, 2, 6, 4, 9};
    EXPECT_EQ(indicesOf(*buffer), expected);
    EXPECT_EQ(buffer->getVertexStreams()->getVertexCount(), 10u);
}

// A sphere has y rings of x + 1 vertices plus 2 poles, and x * y * 6 indices. The ring vertices
// must stay within 32767: 200 x 200 would need 40200, so y falls to 163 (32763 of them); 300 x 120
// would need 36120, so x falls to 272 (32760).
TEST_F(ShapeMeshBuilderTest, SegmentCountsAreHeldToWhatShortIndicesReach) {
    const SphereCounts cases[] = {
        {1, 0, 2 * 3 + 2, 2 * 2 * 6},             // raised to 2 x 2
        {200, 200, 163 * 201 + 2, 200 * 163 * 6}, // y = 32767 / 201
        {300, 120, 120 * 273 + 2, 272 * 120 * 6}, // x = 32767 / 120 - 1
    };
    for (const SphereCounts& c : cases) {
        SCOPED_TRACE(c.x);
        auto buffer = sphere(c.x, c.y);
        EXPECT_EQ(buffer->getVertexStreams()->getVertexCount(), c.vertices);
        EXPECT_EQ(buffer->getPrimitiveStream().indexCount, c.indices);
        EXPECT_EQ(buffer->getPrimitiveStream().endVertex, c.vertices);
    }
}

// 100000 * 100001 does not fit in 32 bits, so a limit computed in uint32_t would compare a wrapped
// product. The exact counts are left open; what matters is that 16-bit indices reach all vertices
// and none points past the end.
TEST_F(ShapeMeshBuilderTest, HugeSegmentCountsStillGiveAUsableSphere) {
    auto buffer = sphere(100000, 100000);
    const uint32_t vertices = buffer->getVertexStreams()->getVertexCount();
    EXPECT_LE(vertices, 65536u);
    for (uint16_t index : indicesOf(*buffer))
        ASSERT_LT(index, vertices);
}

// Four columns make rings of 5 vertices, so a ring vertex is ring * 5 + column, and the poles are
// 15 and 16. Ring k lies at polar angle pi * (k + 1) / 3.
TEST_F(ShapeMeshBuilderTest, SphereVertices) {
    const float radius = 5;
    auto buffer = sphere(4, 3, radius);
    // Ring 0 lies at polar angle pi / 3; column 1 at azimuth pi / 2.
    const float s = std::sin(core::PI / 3);
    const vector3df first = readAttribute<vector3df>(*buffer, video::EVA_POSITION, 1);
    EXPECT_TRUE(first.equals(vector3df(0, radius * 0.5f, radius * s), 1e-4f));
    EXPECT_TRUE(readAttribute<vector3df>(*buffer, video::EVA_NORMAL, 1).equals(first / radius, 1e-5f));
    // The last ring sits on the second pole.
    for (uint32_t v = 10; v < 15; ++v)
        EXPECT_TRUE(readAttribute<vector3df>(*buffer, video::EVA_POSITION, v)
                        .equals(vector3df(0, -radius, 0), 1e-4f));
    // Column 4 repeats column 0 with u = 1.
    EXPECT_EQ(readAttribute<vector3df>(*buffer, video::EVA_POSITION, 4),
              readAttribute<vector3df>(*buffer, video::EVA_POSITION, 0));
    EXPECT_EQ(readAttribute<core::vector2df>(*buffer, video::EVA_TEXCOORD0, 4).X, 1.0f);
    // Azimuth pi / 2 on ring 0: acos(0) / 2 pi; v = 1 / 3.
    const core::vector2df uv = readAttribute<core::vector2df>(*buffer, video::EVA_TEXCOORD0, 1);
    EXPECT_NEAR(uv.X, 0.25f, 1e-5f);
    EXPECT_NEAR(uv.Y, 1.0f / 3, 1e-5f);
    EXPECT_EQ(readAttribute<video::SColor>(*buffer, video::EVA_COLOR0, 1),
              video::SColor(255, 255, 255, 0x64));
    // The poles follow the rings.
    EXPECT_EQ(readAttribute<vector3df>(*buffer, video::EVA_POSITION, 15), vector3df(0, radius, 0));
    EXPECT_EQ(readAttribute<vector3df>(*buffer, video::EVA_NORMAL, 16), vector3df(0, -1, 0));
}

// Six faces with four vertices of their own give 24 vertices, since a corner needs a different
// normal on each face it touches. The last face starts at vertex 20 and fills indices 30 to 35.
TEST_F(ShapeMeshBuilderTest, CubeOfSizeTwo) {
    boost::intrusive_ptr<CMesh> mesh = buildCubeMesh(kShapeMask, driver, 2, video::EBU_NONE);
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(mesh->getMaterial(0), nullptr);
    auto buffer = mesh->getMeshBuffer(0);
    const std::vector<uint16_t> indices = indicesOf(*buffer);
    ASSERT_EQ(indices.size(), 36u);
    EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 30, indices.end()),
              (std::vector<uint16_t>{20, 21, 22, 20, 22, 23}));
    // The +x face: entries 4-7.
    EXPECT_EQ(readAttribute<vector3df>(*buffer, video::EVA_POSITION, 6), vector3df(1, 1, 1));
    EXPECT_EQ(readAttribute<vector3df>(*buffer, video::EVA_NORMAL, 6), vector3df(1, 0, 0));
    EXPECT_EQ(readAttribute<core::vector2df>(*buffer, video::EVA_TEXCOORD0, 6), core::vector2df(0, 0));
    EXPECT_EQ(readAttribute<video::SColor>(*buffer, video::EVA_COLOR0, 6), video::SColor(255, 255, 255, 255));
    // The 72 bytes are 36 indices of 2 bytes. The vertex buffer is created with size 0 and holds
    // its data afterwards, so the vertex bytes reach it by a later step than createBuffer.
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"createBuffer index usage=4 size=72",
                                                      "createBuffer vertex usage=4 size=0"}));
    // 12 + 8 + 12 + 4 bytes per vertex.
    EXPECT_EQ(bytesOf(buffer->getVertexStreams()->begin()->buffer).size(), 24u * 36);
}

TEST_F(ShapeMeshBuilderTest, PositionOnlyShapesSkipTheOtherStreams) {
    boost::intrusive_ptr<CMesh> mesh = buildCubeMesh(0, driver, 1, video::EBU_NONE);
    auto buffer = mesh->getMeshBuffer(0);
    EXPECT_EQ(buffer->getVertexStreams()->getStreamCount(), 1u);
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
}

// The second argument is the number of components, the fourth the number of points. The first call
// reads (3, -4) and (-2, 7) and passes over the 9s. The box starts at all ones to show that it is
// replaced, not grown: merging would leave its upper z at 1.
TEST(VertexBoundingBoxTest, TwoComponentsLeaveZAtZero) {
    const short points[] = {3, -4, 9, -2, 7, 9};
    core::aabbox3d<short> box(1, 1, 1, 1, 1, 1);
    core::computeBoundingBox(points, 2, 3 * sizeof(short), 2, box);
    EXPECT_EQ(box, core::aabbox3d<short>(-2, -4, 0, 3, 7, 0));
    core::computeBoundingBox(points, 3, 3 * sizeof(short), 1, box);
    EXPECT_EQ(box, core::aabbox3d<short>(3, -4, 9, 3, -4, 9));
}

// The shift takes (1, 2, 0) to (11, 22, 30) and (-3, 6) to x = 7, y = 26. Reading the stored z
// values would have brought 35 and 80 into the box.
TEST(VertexBoundingBoxTest, TransformedBoxMergesOnlyTheGivenComponents) {
    const float points[] = {1, 2, 5, -3, 6, 50};
    core::matrix4 shift;
    shift.setTranslation(10, 20, 30);
    core::aabbox3df box;
    core::computeBoundingBoxWithTransformation(points, 2, 3 * sizeof(float), 2, box, shift);
    // The first point enters whole (z read as 0, then moved); the second only with x and y.
    EXPECT_EQ(box, core::aabbox3df(7, 22, 30, 11, 26, 30));
    core::computeBoundingBoxWithTransformation(points, 3, 0, 0, box, shift);
    EXPECT_EQ(box, core::aabbox3df(0, 0, 0, 0, 0, 0));
}

} // namespace
