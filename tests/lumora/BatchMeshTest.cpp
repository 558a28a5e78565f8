/*
 * Checks how a batch mesh orders its segments, rewrites vertices and indices, links updatable
 * source buffers and caches its bounding box, and how the pool behind such boxes hands out and
 * reuses blocks. The fixture prepares one position stream and a quad index list; its build helper
 * cuts them into segments and passes them to the mesh. Most layout checks then read the mesh's own
 * buffers back and compare the x values found with those computed from the quad number. Sources
 * have to outlive the mesh, which touches them again when it is destroyed.
 */
#include "lumora/scene/BatchMesh.h"

#include "EngineEnvironment.h"
#include "support/BatchDoubles.h"

#include "lumora/video/BatchMeshLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::scene;

constexpr uint32_t kQuads = 4;
constexpr uint32_t kQuadVertices = 4;
constexpr uint32_t kQuadIndices = 6;

TEST(BatchBoxPoolTest, ReleasedBoxesReturnLowestAddressFirst) {
    CBatchBoxPool pool;
    std::array<core::aabbox3df*, 3> boxes = {pool.allocate(), pool.allocate(), pool.allocate()};
    EXPECT_LT(boxes[0], boxes[1]);
    EXPECT_LT(boxes[1], boxes[2]);
    EXPECT_TRUE(boxes[1]->isEmpty());
    *boxes[1] = core::aabbox3df(0, 0, 0, 1, 1, 1);
    pool.release(boxes[2]);
    pool.release(boxes[1]);
    core::aabbox3df* again = pool.allocate();
    EXPECT_EQ(boxes[1], again) << "the lower of the two freed blocks";
    // The block held a unit box when it was released, so finding it empty shows that its contents
    // were reset in between.
    EXPECT_TRUE(again->isEmpty()) << "handed out empty";
    EXPECT_EQ(boxes[2], pool.allocate());
    const size_t capacity = pool.getCapacity();
    std::vector<core::aabbox3df*> more;
    // All three blocks in boxes are held again here, so capacity + 1 further requests cannot fit
    // without growth.
    for (size_t i = 0; i <= capacity; ++i)
        more.push_back(pool.allocate());
    EXPECT_GT(pool.getCapacity(), capacity) << "a full pool grows";
    // No expectation follows: releasing null passes by simply returning.
    pool.release(nullptr);
}

// Deletes count how often an attachment went.
struct CountedData : video::IDriverData {
    explicit CountedData(int& deletes) : deletes_(deletes) {}
    ~CountedData() override { ++deletes_; }
    void onBufferDeleted() override {}
    // Refers to the test's own counter, which therefore has to outlive the attachment.
    int& deletes_;
};

// One group of four quads; quad q's vertices sit at x = 10 q + corner, each quad one segment.
class BatchMeshTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        driver = new testsupport::BatchRecordingDriver();
        streams = video::CVertexStreams::create(1u << video::EVA_POSITION);
        // Twelve bytes are three floats per vertex, 192 bytes for the sixteen vertices.
        const uint32_t vertexBytes = kQuads * kQuadVertices * 12;
        boost::intrusive_ptr<video::IBuffer> vertices =
            driver->createBuffer(video::EBT_VERTEX, video::EBU_NONE, vertexBytes, nullptr, false);
        // The parentheses zero the array, so y and z stay 0 and only x tells vertices apart.
        auto* positions = new float[kQuads * kQuadVertices * 3]();
        // Integer division picks the quad and the remainder its corner: vertex 6 is corner 2 of
        // quad 1 and gets x = 12.
        for (uint32_t v = 0; v < kQuads * kQuadVertices; ++v)
            positions[v * 3] = float(v / kQuadVertices * 10 + v % kQuadVertices);
        vertices->resetClientData(vertexBytes, reinterpret_cast<uint8_t*>(positions), false, false);
        // The fixture owns the array and frees it on its own destruction, after TearDown has
        // dropped the mesh.
        ownedPositions.reset(positions);
        streams->setStreams(vertices, 1u << video::EVA_POSITION, false, false);
        streams->setVertexCount(kQuads * kQuadVertices);
        primitives = testsupport::makeQuadListPrimitives(*driver, kQuads);
    }
    void TearDown() override {
        // The mesh goes first because its destruction clears the links it left on the source
        // buffers; the base class is torn down last, in reverse of SetUp.
        mesh = nullptr;
        sourceBuffers.clear();
        driver = nullptr;
        EngineTest::TearDown();
    }

    // The quads whose number is in updatable get a source buffer (and the box given).
    void build(std::vector<uint32_t> updatable, bool withDriver,
               const core::aabbox3df& updatableBox = core::aabbox3df(100, 0, 0, 101, 1, 1)) {
        SCompiledBatchGroup group;
        group.meshBuffer = new CMeshBuffer(streams, primitives);
        for (uint32_t q = 0; q < kQuads; ++q) {
            SCompiledBatchSegment compiled;
            // The index is the number getSegment looks up; it stays the same when the segment
            // changes its place in the group.
            compiled.index = q;
            // Ends are exclusive: quad 2 covers indices 12 to 17 and vertices 8 to 11.
            compiled.segment.firstIndex = q * kQuadIndices;
            compiled.segment.endIndex = compiled.segment.firstIndex + kQuadIndices;
            compiled.segment.firstVertex = q * kQuadVertices;
            compiled.segment.endVertex = compiled.segment.firstVertex + kQuadVertices;
            // A source buffer is what makes a segment updatable. Segments without one are static
            // and get no box here, so the expected static box follows from their vertex positions.
            if (std::find(updatable.begin(), updatable.end(), q) != updatable.end()) {
                // The fixture's reference keeps the source alive until TearDown, as the segment is
                // handed only a plain pointer.
                sourceBuffers.push_back(new CMeshBuffer(streams, primitives));
                compiled.segment.sourceMeshBuffer = sourceBuffers.back().get();
                compiled.box = updatableBox;
            }
            group.segments.push_back(compiled);
        }
        mesh = new CBatchMesh();
        std::vector<SCompiledBatchGroup> groups;
        groups.push_back(group);
        mesh->build(std::move(groups), kQuads, withDriver ? driver.get() : nullptr);
    }

    // The x of the first corner of each triangle the segment's indices address in its group.
    std::vector<float> trianglesOf(uint32_t segment) {
        const SBatchSegment& found = *mesh->getSegment(segment);
        const CMeshBuffer& buffer = *mesh->getSegmentMeshBuffer(segment);
        video::IBuffer& indexBuffer = *buffer.getPrimitiveStream().indexBuffer;
        const auto* indices =
            static_cast<const uint16_t*>(indexBuffer.map(video::EBMA_READ, 0, indexBuffer.getSize(), 0));
        const video::SVertexStream& position = *buffer.getVertexStreams()->getStream(video::EVA_POSITION);
        const auto* bytes = static_cast<const uint8_t*>(
            position.buffer->map(video::EBMA_READ, 0, position.buffer->getSize(), 0));
        std::vector<float> corners;
        // Each index contributes one x, so a quad yields six values: 20, 21, 22, 20, 22, 23 for
        // quad 2.
        for (uint32_t i = found.firstIndex; i < found.endIndex; ++i) {
            // Indices count from the start of the stream, not of the segment, so they must change
            // along with the vertices when a segment moves.
            EXPECT_GE(indices[i], found.firstVertex);
            EXPECT_LT(indices[i], found.endVertex);
            float x = 0;
            // Copying the bytes avoids reading a float through a byte pointer whose alignment
            // depends on offset and stride.
            std::memcpy(&x, bytes + position.offset + indices[i] * position.stride, sizeof(x));
            corners.push_back(x);
        }
        position.buffer->unmap();
        indexBuffer.unmap();
        return corners;
    }

    // Gives the answer expected from trianglesOf: two triangles sharing the diagonal from corner 0
    // to corner 2.
    static std::vector<float> quad(uint32_t q) {
        std::vector<float> corners;
        for (uint32_t corner : {0, 1, 2, 0, 2, 3})
            corners.push_back(float(q * 10 + corner));
        return corners;
    }

    boost::intrusive_ptr<testsupport::BatchRecordingDriver> driver;
    boost::intrusive_ptr<video::CVertexStreams> streams;
    std::unique_ptr<float[]> ownedPositions;
    video::CPrimitiveStream primitives;
    std::vector<boost::intrusive_ptr<CMeshBuffer>> sourceBuffers;
    boost::intrusive_ptr<CBatchMesh> mesh;
};

// Updatable quads 0 and 2 move behind the static 1 and 3 into new buffers; every segment's indices
// still address its own triangles.
TEST_F(BatchMeshTest, StaticSegmentsComeFirstAndIndicesFollowTheirVertices) {
    build({0, 2}, true);
    const SBatchGroup& group = mesh->getGroup(0);
    EXPECT_EQ(2u, group.staticSegmentCount);
    EXPECT_EQ(nullptr, group.segments[0].sourceMeshBuffer);
    EXPECT_EQ(nullptr, group.segments[1].sourceMeshBuffer);
    EXPECT_NE(nullptr, group.segments[2].sourceMeshBuffer);
    EXPECT_NE(streams, group.meshBuffer->getVertexStreams()) << "new streams";
    EXPECT_EQ(0u, mesh->getSegment(1)->firstVertex) << "the first static quad leads";
    // Quads 1 and 3 take the first eight vertices, so quad 0 starts at 8.
    EXPECT_EQ(8u, mesh->getSegment(0)->firstVertex);
    EXPECT_EQ(group.segments.data(), mesh->getGroupSegmentsBegin(0));
    EXPECT_EQ(group.segments.data() + 4, mesh->getGroupSegmentsEnd(0));
    for (uint32_t q = 0; q < kQuads; ++q) {
        EXPECT_EQ(quad(q), trianglesOf(q)) << "quad " << q;
        // Maps each segment number to its new place: 0 to 2, 1 to 0, 2 to 3 and 3 to 1.
        EXPECT_EQ(mesh->getSegment(q), mesh->getGroupSegment(0, q < 2 ? (q == 0 ? 2 : 0) : (q == 2 ? 3 : 1)));
    }
}

TEST_F(BatchMeshTest, WithoutADriverOnlyTheRecordsMove) {
    build({0}, false);
    EXPECT_EQ(streams, mesh->getGroup(0).meshBuffer->getVertexStreams());
    EXPECT_EQ(nullptr, mesh->getGroup(0).segments[0].sourceMeshBuffer) << "static first";
    EXPECT_NE(nullptr, mesh->getGroup(0).segments[3].sourceMeshBuffer);
    // The buffers stay as they were, so each record must have kept its original ranges while
    // changing place.
    for (uint32_t q = 0; q < kQuads; ++q)
        EXPECT_EQ(quad(q), trianglesOf(q)) << "quad " << q;
}

// Each source gets a link naming the mesh and its segment in place of what it held; the mesh takes
// the links back when it goes.
TEST_F(BatchMeshTest, UpdatableSourcesAreLinkedToTheirSegments) {
    int deletes = 0;
    boost::intrusive_ptr<CMeshBuffer> held = new CMeshBuffer(streams, primitives);
    held->replaceDriverData(new CountedData(deletes));
    SCompiledBatchGroup group;
    group.meshBuffer = new CMeshBuffer(streams, primitives);
    SCompiledBatchSegment compiled;
    compiled.index = 0;
    compiled.segment.endIndex = kQuadIndices;
    compiled.segment.endVertex = kQuadVertices;
    compiled.segment.sourceMeshBuffer = held.get();
    group.segments.push_back(compiled);
    mesh = new CBatchMesh();
    std::vector<SCompiledBatchGroup> groups{group};
    mesh->build(std::move(groups), 1, driver.get());
    EXPECT_EQ(1, deletes) << "the earlier attachment is destroyed";
    const auto* link = dynamic_cast<const CBatchMeshLink*>(held->getDriverData());
    // Stops the test here if the attachment is of another type, since the next lines dereference
    // the link.
    ASSERT_NE(nullptr, link);
    EXPECT_EQ(mesh.get(), link->getMesh());
    EXPECT_EQ(0u, link->getSegment());
    // The test's own reference in held keeps the source buffer alive past the mesh, so its driver
    // data can still be read.
    mesh = nullptr;
    EXPECT_EQ(nullptr, held->getDriverData()) << "no link to a mesh that went";
}

// The whole box adds the updatable segments to the static box: once, or once a frame with the flag.
TEST_F(BatchMeshTest, TheWholeBoxIsRecomputedAtMostOncePerFrameWithTheFlag) {
    build({3}, true);
    // The static quads span x from 0 to 23 and quad 3 brings the default box from 100 to 101,
    // which together give 0 to 101.
    EXPECT_EQ(core::aabbox3df(0, 0, 0, 101, 1, 1), mesh->getBoundingBox(1));
    EXPECT_EQ(core::aabbox3df(0, 0, 0, 23, 0, 0), mesh->getStaticBoundingBox()) << "quads 0 to 2";
    EXPECT_EQ(1u, mesh->getBoundingBoxUpdateCount());
    *mesh->getSegment(3)->boundingBox = core::aabbox3df(-5, 0, 0, 0, 1, 1);
    mesh->getBoundingBox(2);
    EXPECT_EQ(1u, mesh->getBoundingBoxUpdateCount()) << "without the flag a new frame changes nothing";
    EXPECT_EQ(101.0f, mesh->getBoundingBox(2).MaxEdge.X);

    mesh->setPerFrameBoundingBox(true);
    // The moved box of quad 3 now joins the static one: -5 to 0 and 0 to 23 give -5 to 23.
    EXPECT_EQ(core::aabbox3df(-5, 0, 0, 23, 1, 1), mesh->getBoundingBox(3));
    mesh->getBoundingBox(3);
    EXPECT_EQ(2u, mesh->getBoundingBoxUpdateCount()) << "once in frame 3";
    mesh->getBoundingBox(4);
    EXPECT_EQ(3u, mesh->getBoundingBoxUpdateCount());

    const core::aabbox3df set(1, 2, 3, 4, 5, 6);
    mesh->setBoundingBox(set, 5);
    EXPECT_EQ(set, mesh->getBoundingBox(5)) << "a set box counts as this frame's";
    EXPECT_EQ(core::aabbox3df(-5, 0, 0, 23, 1, 1), mesh->getBoundingBox(6));

    mesh->setPerFrameBoundingBox(false);
    mesh->setStaticBoundingBoxDirty();
    mesh->getBoundingBox(6);
    // The count was 3 after frame 4; the box set for frame 5 added nothing and frame 6 made it 4.
    // The fifth comes from the dirty static box alone, as the flag is off and frame 6 was already
    // computed.
    EXPECT_EQ(5u, mesh->getBoundingBoxUpdateCount()) << "a dirty static box recomputes the whole";
}

} // namespace
