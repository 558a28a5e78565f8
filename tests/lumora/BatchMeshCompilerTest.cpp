#include "lumora/scene/BatchMeshCompiler.h"

#include "EngineEnvironment.h"
#include "SceneTestNodes.h"
#include "support/BatchDoubles.h"

#include "lumora/scene/SceneManager.h"
#include "lumora/video/material/DriverBinding.h"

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

class BatchMeshCompilerTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        driver = new testsupport::BatchRecordingDriver();
        manager = new scene::CSceneManager(driver, nullptr, new scenetest::RecordingCuller());
        shader = new SkinnedTintShader(driver->getShaderManager()->getFirstFreeID(), driver.get());
        driver->getShaderManager()->addShader(shader);
        renderer = testsupport::makeOnePassRenderer(*driver, "skinned", shader);
    }
    void TearDown() override {
        manager = nullptr;
        driver = nullptr;
        EngineTest::TearDown();
    }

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
        SDrawInfo record;
        record.material = with;
        record.technique = 0;
        record.vertexStreams = testsupport::makeLitStreams(*driver, vertices);
        record.attributeTable = CVertexAttributeMap::create(record.vertexStreams.get());
        const CPrimitiveStream quad = testsupport::makeQuadPrimitives(*driver);
        record.indexBuffer = quad.indexBuffer;
        record.indexCount = quad.indexCount;
        record.indexType = quad.indexType;
        record.primitiveType = quad.primitiveType;
        record.firstVertex = 0;
        record.endVertex = vertices;
        record.renderingLayer = layer;
        record.boundingBox = core::aabbox3df(0, 0, 0, 1, 1, 1);
        return record;
    }

    boost::intrusive_ptr<CBatchMesh> compile(std::vector<SDrawInfo>& draws) {
        scene::SBatchCompilerSettings settings;
        settings.mesh = new CBatchMesh();
        CBatchMeshCompiler(settings).compile(manager.get(), draws);
        return settings.mesh;
    }

    boost::intrusive_ptr<testsupport::BatchRecordingDriver> driver;
    boost::intrusive_ptr<scene::CSceneManager> manager;
    boost::intrusive_ptr<IShader> shader;
    CMaterialRenderer* renderer = nullptr;
};

TEST_F(BatchMeshCompilerTest, BoneOnlyDifferencesShareAGroupOtherValuesDoNot) {
    const SColorf red(1, 0, 0, 1);
    std::vector<SDrawInfo> draws = {draw(material("a", red, 1), 4), draw(material("b", red, 2), 4),
                                    draw(material("c", SColorf(0, 0, 1, 1), 1), 4)};
    const boost::intrusive_ptr<CBatchMesh> mesh = compile(draws);
    ASSERT_EQ(2u, mesh->getGroupCount());
    EXPECT_EQ(3u, mesh->getSegmentCount());
    uint32_t sizes[2] = {uint32_t(mesh->getGroup(0).segments.size()),
                         uint32_t(mesh->getGroup(1).segments.size())};
    std::sort(sizes, sizes + 2);
    EXPECT_EQ(1u, sizes[0]);
    EXPECT_EQ(2u, sizes[1]);
    for (uint32_t g = 0; g < 2; ++g) {
        const scene::SBatchGroup& group = mesh->getGroup(g);
        EXPECT_NE(nullptr, group.material);
        // The segments follow each other in the group's streams and indices.
        uint32_t vertex = 0, index = 0;
        for (const scene::SBatchSegment& segment : group.segments) {
            EXPECT_EQ(vertex, segment.firstVertex);
            EXPECT_EQ(index, segment.firstIndex);
            EXPECT_EQ(6u, segment.endIndex - segment.firstIndex);
            vertex = segment.endVertex;
            index = segment.endIndex;
        }
        EXPECT_EQ(vertex, group.meshBuffer->getVertexStreams()->getVertexCount());
        const auto* indices =
            static_cast<const uint16_t*>(group.meshBuffer->getPrimitiveStream().indexBuffer->getClientData());
        ASSERT_NE(nullptr, indices);
        if (group.segments.size() == 2) {
            EXPECT_EQ(4, indices[6]) << "the second quad's indices are rebased";
        }
    }
}

TEST_F(BatchMeshCompilerTest, HigherLayersComeFirst) {
    const SColorf red(1, 0, 0, 1);
    std::vector<SDrawInfo> draws = {draw(material("a", red, 0), 4, 1), draw(material("b", red, 0), 4, 5),
                                    draw(material("c", red, 0), 4, 3)};
    compile(draws);
    EXPECT_EQ(5, draws[0].renderingLayer);
    EXPECT_EQ(3, draws[1].renderingLayer);
    EXPECT_EQ(1, draws[2].renderingLayer);
}

TEST_F(BatchMeshCompilerTest, GroupsStopAtWhatSixteenBitIndicesAddress) {
    std::vector<SDrawInfo> draws;
    for (int i = 0; i < 7; ++i)
        draws.push_back(draw(nullptr, 10000));
    // The running count plus the previous and the new range: 20k, 30k ... 60k join; 70k does not.
    const auto groups = CBatchMeshCompiler::cutGroups(draws, 2);
    ASSERT_EQ(2u, groups.size());
    EXPECT_EQ(std::make_pair(size_t(0), size_t(6)), groups[0]);
    EXPECT_EQ(std::make_pair(size_t(6), size_t(7)), groups[1]);
}

// Several passes hash 0xFFFFFFFF whatever their values, so the values and pass states decide alone.
TEST_F(BatchMeshCompilerTest, TwoPassMaterialsHashAllOnesAndGroupOnlyWithTheirLike) {
    CMaterialRenderer* twice = testsupport::makeRendererOfPasses(*driver, "twice", shader, 2);
    ASSERT_NE(nullptr, twice);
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

    std::vector<SDrawInfo> draws = {draw(redA, 4), draw(blueTwice, 4), draw(redOnce, 4), draw(redB, 4)};
    const boost::intrusive_ptr<CBatchMesh> mesh = compile(draws);
    ASSERT_EQ(3u, mesh->getGroupCount()) << "red twice, blue twice, red once";
    std::vector<size_t> sizes;
    for (uint32_t g = 0; g < mesh->getGroupCount(); ++g)
        sizes.push_back(mesh->getGroup(g).segments.size());
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ((std::vector<size_t>{1, 1, 2}), sizes);
}

// Each group draws with a material on a renderer of its own, so a later group whose source brings
// another render state leaves the earlier group's state alone.
TEST_F(BatchMeshCompilerTest, EachGroupMaterialHasARendererOfItsOwn) {
    detail::renderpass::SRenderState blended;
    blended.set(detail::renderpass::BlendEnable, 1);
    CMaterialRenderer* glass = testsupport::makeRendererOfPasses(*driver, "glass", shader, 1, blended);
    boost::intrusive_ptr<CMaterial> pane = CMaterial::allocate(glass, "pane", 0);
    std::vector<SDrawInfo> draws = {draw(material("wall", SColorf(1, 0, 0, 1), 0), 4), draw(pane, 4)};
    const boost::intrusive_ptr<CBatchMesh> mesh = compile(draws);
    ASSERT_EQ(2u, mesh->getGroupCount());
    EXPECT_EQ(1u, mesh->getOpaqueGroupCount()) << "the blended group keeps its state";
    const CMaterial& opaque = *mesh->getGroup(0).material;
    const CMaterial& transparent = *mesh->getGroup(1).material;
    EXPECT_NE(opaque.getRenderer(), transparent.getRenderer());
    EXPECT_FALSE(opaque.getEffectiveTechnique()->Passes[0].RenderState.is(detail::renderpass::BlendEnable));
    EXPECT_TRUE(
        transparent.getEffectiveTechnique()->Passes[0].RenderState.is(detail::renderpass::BlendEnable));
    for (const CMaterial* made : {&opaque, &transparent}) {
        const std::string name = made->getRenderer()->getName();
        EXPECT_EQ(name.size() - 11, name.rfind('_')) << name;
        EXPECT_EQ(made->getRenderer(), driver->getMaterialRendererManager().getRenderer(
                                           driver->getMaterialRendererManager().getRendererID(name.c_str())));
        const std::string materialName = made->getName();
        EXPECT_EQ(materialName.size() - 11, materialName.rfind('_')) << materialName;
    }
    std::vector<SDrawInfo> again = {draw(material("wall", SColorf(1, 0, 0, 1), 0), 4)};
    EXPECT_STRNE(opaque.getRenderer()->getName(),
                 compile(again)->getGroup(0).material->getRenderer()->getName())
        << "every rebuild draws fresh names";
}

// The vertices are written in world space; a segment's box is theirs, not the drawing node's.
TEST_F(BatchMeshCompilerTest, EachSegmentsBoxIsThatOfItsWorldSpaceVertices) {
    std::vector<SDrawInfo> draws = {draw(material("a", SColorf(1, 0, 0, 1), 0), 4),
                                    draw(material("b", SColorf(1, 0, 0, 1), 0), 4)};
    draws[0].modelMatrix.setTranslation(core::vector3df(10, 2, 3)); // every vertex lies at the origin
    draws[1].modelMatrix.setTranslation(core::vector3df(-4, 0, 7));
    const boost::intrusive_ptr<CBatchMesh> mesh = compile(draws);
    ASSERT_EQ(2u, mesh->getSegmentCount());
    EXPECT_EQ(core::aabbox3df(-4, 0, 3, 10, 2, 7), mesh->getBoundingBox());
    std::vector<core::aabbox3df> boxes = {*mesh->getSegment(0)->boundingBox,
                                          *mesh->getSegment(1)->boundingBox};
    std::sort(boxes.begin(), boxes.end(),
              [](const core::aabbox3df& a, const core::aabbox3df& b) { return a.MinEdge.X < b.MinEdge.X; });
    EXPECT_EQ(core::aabbox3df(-4, 0, 7, -4, 0, 7), boxes[0]);
    EXPECT_EQ(core::aabbox3df(10, 2, 3, 10, 2, 3), boxes[1]);
    EXPECT_EQ(core::aabbox3df(-4, 0, 3, 10, 2, 7), mesh->getBoundingBox());
}

TEST_F(BatchMeshCompilerTest, AnEmptyCaptureGivesNoGroups) {
    std::vector<SDrawInfo> draws;
    const boost::intrusive_ptr<CBatchMesh> mesh = compile(draws);
    EXPECT_EQ(0u, mesh->getGroupCount());
    EXPECT_EQ(0u, mesh->getSegmentCount());
}

} // namespace
