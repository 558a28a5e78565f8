// The skinned, animated box the build imports from its Collada source, played by the engine: halfway
// through its one-second clip the root bone has moved one unit along x and turned 45 degrees about z,
// which carries the tip bone and every corner of the box.
#include "SkinningFixture.h"
#include "lumora/collada/ISceneNodeAnimator.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/core/Timer.h"
#include "lumora/scene/IMeshSceneNode.h"
#include "lumora/scene/SceneNodeWalk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace lumora;

constexpr char kModel[] = "skinned_box.bdae";
constexpr uint32_t kHalfwayMs = 500;
constexpr float kTolerance = 1e-4f;

// The root bone's pose at the clip's middle, from the source's two keys: halfway from the identity to
// a quarter turn about z with a move of two along x.
core::vector3df halfwayPose(const core::vector3df& p) {
    const float c = std::cos(float(M_PI) / 4.0f), s = std::sin(float(M_PI) / 4.0f);
    return core::vector3df(1.0f + c * p.X - s * p.Y, s * p.X + c * p.Y, p.Z);
}

void expectNear(const core::vector3df& actual, const core::vector3df& expected) {
    EXPECT_NEAR(actual.X, expected.X, kTolerance);
    EXPECT_NEAR(actual.Y, expected.Y, kTolerance);
    EXPECT_NEAR(actual.Z, expected.Z, kTolerance);
}

class SkinnedImportTest : public lumoratest::SkinnedStripTest {
protected:
    boost::intrusive_ptr<collada::CRootSceneNode> construct() {
        std::ifstream in(std::string(BUNDLE_MODELS "/") + kModel, std::ios::binary);
        EXPECT_TRUE(in) << kModel;
        sandbox_.write(std::string("bundle/") + kModel, std::string(std::istreambuf_iterator<char>(in), {}));
        return collada::CColladaDatabase::constructScene(driver(), kModel,
                                                         collada::CColladaDatabase::kBuildAnimator, nullptr);
    }
};

TEST_F(SkinnedImportTest, HalfwayThroughTheClipTheBonesAndTheBoxStandWhereTheKeysPutThem) {
    const boost::intrusive_ptr<collada::CRootSceneNode> root = construct();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getAnimators().size(), 1u);
    const boost::intrusive_ptr<scene::ISceneNode> rootBone = root->getSceneNodeFromUID("root_bone");
    const boost::intrusive_ptr<scene::ISceneNode> tipBone = root->getSceneNodeFromUID("tip_bone");
    ASSERT_TRUE(rootBone && tipBone);

    root->getAnimators().front()->animateNode(root.get(), kHalfwayMs);
    root->refreshAbsolutePosition(true);
    expectNear(rootBone->getAbsolutePosition(), core::vector3df(1, 0, 0));
    // The tip bone, one unit up the root bone, swings with it.
    expectNear(tipBone->getAbsolutePosition(), halfwayPose(core::vector3df(0, 1, 0)));

    const boost::intrusive_ptr<scene::ISceneNode> box = root->getSceneNodeFromUID("box");
    ASSERT_NE(box, nullptr);
    scene::IMeshSceneNode* meshNode = nullptr;
    scene::SSceneNodeWalker::walk(box.get(), [&](scene::ISceneNode* node) {
        if (!meshNode) meshNode = dynamic_cast<scene::IMeshSceneNode*>(node);
        return meshNode ? scene::EWalkStep::SKIP : scene::EWalkStep::DESCEND;
    });
    ASSERT_NE(meshNode, nullptr);
    auto* mesh = dynamic_cast<collada::CSkinnedMesh*>(meshNode->getMesh().get());
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getSkinData().getBoneCount(), 2u);
    mesh->setDirty(collada::SSkinningState::ESF_FRAME);
    mesh->skinBuffer(0);
    const scene::CMeshBuffer& source = *mesh->getSkinBuffer(0).sourceBuffer;
    const scene::CMeshBuffer& skinned = *mesh->getMeshBuffer(0);
    const uint32_t vertices = source.getVertexStreams()->getVertexCount();
    ASSERT_GE(vertices, 8u);
    // Each corner follows its own bone; both bones carry the box as one.
    for (uint32_t v = 0; v < vertices; ++v) {
        SCOPED_TRACE(v);
        expectNear(lumoratest::readVector(skinned, video::EVA_POSITION, v),
                   halfwayPose(lumoratest::readVector(source, video::EVA_POSITION, v)));
    }
}

// The clip's pose at a share f of its second: f of a quarter turn about z, moved 2f along x.
core::vector3df poseAt(float f, const core::vector3df& p) {
    const float angle = f * float(M_PI) / 2.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    return core::vector3df(2.0f * f + c * p.X - s * p.Y, s * p.X + c * p.Y, p.Z);
}

// Played frame by frame (the animator takes the time since the last frame), the box's skinned corners
// follow the clip at 0, 250 and 750 ms; past its end the clip starts over, so 1250 ms stands where
// 250 ms did.
TEST_F(SkinnedImportTest, TheSkinnedCornersFollowTheClipAndWrapPastItsEnd) {
    const boost::intrusive_ptr<collada::CRootSceneNode> root = construct();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getAnimators().size(), 1u);
    scene::IMeshSceneNode* meshNode = nullptr;
    scene::SSceneNodeWalker::walk(root.get(), [&](scene::ISceneNode* node) {
        if (!meshNode) meshNode = dynamic_cast<scene::IMeshSceneNode*>(node);
        return meshNode ? scene::EWalkStep::SKIP : scene::EWalkStep::DESCEND;
    });
    ASSERT_NE(meshNode, nullptr);
    auto* mesh = dynamic_cast<collada::CSkinnedMesh*>(meshNode->getMesh().get());
    ASSERT_NE(mesh, nullptr);
    const struct {
        uint32_t ms;
        float share;
    } times[] = {{0, 0.0f}, {250, 0.25f}, {750, 0.75f}, {1250, 0.25f}};
    uint32_t played = 0;
    for (const auto& t : times) {
        SCOPED_TRACE(t.ms);
        os::Timer::tick(); // a new frame: the skin is computed once a frame
        root->getAnimators().front()->animateNode(root.get(), t.ms - played);
        played = t.ms;
        root->refreshAbsolutePosition(true);
        mesh->setDirty(collada::SSkinningState::ESF_FRAME);
        mesh->skinBuffer(0);
        const scene::CMeshBuffer& source = *mesh->getSkinBuffer(0).sourceBuffer;
        const scene::CMeshBuffer& skinned = *mesh->getMeshBuffer(0);
        for (uint32_t v = 0; v < source.getVertexStreams()->getVertexCount(); ++v) {
            SCOPED_TRACE(v);
            expectNear(lumoratest::readVector(skinned, video::EVA_POSITION, v),
                       poseAt(t.share, lumoratest::readVector(source, video::EVA_POSITION, v)));
        }
    }
}

} // namespace
