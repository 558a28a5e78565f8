#include "lumora/scene/BatchSceneNode.h"

#include "EngineEnvironment.h"
#include "SceneTestNodes.h"
#include "lumora/scene/CameraSceneNode.h"
#include "support/BatchDoubles.h"
#include "support/ClientMemoryBuffer.h"
#include "support/MaterialFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::scene;

constexpr uint32_t kQuads = 4;
constexpr uint32_t kVerticesPerQuad = 4;
constexpr uint32_t kIndicesPerQuad = 6;

// Segment boxes ahead of the camera (at the origin, looking along +Z) and behind it.
core::aabbox3df aheadBox(uint32_t quad) {
    return core::aabbox3df(float(quad), 0, 99, float(quad) + 1, 1, 101);
}
const core::aabbox3df kBehind(-1, -1, -101, 1, 1, -99);

// One group of four quads, each quad one segment; opaque unless given a blended material.
class BatchSceneNodeTest : public ::testing::Test {
protected:
    BatchSceneNodeTest() {
        scene.manager->setActiveCamera(camera);
        camera->updateView();
        makeNode(0x8000);
    }

    void makeNode(uint32_t capacity, const boost::intrusive_ptr<video::CMaterial>& material = nullptr) {
        if (node) node->remove();
        mesh = new CBatchMesh();
        video::IVideoDriver& driver = *scene.driver;
        streams = video::CVertexStreams::create(1u << video::EVA_POSITION);
        const uint32_t vertexBytes = kQuads * kVerticesPerQuad * 12;
        vertexBuffer = driver.createBuffer(video::EBT_VERTEX, video::EBU_NONE, vertexBytes, nullptr, false);
        vertexBuffer->resetClientData(vertexBytes, new uint8_t[vertexBytes](), true, false);
        streams->setStreams(vertexBuffer, 1u << video::EVA_POSITION, false, false);
        streams->setVertexCount(kQuads * kVerticesPerQuad);
        const video::CPrimitiveStream primitives = testsupport::makeQuadListPrimitives(driver, kQuads);

        SCompiledBatchGroup group;
        group.material = material;
        group.meshBuffer = new CMeshBuffer(streams, primitives);
        for (uint32_t q = 0; q < kQuads; ++q) {
            SCompiledBatchSegment compiled;
            compiled.index = q;
            compiled.segment.firstIndex = q * kIndicesPerQuad;
            compiled.segment.endIndex = compiled.segment.firstIndex + kIndicesPerQuad;
            compiled.segment.firstVertex = q * kVerticesPerQuad;
            compiled.segment.endVertex = compiled.segment.firstVertex + kVerticesPerQuad;
            compiled.box = aheadBox(q);
            group.segments.push_back(compiled);
        }
        std::vector<SCompiledBatchGroup> groups;
        groups.push_back(group);
        mesh->build(std::move(groups), kQuads);
        node = new CBatchSceneNode(0, scene.driver, mesh, video::EBU_DYNAMIC, capacity, merged, false);
        node->sizeGroupRecords();
        scene.root()->addChild(node);
    }

    // Registers and draws one frame with the given segments shown; answers the indices drawn.
    std::vector<uint16_t> frame(std::initializer_list<uint32_t> shown) {
        for (uint32_t q = 0; q < kQuads; ++q)
            mesh->setSegmentVisible(q, std::find(shown.begin(), shown.end(), q) != shown.end());
        nextFrame();
        node->registerPartThroughDelegate(0);
        return drawRegistered();
    }

    void nextFrame() {
        scene.manager->animate(1, true);
        scene.driver->calls.clear();
        scene.registerer.entries.clear();
    }

    // The scene manager draws what registered; answers the indices of the last draw.
    std::vector<uint16_t> drawRegistered() {
        for (const auto& entry : scene.registerer.entries)
            node->render(uint32_t(reinterpret_cast<uintptr_t>(entry.renderData)));
        return lastDrawnIndices();
    }

    std::vector<uint16_t> lastDrawnIndices() {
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
        return testsupport::quadListIndices(which);
    }

    scenetest::TestScene scene{new CSceneGraphCuller()};
    boost::intrusive_ptr<CCameraSceneNode> camera{new CCameraSceneNode(0, {0, 0, 0}, {0, 0, 100}, false)};
    boost::intrusive_ptr<video::CVertexStreams> streams;
    boost::intrusive_ptr<video::IBuffer> vertexBuffer;
    boost::intrusive_ptr<CBatchMesh> mesh;
    boost::intrusive_ptr<CBatchSceneNode> node;
    bool merged = true;
    int draws = 0;
};

// Merged registration: one entry a frame, in the automatic pass with render data -1 (every opaque
// group) and the node's own layer, however many segments registered.
TEST_F(BatchSceneNodeTest, OneDrawForTheWholeGroupRegisteredOnce) {
    EXPECT_EQ(quads({0, 1, 2, 3}), frame({0, 1, 2, 3}));
    EXPECT_EQ(1, draws);
    ASSERT_EQ(1u, scene.registerer.entries.size()) << "one entry per frame for all opaque groups";
    const testsupport::RecordingRegisterer::Entry& entry = scene.registerer.entries[0];
    EXPECT_EQ(node.get(), entry.node);
    EXPECT_EQ(uint32_t(ERP_AUTOMATIC), entry.pass);
    EXPECT_EQ(INodeRegisterer::kNodeLayer, entry.layer);
    EXPECT_EQ(CBatchSceneNode::kAllOpaqueGroups, uint32_t(reinterpret_cast<uintptr_t>(entry.renderData)));
}

// Each group registers itself once a frame with its render data, in the solid pass, with the layer of
// its first registered segment.
TEST_F(BatchSceneNodeTest, WithoutMergedRegistrationEachGroupRegistersOnce) {
    merged = false;
    makeNode(0x8000);
    mesh->getSegment(1)->renderingLayer = 5;
    EXPECT_EQ(quads({1, 2, 3}), frame({1, 2, 3}));
    EXPECT_EQ(1, draws);
    ASSERT_EQ(1u, scene.registerer.entries.size());
    EXPECT_EQ(nullptr, scene.registerer.entries[0].renderData) << "group 0";
    EXPECT_EQ(uint32_t(ERP_SOLID), scene.registerer.entries[0].pass);
    EXPECT_EQ(5, scene.registerer.entries[0].layer);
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

TEST_F(BatchSceneNodeTest, EachShownSegmentIsCulledOnItsOwn) {
    *mesh->getSegment(1)->boundingBox = kBehind;
    *mesh->getSegment(3)->boundingBox = kBehind;
    core::aabbox3df all = aheadBox(0);
    all.addInternalBox(kBehind);
    mesh->setBoundingBox(all);
    mesh->setSegmentVisible(2, false);
    nextFrame();
    scene.manager->getCuller()->cull(scene.manager.get(), node);
    EXPECT_EQ(quads({0}), drawRegistered());
    EXPECT_EQ(1, draws);
    EXPECT_EQ(2u, scene.manager->getCuller()->getCulledCount()) << "segments 1 and 3";
}

// What registered in an earlier frame that drew nothing is not drawn in a later one.
TEST_F(BatchSceneNodeTest, RegistrationsBelongToTheirFrame) {
    nextFrame();
    node->registerPartThroughDelegate(0);
    EXPECT_EQ(quads({2}), frame({2}));
}

// Neighbours of one group in the sorted transparent list are drawn in one call, farthest first.
TEST_F(BatchSceneNodeTest, TransparentNeighboursOfOneGroupDrawTogether) {
    video::detail::renderpass::SRenderState blended;
    blended.set(video::detail::renderpass::BlendEnable, 1);
    const boost::intrusive_ptr<video::CMaterialRenderer> renderer = testsupport::RendererBuilder()
                                                                        .technique("Blended")
                                                                        .pass(nullptr, blended)
                                                                        .build(scene.driver.get(), "glass");
    makeNode(0x8000, video::CMaterial::allocate(renderer, "glass", 0));
    ASSERT_EQ(0u, mesh->getOpaqueGroupCount());
    scene.manager->setRegisterer(nullptr);
    mesh->setSegmentVisible(2, false);
    nextFrame();
    scene.manager->registerSubtree(node.get());
    scene.manager->drawRenderLists(scene.driver.get(), true);
    EXPECT_EQ(quads({3, 1, 0}), lastDrawnIndices());
    EXPECT_EQ(1, draws);
}

constexpr char kSetMaterial[] = "setMaterial ";

// A segment one unit wide on x and y, from `nearZ` to `nearZ` + `depth` along the camera's view (+Z).
core::aabbox3df boxAt(float nearZ, float depth) {
    return core::aabbox3df(0, 0, nearZ, 1, 1, nearZ + depth);
}

// One opaque group of quad segments, each segment at its distance ahead of the camera.
struct GroupLayout {
    const char* material;
    std::vector<float> segmentsAt;
    int16_t layer = 0;
    float depth = 1;
};

// A batch of opaque groups made in the order given (the order the compiler left them in), each with
// its own material, drawn by a batch node in front of a camera at the origin looking along +Z.
class BatchGroupOrderTest : public lumoratest::EngineTest {
protected:
    BatchGroupOrderTest() {
        scene.manager->setActiveCamera(camera);
        camera->updateView();
    }

    void makeNode(const std::vector<GroupLayout>& layouts, bool merged = true) {
        mesh = new CBatchMesh();
        video::IVideoDriver& driver = *scene.driver;
        std::vector<SCompiledBatchGroup> groups;
        uint32_t segmentIndex = 0;
        for (const GroupLayout& layout : layouts) {
            const uint16_t quads = uint16_t(layout.segmentsAt.size());
            SCompiledBatchGroup group;
            group.material = video::CMaterial::allocate(renderer, layout.material, uint8_t(groups.size()));
            group.meshBuffer = new CMeshBuffer(testsupport::makeLitStreams(driver, quads * kVerticesPerQuad),
                                               testsupport::makeQuadListPrimitives(driver, quads));
            for (uint32_t q = 0; q < quads; ++q) {
                SCompiledBatchSegment compiled;
                compiled.index = segmentIndex++;
                compiled.segment.firstIndex = q * kIndicesPerQuad;
                compiled.segment.endIndex = compiled.segment.firstIndex + kIndicesPerQuad;
                compiled.segment.firstVertex = q * kVerticesPerQuad;
                compiled.segment.endVertex = compiled.segment.firstVertex + kVerticesPerQuad;
                compiled.segment.renderingLayer = layout.layer;
                compiled.box = boxAt(layout.segmentsAt[q], layout.depth);
                group.segments.push_back(compiled);
            }
            groups.push_back(group);
        }
        mesh->build(std::move(groups), segmentIndex);
        node = new CBatchSceneNode(0, scene.driver, mesh, video::EBU_DYNAMIC, 0x8000, merged, false);
        node->sizeGroupRecords();
        scene.root()->addChild(node);
    }

    // Registers every shown segment, draws what registered and answers the materials in the order the
    // groups were drawn.
    std::vector<std::string> drawFrame() {
        scene.manager->animate(1, true);
        scene.manager->registerActiveCamera();
        scene.driver->calls.clear();
        scene.registerer.entries.clear();
        node->registerPartThroughDelegate(0);
        for (const auto& entry : scene.registerer.entries)
            node->render(uint32_t(reinterpret_cast<uintptr_t>(entry.renderData)));
        return drawnMaterials();
    }

    std::vector<std::string> drawnMaterials() const {
        std::vector<std::string> materials;
        for (const std::string& call : scene.driver->calls)
            if (call.rfind(kSetMaterial, 0) == 0) materials.push_back(call.substr(sizeof(kSetMaterial) - 1));
        return materials;
    }

    scenetest::TestScene scene{new CSceneGraphCuller()};
    boost::intrusive_ptr<CCameraSceneNode> camera{new CCameraSceneNode(0, {0, 0, 0}, {0, 0, 100}, false)};
    // A technique of its own shader for each group, so that no two groups' materials batch together.
    boost::intrusive_ptr<video::IShader> shaders[3] = {
        new testsupport::ShaderDouble(1, "first", scene.driver.get()),
        new testsupport::ShaderDouble(2, "second", scene.driver.get()),
        new testsupport::ShaderDouble(3, "third", scene.driver.get())};
    boost::intrusive_ptr<video::CMaterialRenderer> renderer = testsupport::RendererBuilder()
                                                                  .technique("First")
                                                                  .pass(shaders[0], std::vector<uint16_t>{})
                                                                  .technique("Second")
                                                                  .pass(shaders[1], std::vector<uint16_t>{})
                                                                  .technique("Third")
                                                                  .pass(shaders[2], std::vector<uint16_t>{})
                                                                  .build(scene.driver.get(), "opaque");
    boost::intrusive_ptr<CBatchMesh> mesh;
    boost::intrusive_ptr<CBatchSceneNode> node;
};

using Order = std::vector<std::string>;

// The entry that draws every opaque group draws them nearest first, each group as near as the centre
// of its nearest drawn segment, so that the depth test rejects what nearer groups hide; equal
// distances keep the groups' own order; a higher layer still goes before a lower one however far it is.
TEST_F(BatchGroupOrderTest, OpaqueGroupsDrawNearestFirstWithinALayer) {
    const struct {
        const char* what;
        std::vector<GroupLayout> groups;
        Order drawn;
    } cases[] = {
        {"three groups made far to near",
         {{"sea", {60}}, {"beach", {30}}, {"ground", {10}}},
         {"ground", "beach", "sea"}},
        {"a group's nearest segment counts", {{"far", {50}}, {"spread", {90, 5, 70}}}, {"spread", "far"}},
        {"a plane reaching under the camera counts by its centre",
         {{"sea", {-100}, 0, 400}, {"ground", {10}}},
         {"ground", "sea"}},
        {"equal distances keep the made order",
         {{"first", {20}}, {"second", {20}}, {"near", {3}}},
         {"near", "first", "second"}},
        {"a higher layer goes first",
         {{"decal", {80}, 1}, {"far", {40}}, {"near", {2}}},
         {"decal", "near", "far"}},
    };
    for (const auto& c : cases) {
        makeNode(c.groups);
        EXPECT_EQ(c.drawn, drawFrame()) << c.what;
        node->remove();
    }
}

// The distance is the camera's of this frame, and only segments shown this frame count.
TEST_F(BatchGroupOrderTest, TheOrderFollowsTheCameraAndTheShownSegments) {
    makeNode({{"a", {10, 60}}, {"b", {40}}});
    EXPECT_EQ(Order({"a", "b"}), drawFrame());
    mesh->setSegmentVisible(0, false);
    EXPECT_EQ(Order({"b", "a"}), drawFrame()) << "a's near segment is hidden";
    mesh->setSegmentVisible(0, true);
    camera->setPosition({0, 0, 110});
    camera->updateAbsoluteTransformation();
    EXPECT_EQ(Order({"a", "b"}), drawFrame()) << "a's far segment is now the nearest of all";
    camera->setPosition({0, 0, 45});
    camera->updateAbsoluteTransformation();
    EXPECT_EQ(Order({"b", "a"}), drawFrame()) << "the camera stands between b and a";
}

// Groups that register on their own are drawn in the render list's order, which the distance does not
// touch: the same order from either side.
TEST_F(BatchGroupOrderTest, GroupsRegisteredOneByOneKeepTheListsOrder) {
    makeNode({{"sea", {60}}, {"beach", {30}}, {"ground", {10}}}, false);
    scene.manager->setRegisterer(nullptr);
    const auto drawList = [this] {
        scene.manager->animate(1, true);
        scene.manager->registerActiveCamera();
        scene.driver->calls.clear();
        scene.manager->registerSubtree(node.get());
        scene.manager->drawRenderLists(scene.driver.get(), true);
        return drawnMaterials();
    };
    const Order fromHere = drawList();
    ASSERT_EQ(3u, fromHere.size());
    Order expected = {"sea", "beach", "ground"};
    std::sort(expected.begin(), expected.end(), [this](const std::string& a, const std::string& b) {
        const auto materialOf = [this](const std::string& name) {
            for (uint32_t g = 0; g < mesh->getGroupCount(); ++g)
                if (name == mesh->getMaterial(g)->getName()) return mesh->getMaterial(g);
            return boost::intrusive_ptr<video::CMaterial>();
        };
        return video::CMaterial::batchOrderLess(*materialOf(a), *materialOf(b));
    });
    EXPECT_EQ(expected, fromHere) << "the material batch order";
    camera->setPosition({0, 0, 200});
    camera->updateAbsoluteTransformation();
    EXPECT_EQ(fromHere, drawList());
}

} // namespace
