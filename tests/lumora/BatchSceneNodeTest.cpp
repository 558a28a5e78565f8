#include "lumora/scene/BatchSceneNode.h"

#include "SceneTestNodes.h"
#include "support/ClientMemoryBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::scene;

constexpr uint32_t kQuads = 4;
constexpr uint32_t kVerticesPerQuad = 4;
constexpr uint32_t kIndicesPerQuad = 6;

// One opaque group of four quads, each quad one segment.
class BatchSceneNodeTest : public ::testing::Test {
protected:
    BatchSceneNodeTest() { makeNode(0x8000); }

    void makeNode(uint32_t capacity) {
        if (node) node->remove();
        mesh = new CBatchMesh();
        video::IVideoDriver& driver = *scene.driver;
        streams = video::CVertexStreams::create(1u << video::EVA_POSITION);
        const uint32_t vertexBytes = kQuads * kVerticesPerQuad * 12;
        vertexBuffer = driver.createBuffer(video::EBT_VERTEX, video::EBU_NONE, vertexBytes, nullptr, false);
        vertexBuffer->resetClientData(vertexBytes, new uint8_t[vertexBytes](), true, false);
        streams->setStreams(vertexBuffer, 1u << video::EVA_POSITION, false, false);
        streams->setVertexCount(kQuads * kVerticesPerQuad);
        video::CPrimitiveStream primitives;
        const uint32_t indexBytes = kQuads * kIndicesPerQuad * 2;
        primitives.indexBuffer =
            driver.createBuffer(video::EBT_INDEX, video::EBU_NONE, indexBytes, nullptr, false);
        primitives.indexBuffer->resetClientData(indexBytes, new uint8_t[indexBytes], true, false);
        std::vector<uint16_t> indices;
        for (uint16_t q = 0; q < kQuads; ++q)
            for (uint16_t corner : {0, 1, 2, 0, 2, 3})
                indices.push_back(uint16_t(q * kVerticesPerQuad + corner));
        std::memcpy(primitives.indexBuffer->getClientData(), indices.data(), indexBytes);
        primitives.indexType = video::EIT_16BIT;
        primitives.indexCount = uint32_t(indices.size());
        primitives.endVertex = kQuads * kVerticesPerQuad;

        SCompiledBatchGroup group;
        group.meshBuffer = new CMeshBuffer(streams, primitives);
        for (uint32_t q = 0; q < kQuads; ++q) {
            SBatchSegment segment;
            segment.firstIndex = q * kIndicesPerQuad;
            segment.endIndex = segment.firstIndex + kIndicesPerQuad;
            segment.firstVertex = q * kVerticesPerQuad;
            segment.endVertex = segment.firstVertex + kVerticesPerQuad;
            segment.boundingBox = core::aabbox3df(float(q), 0, 0, float(q) + 1, 1, 0);
            group.segments.push_back({q, segment});
        }
        std::vector<SCompiledBatchGroup> groups;
        groups.push_back(group);
        mesh->build(std::move(groups), kQuads);
        node = new CBatchSceneNode(0, scene.driver, mesh, video::EBU_DYNAMIC, capacity);
        node->sizeGroupRecords();
        scene.root()->addChild(node);
    }

    // Registers and draws one frame with the given segments shown; answers the indices drawn.
    std::vector<uint16_t> frame(std::initializer_list<uint32_t> shown) {
        for (uint32_t q = 0; q < kQuads; ++q)
            mesh->setSegmentVisible(q, std::find(shown.begin(), shown.end(), q) != shown.end());
        scene.driver->calls.clear();
        scene.registerer.entries.clear();
        node->registerPart(0);
        // The scene manager draws what registered.
        for (const auto& entry : scene.registerer.entries)
            node->render(uint32_t(reinterpret_cast<uintptr_t>(entry.renderData)));
        draws = 0;
        for (const std::string& call : scene.driver->calls)
            draws += call.rfind("draw type=", 0) == 0 ? 1 : 0;
        if (draws == 0) return {};
        const video::CPrimitiveStream& drawn = scene.driver->lastPrimitives;
        auto* buffer = static_cast<testsupport::ClientMemoryBuffer*>(drawn.indexBuffer.get());
        std::vector<uint8_t> bytes = buffer->bytes();
        if (bytes.empty()) bytes = buffer->gpuBytes;
        std::vector<uint16_t> indices(drawn.indexCount);
        if (bytes.size() >= drawn.indexOffset + indices.size() * 2)
            std::memcpy(indices.data(), bytes.data() + drawn.indexOffset, indices.size() * 2);
        return indices;
    }

    static std::vector<uint16_t> quads(std::initializer_list<uint16_t> which) {
        std::vector<uint16_t> indices;
        for (uint16_t q : which)
            for (uint16_t corner : {0, 1, 2, 0, 2, 3})
                indices.push_back(uint16_t(q * kVerticesPerQuad + corner));
        return indices;
    }

    scenetest::TestScene scene;
    boost::intrusive_ptr<video::CVertexStreams> streams;
    boost::intrusive_ptr<video::IBuffer> vertexBuffer;
    boost::intrusive_ptr<CBatchMesh> mesh;
    boost::intrusive_ptr<CBatchSceneNode> node;
    int draws = 0;
};

TEST_F(BatchSceneNodeTest, OneDrawForTheWholeGroupRegisteredOnce) {
    EXPECT_EQ(quads({0, 1, 2, 3}), frame({0, 1, 2, 3}));
    EXPECT_EQ(1, draws);
    EXPECT_EQ(1u, scene.registerer.entries.size()) << "one entry per frame for all opaque groups";
}

TEST_F(BatchSceneNodeTest, HidingASegmentDropsOnlyItsIndicesAndShowingRestoresThem) {
    frame({0, 1, 2, 3});
    const std::vector<uint8_t> vertices(static_cast<uint8_t*>(vertexBuffer->getClientData()),
                                        static_cast<uint8_t*>(vertexBuffer->getClientData()) +
                                            vertexBuffer->getSize());
    EXPECT_EQ(quads({0, 2, 3}), frame({0, 2, 3}));
    EXPECT_EQ(streams, scene.driver->lastStreams) << "the group's vertices are drawn as they were";
    EXPECT_EQ(0, std::memcmp(vertices.data(), vertexBuffer->getClientData(), vertices.size()));
    EXPECT_EQ(quads({0, 1, 2, 3}), frame({0, 1, 2, 3}));
    EXPECT_TRUE(frame({}).empty());
    EXPECT_EQ(0, draws);
}

TEST_F(BatchSceneNodeTest, AnUnchangedVisibleSetRebuildsNothing) {
    frame({0, 2});
    const uint32_t merges = node->getMergeCount();
    EXPECT_EQ(quads({0, 2}), frame({0, 2}));
    EXPECT_EQ(quads({0, 2}), frame({0, 2}));
    EXPECT_EQ(merges, node->getMergeCount());
}

TEST_F(BatchSceneNodeTest, EqualCountsAndFoldedIndicesStillRebuildForAnotherSet) {
    // 1 ^ 2 == 0 ^ 3 and both sets hold two segments of the same size.
    EXPECT_EQ(quads({1, 2}), frame({1, 2}));
    EXPECT_EQ(quads({0, 3}), frame({0, 3}));
}

TEST_F(BatchSceneNodeTest, ASetLargerThanTheBufferGrowsIt) {
    makeNode(16);
    EXPECT_EQ(quads({0, 1, 2, 3}), frame({0, 1, 2, 3}));
    EXPECT_LE(uint32_t(kQuads * kIndicesPerQuad * 2), scene.driver->lastPrimitives.indexBuffer->getSize());
}

} // namespace
