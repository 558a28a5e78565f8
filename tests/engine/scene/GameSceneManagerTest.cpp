/*
 * Draws frames through the game's scene manager with doubles for nodes, culler, driver and post
 * effects, and checks what was drawn in which order. Nodes and post effects write into one shared
 * log, the driver's calls, so their relative order can be compared as a list of strings. A test
 * adds nodes, enters each in a pass, then calls drawFrame, which empties the log, draws and
 * returns it. Drawing also empties the manager's lists, so nodes must be entered again for every
 * frame.
 */
#include "engine/scene/GameSceneManager.h"
#include "engine/postfx/PostEffects.h"
#include "lumora/RenderListNodes.h"
#include "support/EngineScope.h"
#include "support/MaterialFixtures.h"
#include "support/game/ConstantsScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora::scene;
using scenetest::ListNode;
using Log = std::vector<std::string>;

// Notes the bracket calls in the driver's log.
class RecordingPostEffects : public PostEffects {
public:
    // Keeps a reference to the driver's log, not a copy, so the driver has to outlive this object.
    explicit RecordingPostEffects(testsupport::RecordingVideoDriver* driver)
        : PostEffects(driver), log_(driver->calls) {}
    // Neither override calls the base class, so a bracket call leaves a log line and does no
    // effect work.
    void Begin() override { log_.push_back("PostEffects::Begin"); }
    void Render() override { log_.push_back("PostEffects::Render"); }

private:
    Log& log_;
};

// Reads the lists the game never draws.
class ProbedSceneManager : public GameSceneManager {
public:
    using GameSceneManager::GameSceneManager;
    // Sums both lists, so zero after a frame shows that entries which are not drawn are thrown
    // away too and do not pile up.
    size_t unDrawnEntries() const { return shadowVolumeList_.size() + viewPassList_.size(); }
};

class GameSceneManagerTest : public ::testing::Test {
protected:
    // Meets all three conditions of the post-effect bracket: the constant, the manager's flag and
    // an installed instance. Tests therefore start with it active and switch off what they need.
    GameSceneManagerTest() {
        setPostEffectsConstant(1);
        manager->SetPostEffectsEnabled(true);
        PostEffects::Install(new RecordingPostEffects(driver.get()));
    }
    // Runs before the members are destroyed, so the installed effects are gone while the driver
    // whose log they refer to is still alive.
    ~GameSceneManagerTest() override { PostEffects::Destroy(); }

    void setPostEffectsConstant(int32_t value) { constants.setInt(ConstantId::PostEffects, value); }

    // Puts the node into the scene tree but not into a render list; that takes a call to enter.
    // The pass is stored with the node, and z is its position relative to the parent.
    boost::intrusive_ptr<ListNode> add(const char* name, uint32_t pass, float z,
                                       ISceneNode* parent = nullptr) {
        boost::intrusive_ptr<ListNode> node(new ListNode(name, driver->calls, pass));
        (parent ? parent : manager->getRootSceneNode())->addChild(node);
        node->moveTo(0, 0, z);
        return node;
    }
    // A shadow under a pivot under a model at z: the model's distance orders it.
    boost::intrusive_ptr<ListNode> addShadow(const char* name, float modelZ, int32_t layer) {
        // Model and pivot serve only as parents and are not entered for drawing. The tree keeps
        // them alive after the local pointers are gone.
        boost::intrusive_ptr<ListNode> model = add("model", 99, modelZ);
        boost::intrusive_ptr<ListNode> pivot = add("pivot", 99, 0, model.get());
        // Shadow and pivot both sit at 0 below the model, so the model's z is the only depth in
        // the chain.
        boost::intrusive_ptr<ListNode> shadow = add(name, GRP_SHADOW, 0, pivot.get());
        shadow->setRenderingLayer(layer);
        return shadow;
    }
    // Returns the manager's answer, false for a refused entry. With kNodeLayer the sorting layer
    // is the one set on the node.
    bool enter(ListNode* node, uint32_t pass, lumora::video::CMaterial* material = nullptr) {
        return manager->registerNodeForRendering(node, 0, material, nullptr, pass, nullptr,
                                                 INodeRegisterer::kNodeLayer);
    }
    Log drawFrame() {
        // Drops what setup or an earlier frame has logged, so the result holds this frame alone.
        driver->calls.clear();
        manager->drawAll(nullptr, false, true);
        return driver->calls;
    }
    // A material whose single pass has blending on. The frame test gives it to one node of the
    // pass after the post effect, to show that blending does not move the node to the transparent
    // pass.
    static boost::intrusive_ptr<lumora::video::CMaterial> blending() {
        lumora::video::detail::renderpass::SRenderState state;
        state.set(lumora::video::detail::renderpass::BlendEnable, 1);
        const boost::intrusive_ptr<lumora::video::IShader> shader(
            new testsupport::ShaderDouble(1, "", nullptr));
        return lumora::video::CMaterial::allocate(
            testsupport::RendererBuilder().technique("Default").pass(shader, state).build(nullptr, "glass"),
            "glass", 0);
    }

    // Members are destroyed in reverse order: the manager first, then the driver, the engine and
    // the constants. Moving the manager above the driver would break its construction, which uses
    // the driver.
    gametest::ConstantsScope constants{ConstantId::PostEffects};
    testsupport::EngineScope engine;
    // Two dynamic lights.
    boost::intrusive_ptr<testsupport::RecordingVideoDriver> driver{
        new testsupport::RecordingVideoDriver({480, 320}, 2)};
    boost::intrusive_ptr<ProbedSceneManager> manager{
        new ProbedSceneManager(driver, nullptr, new scenetest::RecordingCuller())};
};

TEST_F(GameSceneManagerTest, OneFrameFollowsTheGamePassOrder) {
    const boost::intrusive_ptr<lumora::video::CMaterial> glass = blending();
    // Three lamps compete for the driver's two dynamic lights. The shadows are added near before
    // far, and high layer before low, so that insertion order cannot produce the expected result.
    std::vector<boost::intrusive_ptr<ListNode>> nodes = {add("camera", ERP_CAMERA, 0),
                                                         add("lamp-far", ERP_LIGHT, 90),
                                                         add("lamp-near", ERP_LIGHT, 10),
                                                         add("lamp-mid", ERP_LIGHT, 50),
                                                         add("solid", ERP_SOLID, 5),
                                                         add("second", ERP_SECOND_SOLID, 5),
                                                         add("sky", ERP_SKY, 5),
                                                         add("volume", ERP_SHADOW_VOLUME, 5),
                                                         add("after", ERP_AFTER_SHADOW, 5),
                                                         add("view", ERP_VIEW, 5),
                                                         add("glass", ERP_TRANSPARENT, 5),
                                                         add("close", GRP_OVER_POST_EFFECTS, 5),
                                                         add("close-glass", GRP_OVER_POST_EFFECTS, 5),
                                                         add("layered", GRP_LAYERED, 5),
                                                         addShadow("shadow-near", 10, 0),
                                                         addShadow("shadow-far", 80, 0),
                                                         addShadow("shadow-tie-high", 40, 2),
                                                         addShadow("shadow-tie-low", 40, 1)};
    // A refused entry ends the test at once, since the log comparison below would only show it as
    // a puzzling gap.
    for (const boost::intrusive_ptr<ListNode>& node : nodes)
        ASSERT_TRUE(enter(node.get(), node->registrations[0].pass,
                          node->getName() == std::string("close-glass") ? glass.get() : nullptr));

    // Lamps at 10 and 50 take the two lights and the one at 90 is dropped. Shadows go from far to
    // near, 80, 40, 40, 10, and the tie at 40 is settled by the lower layer first. The volume and
    // view nodes were accepted but do not appear.
    const Log expected = {"PostEffects::Begin",
                          "render camera",
                          "render lamp-near",
                          "render lamp-mid",
                          "render solid",
                          "render second",
                          "render sky",
                          "render after",
                          "render glass",
                          "PostEffects::Render",
                          "render close",
                          "render close-glass",
                          "render layered",
                          "render shadow-far",
                          "render shadow-tie-low",
                          "render shadow-tie-high",
                          "render shadow-near"};
    EXPECT_EQ(drawFrame(), expected);
    EXPECT_EQ(manager->unDrawnEntries(), 0u);
    // The current pass is reset once the frame ends.
    EXPECT_EQ(manager->getCurrentPass(), ERP_NONE);
    // Nothing was entered again, so only the bracket is left.
    EXPECT_EQ(drawFrame(), (Log{"PostEffects::Begin", "PostEffects::Render"})); // every list was emptied
}

// The bracket needs the flag, constant 431 at 1 or more and an instance; without the flag pass 10
// joins pass 3 (here the solid list) and is drawn before the post effect.
TEST_F(GameSceneManagerTest, ThePostEffectBracketNeedsFlagConstantAndInstance) {
    struct Case {
        bool flag;
        int32_t constant;
        bool instance;
        Log expected;
    };
    // The node of the late pass comes after Render, so the effect does not cover it.
    const Log bracketed = {"PostEffects::Begin", "render solid", "render glass", "PostEffects::Render",
                           "render close"};
    const Log plain = {"render solid", "render glass", "render close"};
    // Same three nodes, but the late one now sorts among the solids, where its layer puts it
    // ahead.
    const Log joined = {"render close", "render solid", "render glass"};
    // Any constant from 1 up counts as on, while 0 and -1 both count as off. In the last row
    // constant and instance are present, so the missing flag alone causes the joining.
    const Case cases[] = {{true, 1, true, bracketed}, {true, 5, true, bracketed}, {true, 0, true, plain},
                          {true, -1, true, plain},    {true, 1, false, plain},    {false, 1, true, joined}};
    const boost::intrusive_ptr<ListNode> solid = add("solid", ERP_SOLID, 5);
    const boost::intrusive_ptr<ListNode> glass = add("glass", ERP_TRANSPARENT, 5);
    const boost::intrusive_ptr<ListNode> close = add("close", GRP_OVER_POST_EFFECTS, 5);
    close->setRenderingLayer(1); // drawn first among the solids it joins
    for (const Case& c : cases) {
        // Flag, constant and instance are set before the nodes are entered, so registration and
        // drawing both see the row's values.
        manager->SetPostEffectsEnabled(c.flag);
        setPostEffectsConstant(c.constant);
        // Only the last row needs this, because the row before it destroys the instance the
        // fixture installed.
        if (c.instance && !PostEffects::GetInstance())
            PostEffects::Install(new RecordingPostEffects(driver.get()));
        if (!c.instance) PostEffects::Destroy();
        // Entered in every round, as the previous frame emptied the lists.
        EXPECT_TRUE(enter(solid.get(), ERP_SOLID));
        EXPECT_TRUE(enter(glass.get(), ERP_TRANSPARENT));
        EXPECT_TRUE(enter(close.get(), GRP_OVER_POST_EFFECTS));
        EXPECT_EQ(drawFrame(), c.expected) << c.flag << " " << c.constant << " " << c.instance;
    }
}

TEST_F(GameSceneManagerTest, RefusedRegistrations) {
    const boost::intrusive_ptr<ListNode> node = add("node", ERP_CAMERA, 5);
    EXPECT_TRUE(enter(node.get(), ERP_CAMERA));
    // The same node in the same pass a second time is refused, as are an unaccepted pass number
    // and a null node below.
    EXPECT_FALSE(enter(node.get(), ERP_CAMERA));
    EXPECT_FALSE(enter(node.get(), 13));
    EXPECT_FALSE(enter(nullptr, GRP_LAYERED));
    // One draw of the node: the refused entries left nothing behind.
    EXPECT_EQ(drawFrame(), (Log{"PostEffects::Begin", "render node", "PostEffects::Render"}));
}

TEST_F(GameSceneManagerTest, DisablingThePostEffectsClearsTheFlag) {
    // The fixture has turned the flag on, so the change below is a real one.
    EXPECT_TRUE(manager->IsPostEffectsEnabled());
    manager->DisablePostEffects();
    EXPECT_FALSE(manager->IsPostEffectsEnabled());
}

} // namespace
