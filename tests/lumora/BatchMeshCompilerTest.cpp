/*
 * Feeds hand-made draw records to the batch mesh compiler and inspects the merged mesh: how draws
 * are sorted and cut into groups, how their vertices and indices are laid out, and which materials
 * the groups receive. The fixture builds materials that differ in one chosen value and quads with
 * a chosen vertex count, so that a single difference decides each grouping. Compiling works on the
 * passed vector itself and fills the mesh named in the settings. The longest test goes on past the
 * compile, rewriting a segment through its link and drawing the result through a scene node.
 */
#include "lumora/scene/BatchMeshCompiler.h"

#include "EngineEnvironment.h"
#include "SceneTestNodes.h"
#include "support/BatchDoubles.h"
#include "support/CapturingLogger.h"

#include "lumora/scene/BatchSceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/BatchMeshLink.h"
#include "lumora/video/material/DriverBinding.h"
#include "lumora/video/material/MaterialRendererManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using scene::CBatchMesh;
using scene::CBatchMeshCompiler;
using scene::SDrawInfo;

using testsupport::SkinnedTintShader;

// Keeps a recording driver, a scene manager and one skinned, tinted renderer for each test, with
// helpers that make materials, draw records and compiled meshes from them.
class BatchMeshCompilerTest : public lumoratest::EngineTest {
protected:
    // The steps depend on one another: the shader takes its ID from the driver's shader manager
    // and is registered there before a renderer is made from it.
    void SetUp() override {
        EngineTest::SetUp();
        driver = new testsupport::BatchRecordingDriver();
        manager = new scene::CSceneManager(driver, nullptr, new scenetest::RecordingCuller());
        shader = new SkinnedTintShader(driver->getShaderManager()->getFirstFreeID(), driver.get());
        driver->getShaderManager()->addShader(shader);
        renderer = testsupport::makeOnePassRenderer(*driver, "skinned", shader);
    }
    // The manager is released before the driver it was made with, and both before the base class
    // takes its environment down.
    void TearDown() override {
        manager = nullptr;
        driver = nullptr;
        EngineTest::TearDown();
    }

    // The tint is a value that must match within a batch, while the bone matrix may differ. Only
    // element 12 of the matrix is changed, which is enough to make two bone values unequal.
    boost::intrusive_ptr<CMaterial> material(const char* name, const SColorf& tint, float bone) {
        boost::intrusive_ptr<CMaterial> made = CMaterial::allocate(renderer, name, 0);
        made->setParameter(renderer->getParameterID("tint"), 0, tint);
        core::matrix4 bones;
        bones[12] = bone;
        made->setParameter(renderer->getParameterID("bones"), 0, bones);
        return made;
    }

    // One quad's two triangles over streams of the given vertex count.
    SDrawInfo draw(const boost::intrusive_ptr<CMaterial>& with, uint32_t vertices, int32_t layer = 0) {
        // Stands in for a captured draw. The attribute table is made from the record's own
        // streams, so they have to be set first.
        SDrawInfo record;
        record.material = with;
        record.technique = 0;
        record.setVertexStreams(testsupport::makeLitStreams(*driver, vertices));
        record.attributeTable = CVertexAttributeMap::create(record.vertexStreams.get());
        const CPrimitiveStream quad = testsupport::makeQuadPrimitives(*driver);
        record.indexBuffer = quad.indexBuffer;
        record.indexCount = quad.indexCount;
        record.indexType = quad.indexType;
        record.primitiveType = quad.primitiveType;
        record.firstVertex = 0;
        // The range covers the full stream, though the quad's indices use just the vertices 0 to
        // 3. A large count therefore takes up index range without needing more triangles.
        record.endVertex = vertices;
        record.renderingLayer = layer;
        record.boundingBox = core::aabbox3df(0, 0, 0, 1, 1, 1);
        return record;
    }

    // The draws are taken by reference because compiling reorders them, which one test reads back.
    // The returned pointer keeps the mesh alive after the compiler and its settings are gone.
    boost::intrusive_ptr<CBatchMesh> compile(std::vector<SDrawInfo>& draws) {
        scene::SBatchCompilerSettings settings;
        settings.mesh = new CBatchMesh();
        CBatchMeshCompiler(settings).compile(manager.get(), draws);
        return settings.mesh;
    }

    boost::intrusive_ptr<testsupport::BatchRecordingDriver> driver;
    boost::intrusive_ptr<scene::CSceneManager> manager;
    boost::intrusive_ptr<IShader> shader;
    // A plain pointer, used only while the driver it was made on is alive.
    CMaterialRenderer* renderer = nullptr;
};

// Draws a and b differ in the bone alone and should merge; c has the bone of a but another tint,
// so only the tint can be what keeps it apart.
TEST_F(BatchMeshCompilerTest, BoneOnlyDifferencesShareAGroupOtherValuesDoNot) {
    const SColorf red(1, 0, 0, 1);
    std::vector<SDrawInfo> draws = {draw(material("a", red, 1), 4), draw(material("b", red, 2), 4),
                                    draw(material("c", SColorf(0, 0, 1, 1), 1), 4)};
    const boost::intrusive_ptr<CBatchMesh> mesh = compile(draws);
    ASSERT_EQ(2u, mesh->getGroupCount());
    EXPECT_EQ(3u, mesh->getSegmentCount());
    uint32_t sizes[2] = {uint32_t(mesh->getGroup(0).segments.size()),
                         uint32_t(mesh->getGroup(1).segments.size())};
    // Sorted because the test leaves open which of the two groups comes first.
    std::sort(sizes, sizes + 2);
    EXPECT_EQ(1u, sizes[0]);
    EXPECT_EQ(2u, sizes[1]);
    for (uint32_t g = 0; g < 2; ++g) {
        const scene::SBatchGroup& group = mesh->getGroup(g);
        EXPECT_NE(nullptr, group.material);
        // The segments follow each other in the group's streams and indices.
        uint32_t vertex = 0, index = 0;
        // Each segment must begin where the previous one ended. In the group of two quads that
        // gives vertices 0 to 4 and 4 to 8, and indices 0 to 6 and 6 to 12, with ends exclusive.
        for (const scene::SBatchSegment& segment : group.segments) {
            EXPECT_EQ(vertex, segment.firstVertex);
            EXPECT_EQ(index, segment.firstIndex);
            EXPECT_EQ(6u, segment.endIndex - segment.firstIndex);
            vertex = segment.endVertex;
            index = segment.endIndex;
        }
        // No vertices are left over behind the last segment.
        EXPECT_EQ(vertex, group.meshBuffer->getVertexStreams()->getVertexCount());
        const auto* indices =
            static_cast<const uint16_t*>(group.meshBuffer->getPrimitiveStream().indexBuffer->getClientData());
        ASSERT_NE(nullptr, indices);
        // The first six indices belong to the first quad. The second quad's own first index is 0,
        // and the four vertices before it make that 4.
        if (group.segments.size() == 2) {
            EXPECT_EQ(4, indices[6]) << "the second quad's indices are rebased";
        }
    }
}

// The layers go in as 1, 5, 3 and are read back from the same vector as 5, 3, 1. The materials
// have equal values, so the layer is what orders them.
TEST_F(BatchMeshCompilerTest, HigherLayersComeFirst) {
    const SColorf red(1, 0, 0, 1);
    std::vector<SDrawInfo> draws = {draw(material("a", red, 0), 4, 1), draw(material("b", red, 0), 4, 5),
                                    draw(material("c", red, 0), 4, 3)};
    compile(draws);
    EXPECT_EQ(5, draws[0].renderingLayer);
    EXPECT_EQ(3, draws[1].renderingLayer);
    EXPECT_EQ(1, draws[2].renderingLayer);
}

// Calls the cutting step directly, without a mesh. Sixteen-bit indices reach 65536 vertices, so
// six ranges of 10000 fit and the seventh has to open a new group.
TEST_F(BatchMeshCompilerTest, GroupsStopAtWhatSixteenBitIndicesAddress) {
    std::vector<SDrawInfo> draws;
    for (int i = 0; i < 7; ++i)
        draws.push_back(draw(nullptr, 10000));
    // The running count plus the previous and the new range: 20k, 30k ... 60k join; 70k does not.
    const auto groups = CBatchMeshCompiler::cutGroups(draws, 2);
    ASSERT_EQ(2u, groups.size());
    // The pairs are half-open ranges of positions in the draw vector: the first group is draws 0
    // to 5, the second is draw 6 alone.
    EXPECT_EQ(std::make_pair(size_t(0), size_t(6)), groups[0]);
    EXPECT_EQ(std::make_pair(size_t(6), size_t(7)), groups[1]);
}

// Draws are grouped by the techniques they were captured with: one material drawn in two techniques
// of different render states gives two groups.
TEST_F(BatchMeshCompilerTest, DrawsOfOneMaterialInTwoTechniquesGoToTwoGroups) {
    CMaterialRendererManager& renderers = driver->getMaterialRendererManager();
    CreationContext context;
    // The renderer is built in nested steps on one context: a pass is added between the begin and
    // end of its technique, and the techniques between the begin and end of the renderer.
    renderers.beginMaterialRenderer(context, *driver, "two techniques", true);
    lumora::video::detail::renderpass::SRenderState blended;
    blended.set(lumora::video::detail::renderpass::BlendEnable, 1);
    for (const auto& technique : {std::make_pair("plain", lumora::video::detail::renderpass::SRenderState()),
                                  std::make_pair("blended", blended)}) {
        ASSERT_TRUE(renderers.beginTechnique(context, technique.first, true));
        ASSERT_TRUE(renderers.addRenderPass(context, shader, technique.second));
        ASSERT_NE(renderers.endTechnique(context, true, 0), nullptr);
    }
    // Ending the renderer gives an ID, which is then looked up; the assertion catches a renderer
    // that could not be made.
    CMaterialRenderer* twoTechniques = renderers.getRenderer(renderers.endMaterialRenderer(context));
    ASSERT_NE(twoTechniques, nullptr);
    const boost::intrusive_ptr<CMaterial> both = CMaterial::allocate(twoTechniques, "both", 0);
    std::vector<SDrawInfo> draws = {draw(both, 4), draw(both, 4), draw(both, 4)};
    // Only the middle draw changes technique. Cutting compares neighbours and does not reorder, so
    // draws 0 and 2 land in separate groups although they are alike.
    draws[1].technique = 1;
    const auto groups = CBatchMeshCompiler::cutGroups(draws, 2);
    EXPECT_EQ(groups, (std::vector<std::pair<size_t, size_t>>{{0, 1}, {1, 2}, {2, 3}}));
    // With the technique set back, the same three draws form one group, so nothing but the
    // technique caused the cuts.
    draws[1].technique = 0;
    EXPECT_EQ(CBatchMeshCompiler::cutGroups(draws, 2), (std::vector<std::pair<size_t, size_t>>{{0, 3}}));
}

// Several passes hash 0xFFFFFFFF whatever their values, so the values and pass states decide alone.
TEST_F(BatchMeshCompilerTest, TwoPassMaterialsHashAllOnesAndGroupOnlyWithTheirLike) {
    CMaterialRenderer* twice = testsupport::makeRendererOfPasses(*driver, "twice", shader, 2);
    ASSERT_NE(nullptr, twice);
    // Sets the tint alone and leaves the bones at their defaults, so the tint is the only value in
    // which these materials differ.
    auto twoPass = [&](const char* name, const SColorf& tint) {
        boost::intrusive_ptr<CMaterial> made = CMaterial::allocate(twice, name, 0);
        made->setParameter(twice->getParameterID("tint"), 0, tint);
        return made;
    };
    const SColorf red(1, 0, 0, 1);
    const SColorf blue(0, 0, 1, 1);
    const boost::intrusive_ptr<CMaterial> redA = twoPass("redA", red);
    const boost::intrusive_ptr<CMaterial> redB = twoPass("redB", red);
    const boost::intrusive_ptr<CMaterial> blueTwice = twoPass("blue", blue);
    const boost::intrusive_ptr<CMaterial> redOnce = material("once", red, 0);
    EXPECT_EQ(0xFFFFFFFFu, redA->getBatchHash(0));
    EXPECT_EQ(0xFFFFFFFFu, blueTwice->getBatchHash(0));
    EXPECT_NE(0xFFFFFFFFu, redOnce->getBatchHash(0));

    // The two red two-pass draws are placed first and last on purpose: they can share a group only
    // if compiling brings them together before it cuts.
    std::vector<SDrawInfo> draws = {draw(redA, 4), draw(blueTwice, 4), draw(redOnce, 4), draw(redB, 4)};
    const boost::intrusive_ptr<CBatchMesh> mesh = compile(draws);
    ASSERT_EQ(3u, mesh->getGroupCount()) << "red twice, blue twice, red once";
    std::vector<size_t> sizes;
    for (uint32_t g = 0; g < mesh->getGroupCount(); ++g)
        sizes.push_back(mesh->getGroup(g).segments.size());
    // Only the sizes matter: one group of two for the red pair and two groups of one.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ((std::vector<size_t>{1, 1, 2}), sizes);
}

// Each group draws with a material on a renderer of its own, so a later group whose source brings
// another render state leaves the earlier group's state alone.
TEST_F(BatchMeshCompilerTest, EachGroupMaterialHasARendererOfItsOwn) {
    lumora::video::detail::renderpass::SRenderState blended;
    blended.set(lumora::video::detail::renderpass::BlendEnable, 1);
    CMaterialRenderer* glass = testsupport::makeRendererOfPasses(*driver, "glass", shader, 1, blended);
    boost::intrusive_ptr<CMaterial> pane = CMaterial::allocate(glass, "pane", 0);
    std::vector<SDrawInfo> draws = {draw(material("wall", SColorf(1, 0, 0, 1), 0), 4), draw(pane, 4)};
    const boost::intrusive_ptr<CBatchMesh> mesh = compile(draws);
    ASSERT_EQ(2u, mesh->getGroupCount());
    // Opaque groups are counted separately, and the checks below rely on the opaque one being
    // group 0 and the blended one group 1.
    EXPECT_EQ(1u, mesh->getOpaqueGroupCount()) << "the blended group keeps its state";
    const CMaterial& opaque = *mesh->getGroup(0).material;
    const CMaterial& transparent = *mesh->getGroup(1).material;
    EXPECT_NE(opaque.getRenderer(), transparent.getRenderer());
    EXPECT_FALSE(opaque.getEffectiveTechnique()->Passes[0].RenderState.is(
        lumora::video::detail::renderpass::BlendEnable));
    EXPECT_TRUE(transparent.getEffectiveTechnique()->Passes[0].RenderState.is(
        lumora::video::detail::renderpass::BlendEnable));
    for (const CMaterial* made : {&opaque, &transparent}) {
        const std::string name = made->getRenderer()->getName();
        // The last underscore must have exactly ten characters after it. In a name of 15
        // characters, for example, it sits at position 4 and the suffix fills positions 5 to 14.
        EXPECT_EQ(name.size() - 11, name.rfind('_')) << name;
        // Looking the name up must lead back to this very renderer; if two groups shared a name,
        // one of them would find the other's.
        EXPECT_EQ(made->getRenderer(), driver->getMaterialRendererManager().getRenderer(
                                           driver->getMaterialRendererManager().getRendererID(name.c_str())));
        const std::string materialName = made->getName();
        EXPECT_EQ(materialName.size() - 11, materialName.rfind('_')) << materialName;
    }
    // The first mesh still exists while the same wall is compiled again, so reusing a name would
    // make two live renderers collide. The temporary mesh lasts until the comparison is finished,
    // which keeps its name readable.
    std::vector<SDrawInfo> again = {draw(material("wall", SColorf(1, 0, 0, 1), 0), 4)};
    EXPECT_STRNE(opaque.getRenderer()->getName(),
                 compile(again)->getGroup(0).material->getRenderer()->getName())
        << "every rebuild draws fresh names";
}

// The vertices are written in world space; a segment's box is theirs, not the drawing node's.
TEST_F(BatchMeshCompilerTest, EachSegmentsBoxIsThatOfItsWorldSpaceVertices) {
    // Equal materials put both quads into one group, so the boxes are told apart per segment and
    // not merely per group.
    std::vector<SDrawInfo> draws = {draw(material("a", SColorf(1, 0, 0, 1), 0), 4),
                                    draw(material("b", SColorf(1, 0, 0, 1), 0), 4)};
    draws[0].modelMatrix.setTranslation(core::vector3df(10, 2, 3)); // every vertex lies at the origin
    draws[1].modelMatrix.setTranslation(core::vector3df(-4, 0, 7));
    const boost::intrusive_ptr<CBatchMesh> mesh = compile(draws);
    ASSERT_EQ(2u, mesh->getSegmentCount());
    // The mesh box is the union of the two points (10, 2, 3) and (-4, 0, 7), taken axis by axis.
    EXPECT_EQ(core::aabbox3df(-4, 0, 3, 10, 2, 7), mesh->getBoundingBox());
    // The boxes are copied and sorted by their smallest X, as the order of the segments is not
    // what is being tested.
    std::vector<core::aabbox3df> boxes = {*mesh->getSegment(0)->boundingBox,
                                          *mesh->getSegment(1)->boundingBox};
    std::sort(boxes.begin(), boxes.end(),
              [](const core::aabbox3df& a, const core::aabbox3df& b) { return a.MinEdge.X < b.MinEdge.X; });
    // Each quad's vertices coincide, so its box shrinks to a single point: the translation of its
    // model matrix.
    EXPECT_EQ(core::aabbox3df(-4, 0, 7, -4, 0, 7), boxes[0]);
    EXPECT_EQ(core::aabbox3df(10, 2, 3, 10, 2, 3), boxes[1]);
    EXPECT_EQ(core::aabbox3df(-4, 0, 3, 10, 2, 7), mesh->getBoundingBox());
}

// A draw from an updatable buffer keeps it as its segment's source, after the static segment, with the
// source node's box; the link on the buffer writes its new vertices into the segment's place.
TEST_F(BatchMeshCompilerTest, AnUpdatableSourceIsLinkedAndItsNewVerticesReachItsSegment) {
    const boost::intrusive_ptr<CMaterial> second = material("b", SColorf(1, 0, 0, 1), 0);
    std::vector<SDrawInfo> draws = {draw(material("a", SColorf(1, 0, 0, 1), 0), 4), draw(second, 4)};
    // The source wraps the very streams of the draw, so a later write into those streams is seen
    // through the buffer too.
    const boost::intrusive_ptr<scene::CMeshBuffer> source =
        new scene::CMeshBuffer(draws[0].vertexStreams, draws[0].getPrimitives());
    source->setUpdatable(true);
    draws[0].meshBuffer = source;
    // Both draws now use the same material and must share a group. The updatable one is listed
    // first, which makes its later place behind the static segment a real reordering.
    draws[0].material = second;
    // A box that none of the vertices could produce: finding it on the segment proves it was taken
    // from the record and not computed.
    draws[0].boundingBox = core::aabbox3df(5, 5, 5, 6, 6, 6);
    // This draw has a mesh buffer as well, but not an updatable one. It counts as static, and its
    // segment keeps no source.
    draws[1].meshBuffer = new scene::CMeshBuffer(draws[1].vertexStreams, draws[1].getPrimitives());
    const boost::intrusive_ptr<CBatchMesh> mesh = compile(draws);
    ASSERT_EQ(1u, mesh->getGroupCount());
    const scene::SBatchGroup& group = mesh->getGroup(0);
    EXPECT_EQ(1u, group.staticSegmentCount);
    ASSERT_EQ(source.get(), group.segments[1].sourceMeshBuffer) << "the updatable segment goes last";
    EXPECT_EQ(nullptr, group.segments[0].sourceMeshBuffer);
    EXPECT_EQ(core::aabbox3df(5, 5, 5, 6, 6, 6), *group.segments[1].boundingBox);
    // The compile leaves a link as driver data on the source buffer. The link holds the segment's
    // number within the mesh, which getSegment must resolve to the group's second segment.
    const auto* link = dynamic_cast<scene::CBatchMeshLink*>(source->getDriverData());
    ASSERT_NE(nullptr, link);
    ASSERT_EQ(&group.segments[1], mesh->getSegment(link->getSegment()));

    // The source's first vertex moves to x = 42.
    const float moved[3] = {42, 0, 0};
    std::memcpy(draws[0].vertexStreams->getStream(EVA_POSITION)->buffer->getClientData(), moved,
                sizeof(moved));
    // Batched vertices are in world space, so the world transform is set to identity to let the 42
    // arrive unchanged.
    driver->setTransform(ETS_WORLD, core::matrix4());
    // The mask names the position attribute alone, the only one that was altered.
    source->getDriverData()->updateVertexData(*source->getVertexStreams(), source->getPrimitiveStream(),
                                              1u << EVA_POSITION, second.get(), nullptr, driver.get());
    const SVertexStream& position = *group.meshBuffer->getVertexStreams()->getStream(EVA_POSITION);
    // Reads one X coordinate back from the merged buffer, using the stream's offset and stride.
    // The value is copied out before the buffer is unmapped, as the mapped pointer must not be
    // used afterwards.
    auto xAt = [&](uint32_t vertex) {
        const auto* bytes =
            static_cast<const uint8_t*>(position.buffer->map(EBMA_READ, 0, position.buffer->getSize(), 0));
        float x = -1;
        std::memcpy(&x, bytes + position.offset + vertex * position.stride, sizeof(x));
        position.buffer->unmap();
        return x;
    };
    EXPECT_EQ(42.0f, xAt(group.segments[1].firstVertex));
    EXPECT_EQ(0.0f, xAt(group.segments[0].firstVertex)) << "the static segment is untouched";
    // The rewrite marks the group, and a later draw is expected to clear the mark once the merge
    // has picked up the new data.
    EXPECT_TRUE(group.changed);

    // More vertices than the segment reserved would overwrite its neighbour: refused.
    CPrimitiveStream wider = source->getPrimitiveStream();
    // Eight vertices against the four the segment holds. The call must return false and leave the
    // segment's range as it was.
    wider.endVertex = 8;
    EXPECT_FALSE(mesh->rewriteSegment(link->getSegment(), *testsupport::makeLitStreams(*driver, 8), wider,
                                      1u << EVA_POSITION, false, *second, 0, *driver));
    EXPECT_EQ(4u, group.segments[1].endVertex - group.segments[1].firstVertex);

    // Rewritten indices of the same count reach the merged draw of the next frame.
    boost::intrusive_ptr<scene::CBatchSceneNode> node =
        new scene::CBatchSceneNode(-1, driver, mesh, EBU_DYNAMIC, 0x8000, true, false);
    node->sizeGroupRecords();
    manager->getRootSceneNode()->addChild(node);
    // Draws one frame and returns the indices of the last recorded draw. Earlier draws are cleared
    // so that only this frame counts, and a frame that draws nothing gives an empty list, which
    // fails the comparison instead of reading a missing element.
    auto drawnIndices = [&] {
        manager->animate(1, true);
        driver->draws.clear();
        manager->registerSubtree(node.get());
        manager->drawRenderLists(driver.get(), true);
        return driver->draws.empty() ? std::vector<uint16_t>() : driver->draws.back().indices;
    };
    // Registered in global order: the updatable segment (global 0, vertices 4 to 7) first.
    EXPECT_EQ((std::vector<uint16_t>{4, 5, 6, 6, 5, 7, 0, 1, 2, 2, 1, 3}), drawnIndices());
    CPrimitiveStream turned = source->getPrimitiveStream();
    // Each triangle of the quad is turned round: 0 1 2 becomes 2 1 0, and 2 1 3 becomes 3 1 2. The
    // count stays at six, so the indices fit the place the segment already has.
    const uint16_t reversed[] = {2, 1, 0, 3, 1, 2};
    turned.indexBuffer = driver->createBuffer(EBT_INDEX, EBU_NONE, sizeof(reversed), nullptr, false);
    // The buffer is created without data and needs client memory before the indices can be copied
    // in.
    turned.indexBuffer->resetClientData(sizeof(reversed), new uint8_t[sizeof(reversed)], true, false);
    std::memcpy(turned.indexBuffer->getClientData(), reversed, sizeof(reversed));
    // The index flag is true this time. The segment starts at vertex 4, so 2 1 0 3 1 2 should be
    // drawn as 6 5 4 7 5 6, while the static quad's indices stay the same.
    ASSERT_TRUE(mesh->rewriteSegment(link->getSegment(), *source->getVertexStreams(), turned,
                                     1u << EVA_POSITION, true, *second, 0, *driver));
    EXPECT_EQ((std::vector<uint16_t>{6, 5, 4, 7, 5, 6, 0, 1, 2, 2, 1, 3}), drawnIndices());
    EXPECT_FALSE(mesh->getGroup(0).changed) << "taken by the merge";
    // Takes the node out of the scene before the manager and the driver are released.
    node->remove();
}

// Two draws without a material stay out of the mesh while the third is still batched. Both are
// reported in one line with their count, not in a line each.
TEST_F(BatchMeshCompilerTest, DrawsLeftOutOfTheBatchAreLogged) {
    // Has to exist before the compile, since the warning is written during it.
    testsupport::CapturingLogger logger;
    std::vector<SDrawInfo> draws = {draw(nullptr, 4), draw(nullptr, 4),
                                    draw(material("a", SColorf(1, 0, 0, 1), 0), 4)};
    const boost::intrusive_ptr<CBatchMesh> mesh = compile(draws);
    EXPECT_EQ(1u, mesh->getGroupCount());
    std::vector<std::string> warnings;
    // Other levels are ignored, but comparing the full list means that a second warning of any
    // text would fail the test.
    for (const auto& entry : logger.entries)
        if (entry.level == 2) warnings.push_back(entry.text);
    EXPECT_EQ(std::vector<std::string>{"Batch compiler: 2 draws of material \"(none)\" cannot be batched"},
              warnings);
}

// The bytes of vertex v of a stream.
std::vector<uint8_t> vertexBytes(const SVertexStream& stream, uint32_t v) {
    // Reads client memory directly, so the buffer must have some; the caller asserts that for the
    // split buffers.
    const auto* data = static_cast<const uint8_t*>(stream.buffer->getClientData());
    // Only the attribute's own bytes are taken, not the stride, so streams with different layouts
    // can be compared.
    const uint32_t size = getVertexValueTypeSize(stream.valueType) * stream.componentCount;
    const uint8_t* at = data + stream.offset + v * stream.stride;
    return std::vector<uint8_t>(at, at + size);
}

// Positions in buffer 0 (static), the texture coordinates and normals in buffer 1 (stream): each
// attribute goes to its buffer in attribute order, each buffer's stride covers its attributes, and every
// vertex holds what the one interleaved buffer of the default settings holds.
TEST_F(BatchMeshCompilerTest, TheSettingsPutEachAttributeInItsBufferWithItsUsage) {
    // Makes an equal draw for each of the two compiles, so neither sees a vector the other has
    // already worked on.
    const auto draws = [this] {
        std::vector<SDrawInfo> made = {draw(material("a", SColorf(1, 0, 0, 1), 1), 4)};
        auto* bytes = static_cast<uint8_t*>(made[0].vertexStreams->begin()->buffer->getClientData());
        // Gives the bytes a pattern: 3, 10, 17 and so on, wrapping at 256. As 7 is odd, no value
        // returns within 256 bytes, so a mixed-up offset or attribute shows as a difference.
        for (uint32_t i = 0; i < made[0].vertexStreams->begin()->buffer->getSize(); ++i)
            bytes[i] = uint8_t(i * 7 + 3);
        return made;
    };
    std::vector<SDrawInfo> interleaved = draws();
    scene::SBatchCompilerSettings inClientMemory;
    inClientMemory.mesh = new CBatchMesh();
    inClientMemory.vertexUsages = {EBU_NONE}; // readable here
    CBatchMeshCompiler(inClientMemory).compile(manager.get(), interleaved);
    const boost::intrusive_ptr<CBatchMesh> one = inClientMemory.mesh;
    std::vector<SDrawInfo> split = draws();
    scene::SBatchCompilerSettings settings;
    settings.mesh = new CBatchMesh();
    // Attributes not assigned below stay with buffer 0. The usages are listed by buffer index, so
    // buffer 0 is static and buffer 1 is a stream.
    settings.vertexBufferCount = 2;
    settings.attributeBuffers[EVA_TEXCOORD0] = 1;
    settings.attributeBuffers[EVA_NORMAL] = 1;
    settings.vertexUsages = {EBU_STATIC, EBU_STREAM};
    settings.option = 7;
    // The compiler is kept in a variable here because its option is read back before it runs.
    CBatchMeshCompiler compiler(settings);
    EXPECT_EQ(7u, compiler.getOption());
    compiler.compile(manager.get(), split);
    ASSERT_EQ(1u, one->getGroupCount());
    ASSERT_EQ(1u, settings.mesh->getGroupCount());
    const CVertexStreams& from = *one->getGroup(0).meshBuffer->getVertexStreams();
    const CVertexStreams& to = *settings.mesh->getGroup(0).meshBuffer->getVertexStreams();
    ASSERT_EQ(from.getActiveMask(), to.getActiveMask());
    EXPECT_EQ(from.getVertexCount(), to.getVertexCount());
    // Running totals per buffer: the offset at which the next attribute must start. After an
    // attribute of three 4-byte floats, for instance, the next one in that buffer is expected 12
    // bytes further on.
    uint32_t expectedOffset[2] = {0, 0};
    const IBuffer* buffers[2] = {nullptr, nullptr};
    for (const SVertexStream& source : from) {
        // A stream without a buffer has no data to compare.
        if (!source.buffer) continue;
        SCOPED_TRACE(source.attribute);
        const SVertexStream* target = to.getStream(source.attribute);
        ASSERT_TRUE(target && target->buffer && target->buffer->getClientData());
        const uint32_t b = settings.attributeBuffers[source.attribute];
        // The first attribute met for an index settles which buffer belongs to it, and the later
        // ones must use the same.
        if (!buffers[b]) buffers[b] = target->buffer.get();
        EXPECT_EQ(buffers[b], target->buffer.get()) << "one buffer for the attributes of one index";
        EXPECT_EQ(b == 0 ? EBU_STATIC : EBU_STREAM, target->buffer->getUsage());
        EXPECT_EQ(expectedOffset[b], target->offset);
        expectedOffset[b] += getVertexValueTypeSize(source.valueType) * source.componentCount;
        for (uint32_t v = 0; v < from.getVertexCount(); ++v)
            EXPECT_EQ(vertexBytes(source, v), vertexBytes(*target, v)) << "vertex " << v;
    }
    EXPECT_NE(buffers[0], buffers[1]);
    // A second pass is needed because the totals are complete only now. Each stride must equal the
    // sum of its buffer's attribute sizes, with no padding.
    for (const SVertexStream& target : to) {
        if (target.buffer) {
            EXPECT_EQ(expectedOffset[settings.attributeBuffers[target.attribute]], target.stride);
        }
    }
}

// Compiling nothing still leaves a usable mesh whose counts can be read, with no placeholder group
// in it.
TEST_F(BatchMeshCompilerTest, AnEmptyCaptureGivesNoGroups) {
    std::vector<SDrawInfo> draws;
    const boost::intrusive_ptr<CBatchMesh> mesh = compile(draws);
    EXPECT_EQ(0u, mesh->getGroupCount());
    EXPECT_EQ(0u, mesh->getSegmentCount());
}

} // namespace
