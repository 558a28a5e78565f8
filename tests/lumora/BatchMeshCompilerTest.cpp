#include "lumora/scene/BatchMeshCompiler.h"

#include "EngineEnvironment.h"
#include "SceneTestNodes.h"
#include "support/BatchDoubles.h"

#include "lumora/scene/SceneManager.h"
#include "lumora/video/material/DriverBinding.h"

#include <gtest/gtest.h>

#include <cstring>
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
        CMaterialRendererManager& renderers = driver->getMaterialRendererManager();
        CreationContext context;
        renderers.beginMaterialRenderer(context, *driver, "skinned", true);
        renderers.beginTechnique(context, "Default", true);
        renderers.addRenderPass(context, shader, {});
        renderers.endTechnique(context, true, 0);
        renderer = renderers.getRenderer(renderers.endMaterialRenderer(context));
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

    // A quad strip of the given vertex count, drawn as triangles.
    SDrawInfo draw(const boost::intrusive_ptr<CMaterial>& with, uint32_t vertices, int32_t layer = 0) {
        SDrawInfo record;
        record.material = with;
        record.technique = 0;
        const uint32_t mask = 1u << EVA_POSITION | 1u << EVA_TEXCOORD0 | 1u << EVA_NORMAL;
        record.vertexStreams = CVertexStreams::create(mask);
        boost::intrusive_ptr<IBuffer> buffer =
            driver->createBuffer(EBT_VERTEX, EBU_NONE, vertices * 32, nullptr, false);
        buffer->resetClientData(vertices * 32, new uint8_t[vertices * 32](), true, false);
        record.vertexStreams->setStreams(buffer, mask, false, false);
        record.vertexStreams->setVertexCount(vertices);
        record.attributeTable = CVertexAttributeMap::create(record.vertexStreams.get());
        const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
        record.indexBuffer = driver->createBuffer(EBT_INDEX, EBU_NONE, sizeof(indices), nullptr, false);
        record.indexBuffer->resetClientData(sizeof(indices), new uint8_t[sizeof(indices)], true, false);
        std::memcpy(record.indexBuffer->getClientData(), indices, sizeof(indices));
        record.indexCount = 6;
        record.indexType = EIT_16BIT;
        record.primitiveType = EPT_TRIANGLES;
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

TEST_F(BatchMeshCompilerTest, AnEmptyCaptureGivesNoGroups) {
    std::vector<SDrawInfo> draws;
    const boost::intrusive_ptr<CBatchMesh> mesh = compile(draws);
    EXPECT_EQ(0u, mesh->getGroupCount());
    EXPECT_EQ(0u, mesh->getSegmentCount());
}

} // namespace
