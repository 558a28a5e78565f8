/*
 * Drives the scene manager directly: its clock, the render lists with their sorting, views,
 * deletions, node factories and the attributes of the root. Most draw tests register parts with
 * enter and run them with draw, which returns what was logged, so an expected list is the draw
 * order itself. Nodes and driver share one log, except where a collector brings a driver of its
 * own. Lists are emptied by a draw unless it is told to keep them, so later steps of a test
 * register their parts again.
 */
#include "RenderListNodes.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/core/Timer.h"
#include "lumora/io/CAttributes.h"
#include "lumora/scene/DrawInfoOrder.h"
#include "lumora/scene/MaterialPairAnswers.h"
#include "support/MaterialFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::scene;
using scenetest::ListNode;
using scenetest::renderData;

// Each test gets a fresh scene. With no camera set, distances are measured from the origin, so the
// z given to add is the distance of the node.
class SceneManagerTest : public ::testing::Test {
protected:
    boost::intrusive_ptr<ListNode> add(const char* name, uint32_t pass = ERP_SOLID, float z = 0) {
        boost::intrusive_ptr<ListNode> node(new ListNode(name, log(), pass));
        scene.root()->addChild(node);
        node->moveTo(0, 0, z);
        return node;
    }
    // Returns the manager's answer, which is false for a refused entry. By default the node's own
    // layer and its own position decide the order; the last two arguments replace them for this
    // one entry.
    bool enter(ListNode* node, uint32_t pass, video::CMaterial* material = nullptr, void* data = nullptr,
               int32_t layer = INodeRegisterer::kNodeLayer, const float* sortPosition = nullptr) {
        return scene.manager->registerNodeForRendering(node, 0, material, data, pass, sortPosition, layer);
    }
    // Clears the log first and returns a copy, so a result holds this draw alone and stays
    // unchanged when later draws are logged.
    std::vector<std::string> draw(bool clearLists = true) {
        log().clear();
        scene.manager->drawRenderLists(scene.driver.get(), clearLists);
        return log();
    }
    // A reference to the driver's list, so that nodes created with it write between the driver's
    // own calls.
    std::vector<std::string>& log() { return scene.driver->calls; }

    // A renderer whose one technique has a single pass: blending or a second-solid shader as asked.
    static boost::intrusive_ptr<video::CMaterial> makeMaterial(const char* name, bool blends,
                                                               bool secondSolid) {
        // The two flags are the properties by which the automatic pass is chosen: blending makes a
        // part transparent, the shader's flag makes it second solid, and with neither it is solid.
        video::detail::renderpass::SRenderState state;
        if (blends) state.set(video::detail::renderpass::BlendEnable, 1);
        const boost::intrusive_ptr<video::IShader> shader(
            new testsupport::ShaderDouble(1, "", nullptr, {}, {}, secondSolid));
        return video::CMaterial::allocate(
            testsupport::RendererBuilder().technique("Default").pass(shader, state).build(nullptr, name),
            name, 0);
    }

    // The manager draws into its own lists; culling does nothing. The driver has two dynamic lights.
    scenetest::TestScene scene{new scenetest::RecordingCuller(), 2};
    SceneManagerTest() { scene.manager->setRegisterer(nullptr); }
};

// The step handed on to the scene is held between 0 and 100, while the time adds the full value: 0
// + 250 = 250, then 250 - 5 = 245, then 285. A step of 0 still counts as a frame.
TEST_F(SceneManagerTest, AnimationStepsAreClampedButTimeFollowsTheCaller) {
    struct Step {
        float time;
        bool timeOnly;
        float delta, now;
    };
    const Step steps[] = {
        {250, false, 100, 250}, {-5, false, 0, 245}, {40, true, 40, 285}, {0, false, 0, 285}};
    uint32_t frames = 0;
    for (const Step& step : steps) {
        scene.manager->animate(step.time, step.timeOnly);
        EXPECT_EQ(scene.manager->getDeltaTime(), step.delta);
        EXPECT_EQ(scene.manager->getTime(), step.now);
        EXPECT_EQ(scene.manager->getFrameCount(), ++frames);
    }
}

// The timer takes a plain function, which cannot capture anything, so the fake time has to be a
// global.
uint64_t fakeMicroseconds = 0;
uint64_t fakeClock() {
    return fakeMicroseconds;
}

TEST_F(SceneManagerTest, MeasuredStepComesFromTheEngineClock) {
    os::Timer::setClock(&fakeClock);
    fakeMicroseconds = 5'000'000;
    // Ties engine time 1000 to the present clock value. 40'000 microseconds later the timer stands
    // at 1000 + 40 = 1040 milliseconds.
    os::Timer::setTime(1000);
    fakeMicroseconds += 40'000;
    os::Timer::tick();
    // This step value makes the manager take the time from the engine timer instead of adding the
    // argument.
    scene.manager->animate(-123456.0f, false);
    EXPECT_EQ(scene.manager->getTime(), 1040.0f);
    EXPECT_EQ(scene.manager->getDeltaTime(), 100.0f); // 1040 since 0, clamped
    // 16'000 microseconds are 16 milliseconds; that is below the limit, so the step is passed on
    // whole.
    fakeMicroseconds += 16'000;
    os::Timer::tick();
    scene.manager->animate(-123456.0f, false);
    EXPECT_EQ(scene.manager->getTime(), 1056.0f);
    EXPECT_EQ(scene.manager->getDeltaTime(), 16.0f);
    // The clock is shared by the whole process. Left in place, the fake would stop the time for
    // the tests that run later.
    os::Timer::setClock(nullptr);
}

// Logs its node's animation and hands the manager an inverse-kinematics animator each time.
class IKHandingAnimator : public scenetest::RecordingAnimator {
public:
    IKHandingAnimator(std::vector<std::string>& log, const boost::intrusive_ptr<ISceneNodeAnimator>& ik)
        : log(log), ik(ik) {}
    // Reaches the manager through the node, so the node must already be part of the scene when it
    // is animated.
    void animateNode(ISceneNode* node, uint32_t timeMs) override {
        log.push_back(std::string("animate ") + node->getName());
        node->getSceneManager()->addIKAnimator(ik);
    }
    std::vector<std::string>& log;
    boost::intrusive_ptr<ISceneNodeAnimator> ik;
};

class LoggingIK : public scenetest::RecordingAnimator {
public:
    explicit LoggingIK(std::vector<std::string>& log) : log(log) {}
    // Called without a node by the manager. A node would change the logged text, so the plain "ik
    // 30" also proves that none was passed.
    void animateNode(ISceneNode* node, uint32_t timeMs) override {
        log.push_back((node ? std::string("ik with node ") : std::string("ik ")) + std::to_string(timeMs));
    }
    std::vector<std::string>& log;
};

// Both nodes hand over the same animator, and it runs once for each hand-over, after all nodes
// have been animated. Two runs again in the second frame show that the list is emptied between
// frames. The step of 250 reaches it as 100, the limit.
TEST_F(SceneManagerTest, InverseKinematicsRunsOnceAfterTheNodeAnimation) {
    boost::intrusive_ptr<ISceneNodeAnimator> ik(new LoggingIK(log()));
    for (const char* name : {"arm", "leg"})
        add(name)->addAnimator(new IKHandingAnimator(log(), ik));
    scene.manager->animate(30, false);
    EXPECT_EQ(log(), (std::vector<std::string>{"animate arm", "animate leg", "ik 30", "ik 30"}));
    log().clear();
    scene.manager->animate(250, false);
    EXPECT_EQ(log(), (std::vector<std::string>{"animate arm", "animate leg", "ik 100", "ik 100"}));
}

// The solver must run once per frame whether the model is animated at once or later. The second
// frame in each mode would show hand-overs that pile up or stop.
TEST_F(SceneManagerTest, AModelRootHandsItsIKSolverToTheManagerEveryFrameInEitherMode) {
    boost::intrusive_ptr<collada::CRootSceneNode> model(new collada::CRootSceneNode(0));
    model->setIKSolver(new LoggingIK(log()));
    scene.root()->addChild(model);
    for (int32_t mode : {collada::CRootSceneNode::EAM_IMMEDIATE, collada::CRootSceneNode::EAM_DEFERRED}) {
        model->setAnimationMode(mode);
        for (int frame = 0; frame < 2; ++frame) {
            log().clear();
            scene.manager->animate(30, false);
            EXPECT_EQ(log(), std::vector<std::string>{"ik 30"}) << "mode " << mode << ", frame " << frame;
        }
    }
    // Without a solver the model has nothing to hand over, and none is left from the frames
    // before.
    model->setIKSolver(nullptr);
    log().clear();
    scene.manager->animate(30, false);
    EXPECT_TRUE(log().empty());
}

TEST_F(SceneManagerTest, SolidsByLayerAndTransparentsByDistance) {
    auto low = add("low");
    auto high = add("high");
    // The layers are given with the entries, and the lower one is entered first, so the result can
    // come only from sorting the higher layer to the front.
    EXPECT_TRUE(enter(low.get(), ERP_SOLID, nullptr, nullptr, 1));
    EXPECT_TRUE(enter(high.get(), ERP_SOLID, nullptr, nullptr, 3));
    EXPECT_EQ(draw(), (std::vector<std::string>{"render high", "render low"}));

    auto nearer = add("nearer", ERP_TRANSPARENT, 2);   // squared distance 4
    auto farther = add("farther", ERP_TRANSPARENT, 3); // 9
    // Entered nearest first, drawn farthest first, as blending needs what lies behind to be there
    // already.
    enter(nearer.get(), ERP_TRANSPARENT);
    enter(farther.get(), ERP_TRANSPARENT);
    EXPECT_EQ(draw(), (std::vector<std::string>{"render farther", "render nearer"}));
    // The offset is added to the squared distance: 4 + 10 = 14 is more than 9, so the nearer node
    // now goes first.
    nearer->setCameraOffset(10);
    enter(nearer.get(), ERP_TRANSPARENT);
    enter(farther.get(), ERP_TRANSPARENT);
    EXPECT_EQ(draw(), (std::vector<std::string>{"render nearer", "render farther"}));
    // A sort position replaces the node's own.
    const float far[3] = {0, 0, 100};
    // With the given position the squared distance of farther is 100 * 100 = 10000, well above the
    // 14 of nearer, which keeps its offset.
    enter(nearer.get(), ERP_TRANSPARENT);
    enter(farther.get(), ERP_TRANSPARENT, nullptr, nullptr, INodeRegisterer::kNodeLayer, far);
    EXPECT_EQ(draw(), (std::vector<std::string>{"render farther", "render nearer"}));
}

// A node whose parts have the material keys it is given.
class KeyedPartsNode : public ListNode {
public:
    // The keys are indexed by part number. The parts used below start at 1, so the first key is
    // only a filler.
    KeyedPartsNode(const char* name, std::vector<std::string>& log, std::vector<int32_t> keys)
        : ListNode(name, log, ERP_SOLID), keys(std::move(keys)) {}
    // A part without a key throws here instead of being sorted by a random value.
    int32_t getPartMaterialKey(uint32_t part) const override { return keys.at(part); }
    std::vector<int32_t> keys;
};

// Parts of one material go by their material key, whichever node they belong to.
TEST_F(SceneManagerTest, PartsOfOneMaterialGoByTheirMaterialKeys) {
    const boost::intrusive_ptr<video::CMaterial> material = makeMaterial("shared", false, false);
    boost::intrusive_ptr<KeyedPartsNode> a(new KeyedPartsNode("a", log(), {0, 30, 10, 20}));
    boost::intrusive_ptr<KeyedPartsNode> b(new KeyedPartsNode("b", log(), {0, 15, 40}));
    scene.root()->addChild(a);
    scene.root()->addChild(b);
    for (uintptr_t part : {1, 2, 3})
        enter(a.get(), ERP_SOLID, material.get(), renderData(part));
    for (uintptr_t part : {2, 1})
        enter(b.get(), ERP_SOLID, material.get(), renderData(part));
    // By part, a has the keys 30, 10 and 20, and b has 15 and 40. Sorted together that gives 10,
    // 15, 20, 30, 40, so parts of the two nodes alternate within the one material.
    EXPECT_EQ(draw(), (std::vector<std::string>{"render a 2", "render b 1", "render a 3", "render a 1",
                                                "render b 2"}));
}

// The sort keeps its answers' storage from frame to frame: answers reset for other materials are
// theirs, never the last frame's for the same positions.
TEST_F(SceneManagerTest, PairAnswersResetForOtherMaterialsAnswerForThem) {
    const boost::intrusive_ptr<video::CMaterial> opaque = makeMaterial("opaque", false, false);
    const boost::intrusive_ptr<video::CMaterial> blending = makeMaterial("blending", true, false);
    // Makes sure that swapping the two materials changes the answer. Otherwise answers left from
    // the frame before would be right by chance and the test would show nothing.
    ASSERT_NE(video::CMaterial::batchOrderLess(*opaque, *blending),
              video::CMaterial::batchOrderLess(*blending, *opaque));
    ASSERT_FALSE(areBatchCompatible(opaque.get(), blending.get()));
    CMaterialPairAnswers answers;
    // The same two positions hold different materials in each frame: first one order, then the
    // reverse, then one material twice.
    const std::vector<const video::CMaterial*> frames[] = {
        {opaque.get(), blending.get()}, {blending.get(), opaque.get()}, {opaque.get(), opaque.get()}};
    for (const std::vector<const video::CMaterial*>& materials : frames) {
        // Has to come before the questions, since the answers are asked for by position in this
        // list and not by material.
        answers.reset(materials);
        EXPECT_EQ(answers.orderLess(0, 1), video::CMaterial::batchOrderLess(*materials[0], *materials[1]));
        EXPECT_EQ(answers.compatible(0, 1), areBatchCompatible(materials[0], materials[1]));
    }
}

TEST_F(SceneManagerTest, LightsAreCutToTheDriversLimit) {
    // The nearest light, c, is moved to layer 1 and so comes after both lights of the lower layer.
    // The limit of two then cuts it, leaving b at distance 3 before a at 5.
    auto a = add("a", ERP_LIGHT, 5);
    auto b = add("b", ERP_LIGHT, 3);
    auto c = add("c", ERP_LIGHT, 1);
    c->setRenderingLayer(1);
    for (ListNode* light : {a.get(), b.get(), c.get()})
        enter(light, ERP_LIGHT);
    EXPECT_EQ(draw(), (std::vector<std::string>{"render b", "render a"}));

    // Same distance: half the squared extent comes off, so the bigger light sorts first.
    auto big = add("big", ERP_LIGHT, 5);
    // Entered after a and at the same distance, so nothing but its box can put it first.
    big->box = core::aabbox3df(-4, -4, -4, 4, 4, 4);
    enter(a.get(), ERP_LIGHT);
    enter(big.get(), ERP_LIGHT);
    EXPECT_EQ(draw(), (std::vector<std::string>{"render big", "render a"}));
}

// With a limit of 0 the light's entry is dropped when the lists are drawn, and the empty log shows
// that no other driver call is made for it either.
TEST(SceneManagerLightTest, ADriverWithoutDynamicLightsDrawsNoLight) {
    scenetest::TestScene dark(new scenetest::RecordingCuller(), 0);
    dark.manager->setRegisterer(nullptr);
    boost::intrusive_ptr<ListNode> lamp(new ListNode("lamp", dark.driver->calls, ERP_LIGHT));
    dark.root()->addChild(lamp);
    dark.manager->registerNodeForRendering(lamp.get(), 0, nullptr, nullptr, ERP_LIGHT, nullptr,
                                           INodeRegisterer::kNodeLayer);
    dark.driver->calls.clear();
    dark.manager->drawRenderLists(dark.driver.get(), true);
    EXPECT_TRUE(dark.driver->calls.empty());
}

TEST_F(SceneManagerTest, RefusedRegistrations) {
    auto node = add("node");
    // The camera pass takes a single entry until the lists are emptied; the second attempt is
    // refused even for the same node.
    EXPECT_TRUE(enter(node.get(), ERP_CAMERA));
    EXPECT_FALSE(enter(node.get(), ERP_CAMERA));
    // Pass numbers beyond the known ones, the pass for nothing and a null node are each refused
    // without changing the lists, as the single render below confirms.
    EXPECT_FALSE(enter(node.get(), 12));
    EXPECT_FALSE(enter(node.get(), ERP_NONE));
    EXPECT_FALSE(enter(nullptr, ERP_SOLID));
    EXPECT_EQ(draw(), std::vector<std::string>{"render node"});
}

TEST_F(SceneManagerTest, AutomaticPassFollowsTheMaterial) {
    const auto blending = makeMaterial("blending", true, false);
    const auto second = makeMaterial("second", false, true);
    const auto plain = makeMaterial("plain", false, false);
    auto glass = add("glass");
    auto decal = add("decal");
    auto wall = add("wall");
    // Entered in an order that differs from the expected one, so the draw order must come from the
    // passes chosen for the materials.
    enter(decal.get(), ERP_AUTOMATIC, second.get());
    enter(glass.get(), ERP_AUTOMATIC, blending.get());
    enter(wall.get(), ERP_AUTOMATIC, plain.get());
    // Solid, second solid, then transparent.
    EXPECT_EQ(draw(), (std::vector<std::string>{"render wall", "render decal", "render glass"}));
}

// Counts the draws of a collector's driver and the end of the collection.
class TestCollector : public IBatchCompiler {
public:
    // The caller gets a pointer to a member, so the collector must outlive the drawing.
    video::IVideoDriver* getDriver() override { return &driver; }
    void end() override { driver.calls.push_back("end"); }
    testsupport::RecordingVideoDriver driver;
};

// A collector gathers parts into batches, so for the length of the collection the manager sends
// transparent parts to the solid list, both those marked as transparent and those whose material
// blends.
TEST_F(SceneManagerTest, CollectorDrawingKeepsTransparentPartsOpaque) {
    auto glass = add("glass");
    // Replaces the registration the node was made with. Drawing into the collector registers the
    // tree itself, so enter is not used here.
    glass->registrations = {ListNode::Registration(ERP_AUTOMATIC)};
    glass->registrations[0].material = makeMaterial("blending", true, false);
    auto window = add("window", ERP_TRANSPARENT);
    TestCollector collector;
    scene.manager->drawIntoCollector(nullptr, collector);
    // Both went to the solid list (null material first), drawn into the collector's driver.
    EXPECT_EQ(log(), (std::vector<std::string>{"render window", "render glass"}));
    // The nodes still log into the scene's driver and only driver calls land here, which is why
    // the two lists are compared separately. The batch is flushed before the collection ends.
    EXPECT_EQ(collector.driver.calls, (std::vector<std::string>{"flushBatch", "end"}));
    EXPECT_TRUE(collector.driver.isOptionOn(video::EDO_BATCHING));
    // The collector's driver is in use only during the collection; afterwards the manager is back
    // on its own.
    EXPECT_EQ(scene.manager->getVideoDriver(), scene.driver.get());
    // Outside the collector transparent parts are transparent again.
    enter(glass.get(), ERP_AUTOMATIC, glass->registrations[0].material.get());
    enter(window.get(), ERP_SOLID);
    EXPECT_EQ(draw(), (std::vector<std::string>{"render window", "render glass"}));
}

// The first draw keeps the entries and the second still finds them but empties the lists, so the
// third has nothing to draw.
TEST_F(SceneManagerTest, ListsKeptOrClearedAfterDrawing) {
    auto node = add("node");
    enter(node.get(), ERP_SOLID);
    EXPECT_EQ(draw(false), std::vector<std::string>{"render node"});
    EXPECT_EQ(draw(true), std::vector<std::string>{"render node"});
    EXPECT_TRUE(draw(true).empty());
}

// Notes what the scene manager publishes as the current and next entries while it renders.
class EntryWatcher : public ListNode {
public:
    using ListNode::ListNode;
    // Asks the manager from inside the draw, the time at which the current entry is set. The next
    // entry is asked for with null outputs, which is allowed when only the node is wanted.
    void render(uint32_t part) override {
        void* data = nullptr;
        int32_t key = -1;
        ISceneNode* current = getSceneManager()->getCurrentRenderEntry(&data, &key);
        ISceneNode* next = getSceneManager()->getNextRenderEntry(nullptr, nullptr);
        log.push_back(std::string(current->getName()) + " " +
                      std::to_string(reinterpret_cast<uintptr_t>(data)) + " key " + std::to_string(key) +
                      " next " + (next ? next->getName() : "none"));
    }
};

TEST_F(SceneManagerTest, CurrentAndNextEntriesDuringTheDraw) {
    boost::intrusive_ptr<EntryWatcher> first(new EntryWatcher("first", log(), ERP_SOLID));
    boost::intrusive_ptr<EntryWatcher> second(new EntryWatcher("second", log(), ERP_SOLID));
    scene.root()->addChild(first);
    scene.root()->addChild(second);
    // The layers 5 and 2 fix the order of the two nodes and come back as the keys in the log. The
    // last entry has no successor, so its next node is null.
    enter(first.get(), ERP_SOLID, nullptr, renderData(7), 5);
    enter(second.get(), ERP_SOLID, nullptr, renderData(8), 2);
    EXPECT_EQ(draw(), (std::vector<std::string>{"first 7 key 5 next second", "second 8 key 2 next none"}));
    // The current entry is reset after the draw, so a call from outside does not get a node that
    // may be gone.
    EXPECT_EQ(scene.manager->getCurrentRenderEntry(nullptr, nullptr), nullptr);
}

TEST_F(SceneManagerTest, ShadowVolumesWithoutAFillMaterial) {
    auto volume = add("volume");
    // Lowers the flag so that its state after the draw tells whether the draw touched the render
    // state.
    scene.driver->clearRenderStateDirty();
    draw();
    EXPECT_FALSE(scene.driver->isRenderStateDirty()); // an empty list leaves the colour writes alone

    enter(volume.get(), ERP_SHADOW_VOLUME, nullptr, renderData(2));
    enter(volume.get(), ERP_SHADOW_VOLUME, nullptr, renderData(1));
    EXPECT_EQ(draw(), (std::vector<std::string>{"render volume 1", "render volume 2"}));
    // The volumes are drawn with a changed colour mask. All four channels must be on again
    // afterwards, or later parts would leave no colour; the raised flag shows that the mask was
    // written in between.
    EXPECT_EQ(scene.driver->getColorMask(), 0xF);
    EXPECT_TRUE(scene.driver->isRenderStateDirty());

    // A reference to the one material shared by the whole process, so assigning to it installs the
    // fill for every manager. The reset at the end of the test keeps it from reaching other tests.
    boost::intrusive_ptr<video::CMaterial>& fill = video::getStencilShadowMaterial();
    fill = testsupport::makeNamedMaterial("shadow");
    enter(volume.get(), ERP_SHADOW_VOLUME, nullptr, renderData(1));
    // Four different colours, so that a swapped corner is noticed. The vertices run left bottom,
    // left top, right bottom, right top, which picks the entries 2, 0, 3, 1.
    const video::SColor corners[4] = {video::SColor(1, 0, 0, 10), video::SColor(2, 0, 0, 20),
                                      video::SColor(3, 0, 0, 30), video::SColor(4, 0, 0, 40)};
    scene.manager->setShadowColors(corners); // left top, right top, left bottom, right bottom
    // After the volumes one quad of four vertices fills the screen. World, view and projection are
    // set before it and set again after it, so that the following parts are drawn with the scene's
    // transforms.
    EXPECT_EQ(draw(), (std::vector<std::string>{"render volume 1", "setMaterial shadow",
                                                "setTransform world at (0, 0, 0)", "setTransform view",
                                                "setTransform projection", "draw type=4 first=0 count=4",
                                                "setTransform world at (0, 0, 0)", "setTransform view",
                                                "setTransform projection"}));
    // The quad's corners: (-1, -1), (-1, 1), (1, -1), (1, 1).
    EXPECT_EQ(scene.driver->colorsAtDraw,
              (std::vector<video::SColor>{corners[2], corners[0], corners[3], corners[1]}));
    EXPECT_EQ(fill->getTechnique(), 255);
    fill.reset();
}

// Logs each call the manager makes, so that the order of selecting, beginning and ending the
// passes can be compared.
class TwoPassView : public IRenderView {
public:
    explicit TwoPassView(std::vector<std::string>& log) : log(log) {}
    int32_t getPassCount() override { return 2; }
    void selectPass(int32_t index) override { log.push_back("pass " + std::to_string(index)); }
    void begin(video::IVideoDriver*) override { log.push_back("begin"); }
    void beginPass(video::IVideoDriver*) override { log.push_back("beginPass"); }
    void endPass(video::IVideoDriver*) override { log.push_back("endPass"); }
    std::vector<std::string>& log;
};

TEST_F(SceneManagerTest, ViewPassEntriesDoNotPileUpWithoutViews) {
    auto mirror = add("mirror");
    // Entered while no view exists. Drawing the views must still empty the list, or entries would
    // collect frame after frame and appear once a view is added.
    enter(mirror.get(), ERP_VIEW);
    scene.manager->drawViews();
    log().clear();
    boost::intrusive_ptr<TwoPassView> view(new TwoPassView(log()));
    scene.manager->addRenderView(view);
    scene.manager->drawViews();
    // Without entries the view is not even begun.
    EXPECT_TRUE(log().empty()); // the earlier entry was dropped
}

TEST_F(SceneManagerTest, ViewPassDrawsEachPassThroughTheViewsCamera) {
    // The two cameras look in different directions, and only the second belongs to the view. The
    // first is active before and must be active again afterwards.
    boost::intrusive_ptr<CCameraSceneNode> main(
        new CCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1), false));
    boost::intrusive_ptr<CCameraSceneNode> other(
        new CCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), false));
    scene.root()->addChild(main);
    scene.root()->addChild(other);
    scene.manager->setActiveCamera(main);
    boost::intrusive_ptr<TwoPassView> view(new TwoPassView(log()));
    view->setCamera(other);
    // Differs from the driver's default colour, so the check at the end shows that the old clear
    // colour was put back.
    view->setClearColor(video::SColor(1, 2, 3, 4));
    scene.manager->addRenderView(view);
    auto mirror = add("mirror");
    enter(mirror.get(), ERP_VIEW);
    log().clear();
    scene.manager->drawViews();
    // The camera is applied before the pass begins, and the buffers are cleared before the entries
    // are drawn. The entry appears in both passes, so the list has to be kept until the last one.
    const std::vector<std::string> pass = {"setTransform projection", "setTransform view", "beginPass",
                                           "clearBuffers 3",          "render mirror",     "endPass"};
    std::vector<std::string> expected = {"begin", "pass 0"};
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.push_back("pass 1");
    expected.insert(expected.end(), pass.begin(), pass.end());
    EXPECT_EQ(log(), expected);
    EXPECT_EQ(scene.manager->getActiveCamera(), main.get());
    EXPECT_EQ(scene.driver->getRenderState().ClearColor, video::SColor());
    log().clear();
    scene.manager->drawViews();
    EXPECT_TRUE(log().empty()); // emptied after the last pass
}

TEST_F(SceneManagerTest, QueuedNodesLeaveAfterTheDraw) {
    auto doomed = add("doomed");
    enter(doomed.get(), ERP_SOLID);
    // Queueing does not detach the node: it keeps its parent and its entry in the list until the
    // draw is over. A null node is ignored.
    scene.manager->queueNodeForDeletion(doomed);
    scene.manager->queueNodeForDeletion(nullptr);
    EXPECT_EQ(doomed->getParent(), scene.root());
    EXPECT_EQ(draw(), std::vector<std::string>{"render doomed"});
    EXPECT_EQ(doomed->getParent(), nullptr);
}

TEST_F(SceneManagerTest, RegisterSubtreeSkipsHiddenSubtrees) {
    auto hidden = add("hidden");
    // This child is visible itself and would be registered if the walk went on below its hidden
    // parent.
    hidden->addChild(new ListNode("under-hidden", log(), ERP_SOLID));
    hidden->setVisible(false);
    auto shown = add("shown");
    shown->setRenderingLayer(2);
    boost::intrusive_ptr<ListNode> child(new ListNode("child", log(), ERP_SOLID));
    child->setRenderingLayer(1);
    shown->addChild(child);
    // A null start means the root. The layers 2 and 1 make the expected order independent of the
    // order of the walk.
    scene.manager->registerSubtree(nullptr);
    EXPECT_EQ(draw(), (std::vector<std::string>{"render shown", "render child"}));
}

class NamedFactory : public ISceneNodeFactory {
public:
    NamedFactory(const char* known, int32_t id) : known(known), id(id) {}
    // Null tells the manager to ask the next factory. A factory that knows the name also attaches
    // the node, since the manager relies on it being in the tree already.
    boost::intrusive_ptr<ISceneNode> addSceneNode(const char* typeName, ISceneNode* parent) override {
        if (known != typeName) return nullptr;
        boost::intrusive_ptr<ISceneNode> node(new scenetest::TestNode(id));
        parent->addChild(node);
        return node;
    }
    std::string known;
    int32_t id;
};

// The factory for trees is the newest but does not know rocks, so the question passes to the one
// before it, which makes the node with id 2. The older factory for rocks is never reached.
TEST_F(SceneManagerTest, TheNewestFactoryThatKnowsANameMakesTheNode) {
    EXPECT_EQ(scene.manager->getSceneNodeFactoryCount(), 1u); // the default factory
    EXPECT_EQ(scene.manager->addSceneNode("rock"), nullptr);
    scene.manager->registerSceneNodeFactory(new NamedFactory("rock", 1));
    scene.manager->registerSceneNodeFactory(new NamedFactory("rock", 2));
    scene.manager->registerSceneNodeFactory(new NamedFactory("tree", 3));
    auto node = scene.manager->addSceneNode("rock");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getID(), 2);
    EXPECT_EQ(node->getParent(), scene.root());
    EXPECT_EQ(scene.manager->getSceneNodeFromId(2), node);
    // Clearing detaches the node from the root; the pointer held here keeps it alive for the
    // check.
    scene.manager->clear();
    EXPECT_EQ(node->getParent(), nullptr);
}

// Setting the active camera again is silent, while setting null counts as a change. That makes two
// entries in the culler's log for three calls.
TEST_F(SceneManagerTest, SameActiveCameraIsNotAnnouncedAgain) {
    boost::intrusive_ptr<CCameraSceneNode> camera(
        new CCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1), false));
    scene.recordingCuller().log.clear();
    scene.manager->setActiveCamera(camera);
    scene.manager->setActiveCamera(camera);
    scene.manager->setActiveCamera(nullptr);
    EXPECT_EQ(scene.recordingCuller().log, (std::vector<std::string>{"camera", "camera"}));
}

TEST_F(SceneManagerTest, ReadingAttributesResetsTheRoot) {
    ISceneNode* root = scene.root();
    // Changes the root away from its defaults first. The attributes read below contain only a name
    // and an id, so the rest must go back to the defaults instead of keeping the values set here.
    root->setPosition(core::vector3df(1, 2, 3));
    root->setVisible(false);
    root->setAutomaticCulling(0, EAC_BOX);
    root->setIsDebugObject(true);
    boost::intrusive_ptr<io::CAttributes> attributes(new io::CAttributes());
    attributes->addString("Name", "island", false);
    attributes->addInt("Id", 9, false);
    scene.manager->deserializeAttributes(attributes.get(), nullptr);
    EXPECT_STREQ(root->getName(), "island");
    EXPECT_EQ(root->getID(), 9);
    EXPECT_EQ(root->getPosition(), core::vector3df(0, 0, 0));
    EXPECT_TRUE(root->isEffectivelyVisible());
    EXPECT_EQ(root->getAutomaticCulling(0), EAC_OFF);
    EXPECT_FALSE(root->isDebugObject());
    EXPECT_EQ(root->getAbsoluteTransformation(), core::IdentityMatrix);

    boost::intrusive_ptr<io::CAttributes> out(new io::CAttributes());
    // The ambient light is kept by the manager, but it is saved with the root's attributes, from
    // where a scene file brings it back.
    scene.manager->setAmbientLight(video::SColorf(0.5f, 0.25f, 0, 1));
    scene.root()->serializeAttributes(out.get(), nullptr);
    ASSERT_EQ(out->getAttributeCount(), 3u);
    EXPECT_EQ(out->getAttributeAsString("Name"), "island");
    EXPECT_EQ(out->getAttributeAsColorf("AmbientLight"), video::SColorf(0.5f, 0.25f, 0, 1));
}

// Nothing has been drawn or set here, so these values come from building the manager. The stencil
// value is already in the driver's state then, ready for the first clear.
TEST_F(SceneManagerTest, ConstructionSetsTheClearStencilAndShadowColours) {
    EXPECT_EQ(scene.driver->getRenderState().get(video::detail::driver::ClearStencil), 127u);
    EXPECT_EQ(scene.manager->getShadowColors()[3], video::SColor(0, 0, 0, 150));
    EXPECT_EQ(scene.manager->getCurrentPass(), ERP_NONE);
    EXPECT_NE(scene.manager->getSceneCollisionManager(), nullptr);
}

} // namespace
