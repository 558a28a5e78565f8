#include "lumora/collada/MorphingMesh.h"
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/collada/SceneNodeAnimator.h"
#include "lumora/collada/WeightedVertices.h"
#include "lumora/video/IVideoDriver.h"
#include "support/AnimationSegmentWriter.h"
#include "support/RecordingVideoDriver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;
using Positions = std::vector<std::array<float, 3>>;

// The model-file device with a driver that makes buffers in client memory.

const Positions kBase = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
const Positions kTarget = {{0, 0, 4}, {2, 0, 4}, {0, 2, 4}, {2, 2, 4}};
const Positions kOther = {{8, 8, 8}, {8, 8, 8}, {8, 8, 8}, {8, 8, 8}};

// A geometry over the positions whose one triangle uses vertices 0 to highest.
bdae::SGeometrySource geometry(const char* id, const Positions& positions, uint32_t highest) {
    bdae::SPrimitiveSource triangle;
    triangle.highest = highest;
    triangle.indices = {0, 1, highest};
    bdae::SGeometrySource source;
    source.id = id;
    source.mesh = bdae::positionMesh(positions, {triangle});
    return source;
}

class MorphingMeshTest : public ::testing::Test {
protected:
    void writeModel(const std::string& name, const std::string& bytes) {
        sandbox_.write("bundle/" + name, bytes);
    }

    // A scene with one node showing the morph of "base" with the target geometries (geometry i + 1
    // each) under the weights.
    IMesh* load(int32_t method, const std::vector<Positions>& targets, const std::vector<float>& weights,
                uint32_t highest = 3, const Positions& base = kBase) {
        bdae::SDatabaseSource source;
        source.geometries = {geometry("base", base, highest)};
        bdae::SControllerSource morph;
        morph.id = "morph";
        morph.base = "#base";
        morph.method = method;
        for (size_t t = 0; t < targets.size(); ++t) {
            const std::string id = "target" + std::to_string(t);
            // A target of fewer vertices keeps one triangle over what it has.
            source.geometries.push_back(geometry(
                id.c_str(), targets[t], std::min<uint32_t>(highest, uint32_t(targets[t].size()) - 1)));
            morph.geometries.push_back(static_cast<int32_t>(t + 1));
        }
        morph.weights = weights;
        source.controllers = {morph};
        bdae::SNodeSource node = lumoratest::sceneNode("node");
        node.instances = {lumoratest::instanceOf(instrecord::EIK_CONTROLLER, "#morph")};
        source.visualScenes = {{"scene", "Scene", {node}}};
        source.sceneInstances = {lumoratest::instanceOf(instrecord::kVisualSceneInstance, "#scene")};
        // Each model its own file: a file still loaded is not read again.
        const std::string name = "morph" + std::to_string(++loads_) + ".bdae";
        writeModel(name, bdae::databaseImage(source));
        root_ = CColladaDatabase::constructScene(driver(), name.c_str(), 0, nullptr);
        return root_ ? root_->findMorphingMesh("morph") : nullptr;
    }

    video::IVideoDriver* driver() const { return device_->getVideoDriver(); }

    // The output positions of buffer 0, count vertices.
    static Positions output(IMesh& mesh, uint32_t count) {
        const video::SVertexStream* stream =
            mesh.getMeshBuffer(0)->getVertexStreams()->getStream(video::EVA_POSITION);
        Positions positions;
        if (!stream || !stream->buffer) return positions;
        const auto* bytes = static_cast<const uint8_t*>(stream->buffer->getClientData());
        for (uint32_t i = 0; i < count; ++i) {
            std::array<float, 3> p;
            std::memcpy(p.data(), bytes + stream->offset + stream->stride * i, sizeof(p));
            positions.push_back(p);
        }
        return positions;
    }

    testsupport::FsSandbox sandbox_;
    boost::intrusive_ptr<testsupport::CapturingLogger> logger_{new testsupport::CapturingLogger()};
    boost::intrusive_ptr<lumoratest::RecordingModelDevice> device_{
        new lumoratest::RecordingModelDevice(sandbox_.fs())};
    boost::intrusive_ptr<CRootSceneNode> root_;
    int loads_ = 0;
};

void expectPositions(const Positions& actual, const Positions& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual[i][c], expected[i][c], 1e-5f) << "vertex " << i << " component " << c;
}

Positions combine(std::initializer_list<std::pair<float, const Positions*>> terms) {
    Positions out(4, {0, 0, 0});
    for (const auto& term : terms)
        for (size_t i = 0; i < out.size(); ++i)
            for (int c = 0; c < 3; ++c)
                out[i][c] += term.first * (*term.second)[i][c];
    return out;
}

TEST_F(MorphingMeshTest, WeightsCombineBaseAndTargetsByMethod) {
    const Positions big = {{1e6f, 0, 0}, {0, 1e6f, 0}, {0, 0, 1e6f}, {1e6f, 1e6f, 1e6f}};
    const struct {
        const char* name;
        int32_t method;
        std::vector<Positions> targets;
        std::vector<float> weights;
        Positions expected;
    } cases[] = {
        {"normalized 0.25", 0, {kTarget}, {0.25f}, combine({{0.75f, &kBase}, {0.25f, &kTarget}})},
        {"relative 0.5", 1, {kTarget}, {0.5f}, combine({{1.0f, &kBase}, {0.5f, &kTarget}})},
        // The base weight is 0: the first target is set, the second added.
        {"normalized, weights summing to 1",
         0,
         {kTarget, kOther},
         {0.5f, 0.5f},
         combine({{0.5f, &kTarget}, {0.5f, &kOther}})},
        // 5e-7 after the first contributor is added.
        {"relative, tiny weight added", 1, {big}, {5e-7f}, combine({{1.0f, &kBase}, {5e-7f, &big}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IMesh* mesh = load(c.method, c.targets, c.weights);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getMeshType(), EMT_MORPHING);

        ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
        const uint32_t answer = mesh->onPrepareBufferForRendering(1, driver(), 0);
        EXPECT_TRUE(answer & EPBS_DRAW_AND_FINISH);
        EXPECT_EQ(mesh->getPrepareMask() & 1u, 1u);
        expectPositions(output(*mesh, 4), c.expected);
        mesh->onFinishBufferRendering(driver(), 0);
        EXPECT_EQ(mesh->getPrepareMask() & 1u, 0u);
    }
}

// A weight of 5e-7 before the first contributor is skipped: the base (weight 1 - 0.9999995) is not
// written, so the target is set alone.
TEST_F(MorphingMeshTest, ATinyWeightBeforeTheFirstContributorIsSkipped) {
    const Positions bigBase = {
        {1e6f, 1e6f, 1e6f}, {1e6f, 1e6f, 1e6f}, {1e6f, 1e6f, 1e6f}, {1e6f, 1e6f, 1e6f}};
    IMesh* mesh = load(0, {kTarget}, {0.9999995f}, 3, bigBase);
    ASSERT_TRUE(mesh);
    auto& morph = static_cast<CMorphingMesh&>(*mesh);
    ASSERT_EQ(morph.getTargetCount(), 2u);
    mesh->onPrepareBufferForRendering(1, driver(), 0);
    // Had the base counted, its share of about 4.8e-7 would add about 0.48 to every component.
    expectPositions(output(*mesh, 4), combine({{0.9999995f, &kTarget}}));
    mesh->onFinishBufferRendering(driver(), 0);
}

// A target with fewer vertices than the base's range is skipped, not read past its end.
TEST_F(MorphingMeshTest, ATargetSmallerThanTheRangeIsSkipped) {
    const Positions small = {{9, 9, 9}, {9, 9, 9}};
    IMesh* mesh = load(1, {small, kTarget}, {1.0f, 0.5f});
    ASSERT_TRUE(mesh);
    mesh->onPrepareBufferForRendering(1, driver(), 0);
    expectPositions(output(*mesh, 4), combine({{1.0f, &kBase}, {0.5f, &kTarget}}));
    mesh->onFinishBufferRendering(driver(), 0);
}

// Persistent buffers are recomputed at registration while the buffer is dirty, and only then.
TEST_F(MorphingMeshTest, PersistentBuffersAreRecomputedOnceAtRegistration) {
    IMesh* mesh = load(1, {kTarget}, {0.5f});
    ASSERT_TRUE(mesh);
    mesh->setupProcessingBuffers(driver(), 0, SBufferPolicy{video::EBU_NONE, 1, false});
    EXPECT_EQ(mesh->getPrepareMask() & 1u, 1u);
    mesh->onPrepareBufferForRendering(0, driver(), 0);
    expectPositions(output(*mesh, 4), combine({{1.0f, &kBase}, {0.5f, &kTarget}}));
    static_cast<CMorphingMesh*>(mesh)->setWeight(1, 1.0f);
    mesh->onPrepareBufferForRendering(0, driver(), 0);
    expectPositions(output(*mesh, 4), combine({{1.0f, &kBase}, {0.5f, &kTarget}}));
}

// A weight channel names a target of the morph record by number (the base not counted).
TEST_F(MorphingMeshTest, AWeightChannelAnimatesTheTargetItNumbers) {
    CMorphingMesh* mesh = static_cast<CMorphingMesh*>(load(1, {kTarget, kOther}, {0.5f, 0.25f}));
    ASSERT_TRUE(mesh);
    bdae::SAnimationSource weight;
    weight.target = "morph";
    weight.kind = 18;
    weight.subTarget = 1;
    weight.valueType = EATT_S32_MS;
    weight.keyStride = sizeof(float);
    bdae::SDatabaseSource clip;
    clip.animations = {weight};
    clip.animationEnd = 1000;
    bdae::SSegmentSource segment;
    segment.end = 1000;
    segment.block = testsupport::animationSegmentBlock({testsupport::bytesOf(std::vector<int32_t>{0, 1000}),
                                                        testsupport::bytesOf(std::vector<float>{0.2f, 0.6f})},
                                                       segment.relocationCount);
    clip.segments = {segment};
    writeModel("weights.bdae", bdae::databaseImage(clip));
    boost::intrusive_ptr<CAnimationSet> set(new CAnimationSet());
    set->addAnimationLibrary("weights.bdae");
    set->build();
    ASSERT_EQ(set->getChannelCount(), 1);

    boost::intrusive_ptr<CSceneNodeAnimator> animator(new CSceneNodeAnimator(set));
    animator->setTarget(root_.get());
    EXPECT_EQ(animator->getTargetSet()->getTarget(0), mesh->getTargetWeight(1));
    animator->onAnimate(500.0f, animator->getTargetSet());
    EXPECT_FLOAT_EQ(mesh->getWeight(2), 0.4f);
    EXPECT_FLOAT_EQ(mesh->getWeight(1), 0.5f);
    EXPECT_EQ(mesh->getTargetWeight(2), nullptr);
}

// Only the vertices of the range are written; the ones after it stay.
TEST(WeightedVertices, SetAndAddTouchOnlyTheirCountAndFollowTheStrides) {
    // Destination: four floats a vertex (three values and a pad), source packed.
    float destination[3 * 4];
    for (float& value : destination)
        value = -1.0f;
    const float source[3 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const SVertexWriter out{reinterpret_cast<uint8_t*>(destination), 16};
    const SVertexReader in{reinterpret_cast<const uint8_t*>(source), 12};
    setWeightedVertex(out, in, 0.5f, 2);
    EXPECT_EQ(std::vector<float>(destination, destination + 12),
              (std::vector<float>{0.5f, 1, 1.5f, -1, 2, 2.5f, 3, -1, -1, -1, -1, -1}));
    addWeightedVertex(out, in, 1.0f, 2);
    EXPECT_EQ(std::vector<float>(destination, destination + 8),
              (std::vector<float>{1.5f, 3, 4.5f, -1, 6, 7.5f, 9, -1}));
    setWeightedVertex(out, in, 0.0f, 2); // weight 0 writes nothing
    addWeightedVertex(out, in, 0.0f, 2);
    EXPECT_EQ(destination[0], 1.5f);
}

} // namespace
