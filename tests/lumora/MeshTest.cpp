/*
 * Builds mesh buffers from a small geometry record held in memory and checks the index and vertex
 * streams, bounding boxes and driver calls that result. FakeGeometry collects points and index
 * ranges, turns them into a database image when a record is first asked for, and hands that record
 * to CMeshBuffer with a driver that logs its calls. Tests therefore shape the mesh first and build
 * afterwards. Buffers built from one FakeGeometry share its file and its driver, which the sharing
 * test relies on. The last tests cover the mesh's entry list, the ownership of driver data and a
 * driver that makes no buffers.
 */
#include "lumora/scene/Mesh.h"
#include "ModelFileFixture.h"
#include "lumora/scene/MeshRecords.h"
#include "support/CapturingLogger.h"
#include "support/ClientMemoryBuffer.h"
#include "support/EngineDoubles.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace lumora;
using namespace lumora::scene;

// A mesh record of interleaved float positions in a database image, one primitive per index range;
// the image is written when the first buffer is built.
struct FakeGeometry {
    // The mesh starts with no primitives, so segment numbers follow the order of the addSegment
    // calls, from 0.
    explicit FakeGeometry(std::vector<std::array<float, 3>> points) : mesh(bdae::positionMesh(points, {})) {}

    // Both ends of the range count: 10 to 65544 is 65,535 vertices. The reference points into the
    // primitives vector, so it holds until the next call, whose push_back may move the elements. A
    // change made through it reaches the record only if it comes before the first record() or
    // build().
    bdae::SPrimitiveSource& addSegment(uint32_t lowest, uint32_t highest, int32_t kind = 0) {
        bdae::SPrimitiveSource primitive;
        primitive.type = kind;
        primitive.lowest = lowest;
        primitive.highest = highest;
        // Three indices whatever the range, so an index buffer is 6 bytes at 16 bits and 12 at 32,
        // the sizes the driver log is checked against.
        primitive.indices = {0, 1, 0};
        mesh.primitives.push_back(primitive);
        return mesh.primitives.back();
    }

    // Later calls return the record of the same loaded file. Edits to the mesh after the first
    // call have no effect, while words patched into the file are seen by the next build.
    collada::SResRecord record() {
        if (!file) {
            bdae::SDatabaseSource source;
            source.geometries = {{"mesh", 0, 0, mesh}};
            file = lumoratest::loadImageInMemory(bdae::databaseImage(source));
        }
        return collada::CColladaDatabase(file).getGeometry(0).ref(collada::dbrecord::kGeometryRecord);
    }

    // Makes a new CMeshBuffer on each call, over the same record and with the settings as they
    // stand at that moment, so a test can change a setting between two builds.
    boost::intrusive_ptr<CMeshBuffer> build(uint32_t segment, uint32_t extraAttributes = 0) {
        return new CMeshBuffer(*driver, record(), segment, vertexSettings, indexSettings, extraAttributes);
    }

    bdae::SMeshSource mesh;
    boost::intrusive_ptr<collada::CResFile> file;
    // The two usages differ so that the log shows which settings reached which buffer: usage=0 for
    // vertices, usage=1 for indices.
    SBufferSettings vertexSettings{video::EBU_STATIC, false, 0};
    SBufferSettings indexSettings{video::EBU_DYNAMIC, true, 6};
    boost::intrusive_ptr<testsupport::RecordingVideoDriver> driver{new testsupport::RecordingVideoDriver()};
};

std::vector<std::array<float, 3>> pointsAlongX(uint32_t count) {
    std::vector<std::array<float, 3>> points(count);
    for (uint32_t i = 0; i < count; ++i)
        points[i] = {static_cast<float>(i), 0, 0};
    return points;
}

TEST(MeshTest, IndexWidthFollowsTheVertexRange) {
    // The ten leading points are in neither range. Both segments end above index 65535, so a width
    // chosen from the highest index would make both 32-bit; chosen from the vertex count, the
    // first stays at 16.
    FakeGeometry geometry(pointsAlongX(10 + 65536));
    geometry.addSegment(10, 10 + 65534); // 65,535 vertices
    geometry.addSegment(10, 10 + 65535); // 65,536 vertices
    auto narrow = geometry.build(0);
    auto wide = geometry.build(1);
    EXPECT_EQ(narrow->getPrimitiveStream().indexType, video::EIT_16BIT);
    EXPECT_EQ(narrow->getPrimitiveStream().endVertex, 65535u);
    EXPECT_EQ(wide->getPrimitiveStream().indexType, video::EIT_32BIT);
    EXPECT_EQ(wide->getPrimitiveStream().endVertex, 65536u);
    EXPECT_EQ(wide->getVertexStreams()->getVertexCount(), 65536u);
    // Three indices of 2 bytes, then three of 4. The second index buffer is call 2, since a vertex
    // buffer is created between them.
    EXPECT_EQ(geometry.driver->calls[0], "createBuffer index usage=1 size=6");
    EXPECT_EQ(geometry.driver->calls[2], "createBuffer index usage=1 size=12");
}

TEST(MeshTest, SecondBufferOfASegmentSharesItsBuffers) {
    FakeGeometry geometry({{0, 0, 0}, {1, 1, 1}});
    geometry.addSegment(0, 1);
    auto first = geometry.build(0);
    // Changed between the builds to show that a shared buffer takes over the settings of the
    // latest build.
    geometry.indexSettings.usage = video::EBU_STREAM;
    auto second = geometry.build(0);
    // Two creations for two builds: the second found both buffers already made. The vertex buffer
    // holds 2 vertices of 12 bytes, 24 in all.
    EXPECT_EQ(geometry.driver->calls, (std::vector<std::string>{"createBuffer index usage=1 size=6",
                                                                "createBuffer vertex usage=0 size=24"}));
    EXPECT_EQ(first->getPrimitiveStream().indexBuffer, second->getPrimitiveStream().indexBuffer);
    auto& index = static_cast<testsupport::ClientMemoryBuffer&>(*second->getPrimitiveStream().indexBuffer);
    // The second build gives the shared buffer its usage, which drops the GPU object the next bind remakes.
    EXPECT_EQ(index.getUsage(), video::EBU_STREAM);
    // The first three calls come from the first build, unbindImpl from the change of usage, and
    // the last three from binding again, which uploads the same 6 bytes a second time.
    EXPECT_EQ(index.calls, (std::vector<std::string>{"bindImpl 6", "allocate 6", "upload 0 6", "unbindImpl",
                                                     "bindImpl 6", "allocate 6", "upload 0 6"}));
    EXPECT_EQ(first->getVertexStreams()->getStream(video::EVA_POSITION)->buffer,
              second->getVertexStreams()->getStream(video::EVA_POSITION)->buffer);
}

TEST(MeshTest, TexCoordSlotsStopAtTheFirstAbsentOne) {
    FakeGeometry geometry({{0, 0, 0}});
    bdae::SPrimitiveSource& segment = geometry.addSegment(0, 0);
    // Slots hold a source number, and source 0 is the position data, reused here for texture
    // coordinates and normals. Slot 1 stays unset, so the set slot 2 after it must not show up in
    // the mask.
    segment.slots[collada::meshrecord::EAS_TEXCOORD0] = 0;
    segment.slots[collada::meshrecord::EAS_TEXCOORD0 + 2] = 0;
    segment.slots[collada::meshrecord::EAS_NORMAL] = 0;
    segment.slots[collada::meshrecord::EAS_TANGENT0 + 1] = 0; // after an absent first tangent
    segment.slots[collada::meshrecord::EAS_COLOR0] = 7;       // no such source
    auto buffer = geometry.build(0, 1u << video::EVA_COLOR1);
    const uint32_t expected = 1u << video::EVA_POSITION | 1u << video::EVA_TEXCOORD0 |
                              1u << video::EVA_NORMAL | 1u << video::EVA_COLOR1;
    EXPECT_EQ(buffer->getVertexStreams()->getAttributeMask(), expected);
    EXPECT_NE(buffer->getVertexStreams()->getStream(video::EVA_TEXCOORD0)->buffer, nullptr);
    // The extra attribute has a record but no data.
    EXPECT_EQ(buffer->getVertexStreams()->getStream(video::EVA_COLOR1)->buffer, nullptr);
}

TEST(MeshTest, PrimitiveKindsAndStreamOffsets) {
    FakeGeometry geometry({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    // The record's kind is not the stream's primitive type: kind 0 becomes 6 and kind 3 becomes 1.
    // Indexed by kind, which is also the segment number because the segments are added in that
    // order.
    const uint16_t expected[] = {6, 4, 3, 1, 2};
    for (int32_t kind = 0; kind < 5; ++kind)
        geometry.addSegment(2, 3, kind);
    for (uint32_t kind = 0; kind < 5; ++kind) {
        auto buffer = geometry.build(kind);
        EXPECT_EQ(buffer->getPrimitiveStream().primitiveType, expected[kind]);
        // Vertex 0 of the buffer is the segment's lowest index: two vertices of 12 bytes in.
        EXPECT_EQ(buffer->getVertexStreams()->getStream(video::EVA_POSITION)->offset, 24u);
        EXPECT_EQ(buffer->getVertexStreams()->getStream(video::EVA_POSITION)->stride, 12u);
    }
}

TEST(MeshTest, BoundingBoxOfTheVertexRanges) {
    FakeGeometry geometry({{0, 0, 0}, {1, 2, 3}, {-1, 5, 0}, {4, -2, 7}});
    geometry.addSegment(0, 1);
    geometry.addSegment(2, 3);
    boost::intrusive_ptr<CMesh> mesh(new CMesh());
    mesh->addMeshBuffer(geometry.build(0), nullptr, nullptr);
    mesh->recalculateBoundingBox();
    // Vertices 2 and 3 lie in the same record but outside segment 0, so they must not widen the
    // box.
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 1, 2, 3));
    mesh->addMeshBuffer(geometry.build(1), nullptr, nullptr);
    mesh->recalculateBoundingBox();
    // The union of both ranges: x runs from -1 (vertex 2) to 4 (vertex 3), y from -2 to 5, z from
    // 0 to 7.
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(-1, -2, 0, 4, 5, 7));
}

TEST(MeshTest, RangesAndDataOutsideTheRecordGiveNoStreams) {
    // A primitive claiming vertices 2 to 9 of a record that has 4.
    FakeGeometry past({{1, 1, 1}, {2, 2, 2}, {3, -3, 3}, {4, 4, -4}});
    past.addSegment(2, 9);
    EXPECT_EQ(past.build(0)->getVertexStreams(), nullptr);
    // A record claiming more vertices than its data holds.
    FakeGeometry shortData({{1, 1, 1}, {2, 2, 2}});
    // Claims 1000 vertices of 12 bytes, 12,000 bytes, over data of 24 bytes. The segment's own
    // range of 0 to 1 would fit, so it is the record's claim that is refused.
    shortData.mesh.vertexCount = 1000;
    shortData.addSegment(0, 1);
    auto buffer = shortData.build(0);
    EXPECT_EQ(buffer->getVertexStreams(), nullptr);
    core::aabbox3df box(1, 1, 1, 2, 2, 2);
    buffer->computeBoundingBox(box);
    EXPECT_EQ(box, core::aabbox3df(1, 1, 1, 2, 2, 2));
    // An index count past the index data.
    FakeGeometry shortIndices({{1, 1, 1}, {2, 2, 2}});
    shortIndices.addSegment(0, 1);
    // Taking the record loads the file. The count is then patched in that loaded file, which the
    // build below uses again.
    auto record = shortIndices.record();
    const collada::SResRecord primitive = collada::SResList::of(record, collada::meshrecord::kPrimitives,
                                                                collada::meshrecord::kPrimitiveSize)[0];
    // An assertion, because with the count unpatched the segment is valid and the next check would
    // say nothing about index counts.
    ASSERT_TRUE(shortIndices.file->storeWord(primitive, collada::meshrecord::kIndexCount, 100000));
    EXPECT_EQ(shortIndices.build(0)->getVertexStreams(), nullptr);
}

// Every vertex of a stream must lie inside the vertex buffer (3 vertices of 12 bytes here, colours
// of unsigned bytes after the position's first two floats): one whose offset or values reach past it
// leaves the buffer without streams, as data outside the file does, with a line.
TEST(MeshTest, AStreamReachingPastTheVertexBufferLeavesNoStreams) {
    constexpr uint16_t kByteType = 1;
    // The last vertex starts at byte 24 of 36. Offset 8 with four bytes ends at 24 + 8 + 4 = 36,
    // just inside; offset 9 or a fifth component ends at 37. Near the end of 32 bits, 0xFFFFFFF0 +
    // 24 + 4 wraps round to 12, which would look like a fit, so the sum must not be taken in 32
    // bits.
    const struct {
        const char* name;
        uint32_t offset;
        uint16_t components;
        uint32_t lowest;
        bool kept;
    } cases[] = {
        {"ending at the buffer's last byte", 8, 4, 0, true},
        {"from the second vertex", 8, 4, 1, true},
        {"one byte past", 9, 4, 0, false},
        {"more components than the vertex holds", 8, 5, 0, false},
        {"a gigabyte in", 1u << 30, 4, 0, false},
        {"near the end of 32 bits", 0xFFFFFFF0u, 4, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGeometry geometry(pointsAlongX(3));
        // Becomes source 1, after the positions at source 0; the colour slot below names it by
        // that number.
        geometry.mesh.sources.push_back({0, c.offset, kByteType, c.components});
        geometry.addSegment(c.lowest, 2).slots[collada::meshrecord::EAS_COLOR0] = 1;
        // Created for each case before its build, so the error count starts at zero and includes
        // what the build logs.
        testsupport::CapturingLogger log;
        auto buffer = geometry.build(0);
        const video::CVertexStreams* streams = buffer->getVertexStreams().get();
        EXPECT_EQ(streams != nullptr, c.kept);
        if (streams) {
            EXPECT_NE(streams->getStream(video::EVA_POSITION)->buffer, nullptr);
            EXPECT_NE(streams->getStream(video::EVA_COLOR0)->buffer, nullptr);
        }
        const size_t errors =
            size_t(std::count_if(log.entries.begin(), log.entries.end(),
                                 [](const auto& entry) { return entry.level == ELL_ERROR; }));
        EXPECT_EQ(errors, c.kept ? 0u : 1u);
        // The count is tested first because back() on an empty list is undefined. The error is
        // expected to be the last entry.
        if (!c.kept && errors == 1) {
            EXPECT_NE(log.entries.back().text.find("the Color0 stream (offset"), std::string::npos)
                << log.entries.back().text;
        }
    }
}

TEST(MeshTest, BoundingBoxWithoutBuffersIsAllZero) {
    boost::intrusive_ptr<CMesh> mesh(new CMesh());
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df());
    mesh->recalculateBoundingBox();
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
}

TEST(MeshTest, QuantizedPositionsAreDecoded) {
    FakeGeometry geometry({{0, 0, 0}, {1, 1, 1}});
    // Three scales, then three offsets, applied in that order: vertex (1, 1, 1) becomes 1 * 2 + 1
    // = 3 in x and 2 in y and z, and the origin becomes (1, 0, 0).
    geometry.mesh.sources[0].decode = {2, 2, 2, 1, 0, 0};
    geometry.addSegment(0, 1);
    auto buffer = geometry.build(0);
    EXPECT_TRUE(buffer->getVertexStreams()->isDecoded(video::EVA_POSITION));
    core::aabbox3df box;
    buffer->computeBoundingBox(box);
    EXPECT_EQ(box, core::aabbox3df(1, 0, 0, 3, 2, 2));
}

TEST(MeshTest, MeshEntriesAndMaterials) {
    FakeGeometry geometry({{0, 0, 0}, {1, 1, 1}});
    geometry.addSegment(0, 1);
    boost::intrusive_ptr<video::CMaterial> stone = testsupport::makeNamedMaterial("stone");
    boost::intrusive_ptr<video::CMaterial> wood = testsupport::makeNamedMaterial("wood");
    const boost::intrusive_ptr<video::CMaterialVertexAttributeMap> map = testsupport::makeAttributeMap();
    boost::intrusive_ptr<CMesh> mesh(new CMesh());
    // An entry without a buffer is dropped together with its material, so the count stays 0 and
    // the next buffer gets index 0.
    mesh->addMeshBuffer(nullptr, stone, map);
    EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
    auto buffer = geometry.build(0);
    mesh->addMeshBuffer(buffer, stone, map);
    EXPECT_EQ(mesh->getMeshBuffer(0), buffer);
    EXPECT_EQ(mesh->getMeshBuffer(1), nullptr);
    EXPECT_EQ(mesh->getMaterial(1), nullptr);
    // Index 1 is past the single entry: the call changes nothing, and the getters above answer
    // null for it.
    mesh->setMaterial(1, wood, nullptr);
    EXPECT_EQ(mesh->getMaterial(0), stone);

    // The copy shares the mesh buffers but has its own material entries, so a new material in the
    // copy leaves the first mesh as it was.
    boost::intrusive_ptr<IMesh> copy = mesh->clone();
    EXPECT_EQ(copy->getMeshBuffer(0), buffer);
    EXPECT_EQ(copy->getMaterialVertexAttributeMap(0), map);
    copy->setMaterial(0, wood, nullptr);
    EXPECT_EQ(mesh->getMaterial(0), stone);
    EXPECT_EQ(copy->getMaterial(0), wood);
    // setMaterial replaces the material and its attribute map together; passing null clears the
    // map that was cloned.
    EXPECT_EQ(copy->getMaterialVertexAttributeMap(0), nullptr);
    EXPECT_EQ(stone->getReferenceCount(), 2); // the test and the first mesh
}

// Counts through references into the test, so the counters must outlive the buffer that owns the
// data.
struct CountingDriverData : video::IDriverData {
    CountingDriverData(int& deleted, int& told) : deleted(deleted), told(told) {}
    ~CountingDriverData() override { ++deleted; }
    void onBufferDeleted() override { ++told; }
    int& deleted;
    int& told;
};

TEST(MeshTest, OwnedDriverDataIsReplacedAndDeleted) {
    int deleted = 0;
    int told = 0;
    {
        // The block holds the sole reference, so its end destroys the buffer. Replacing deletes
        // the first data at once. Of the two objects just one is told that the buffer went, though
        // both end up deleted.
        boost::intrusive_ptr<CMeshBuffer> buffer(
            new CMeshBuffer(video::CVertexStreams::create(0), video::CPrimitiveStream()));
        buffer->replaceDriverData(new CountingDriverData(deleted, told));
        buffer->replaceDriverData(new CountingDriverData(deleted, told));
        EXPECT_EQ(deleted, 1);
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(deleted, 2);
}

TEST(MeshTest, NullDriverMakesNoBuffersAndNothingBreaks) {
    FakeGeometry geometry({{0, 0, 0}});
    geometry.addSegment(0, 0);
    // Built by hand, because build() passes the recording driver, which does create buffers.
    boost::intrusive_ptr<video::IVideoDriver> driver(new video::CNullDriver(nullptr, {320, 480}));
    boost::intrusive_ptr<CMeshBuffer> buffer(
        new CMeshBuffer(*driver, geometry.record(), 0, geometry.vertexSettings, geometry.indexSettings, 0));
    EXPECT_EQ(buffer->getPrimitiveStream().indexBuffer, nullptr);
    core::aabbox3df box(1, 1, 1, 2, 2, 2);
    buffer->computeBoundingBox(box);
    EXPECT_EQ(box, core::aabbox3df(1, 1, 1, 2, 2, 2)); // nothing to map: left as it was
}

} // namespace
