/*
 * Checks which nodes the scene-graph culler registers and what it counts as visited, tested and
 * culled. CullerScene sets up a manager with a fixed camera; a test adds nodes with a culling mode
 * and a box, runs the culler and reads its counters and the lists on the nodes. The counters
 * describe the latest run only, while the nodes' lists keep growing from run to run. Nodes need
 * their absolute position refreshed, and the camera its view updated, before culling.
 */
#include "SceneTestNodes.h"
#include "lumora/scene/CameraSceneNode.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using namespace lumora::scene;
using scenetest::TestNode;
using scenetest::TestScene;

// A scene culled by the scene-graph culler with a camera at the origin looking along +Z with the
// default projection: its frustum box runs from z 0 to 3000.
struct CullerScene : TestScene {
    CullerScene()
        : TestScene(new CSceneGraphCuller()),
          camera(new scene::CCameraSceneNode(0, {0, 0, 0}, {0, 0, 100}, false)) {
        // The camera becomes active but is not put into the tree, so it does not add to the
        // visited count unless a test attaches it.
        manager->setActiveCamera(camera);
        camera->updateView();
    }

    // The node is attached before its position is refreshed, because the absolute position depends
    // on the parent.
    boost::intrusive_ptr<TestNode> add(ISceneNode* parent, uint32_t mode, const core::aabbox3df& box) {
        boost::intrusive_ptr<TestNode> node(new TestNode(0, box, true));
        node->setAutomaticCulling(0, mode);
        parent->addChild(node);
        node->refreshAbsolutePosition(false);
        return node;
    }

    // A null start means the whole tree from the root, so the root itself counts as visited.
    void cull(const boost::intrusive_ptr<ISceneNode>& start = nullptr) {
        manager->getCuller()->cull(manager.get(), start);
    }

    uint32_t visited() const { return manager->getCuller()->getVisitedCount(); }
    uint32_t tested() const { return manager->getCuller()->getTestedCount(); }
    uint32_t culled() const { return manager->getCuller()->getCulledCount(); }

    boost::intrusive_ptr<scene::CCameraSceneNode> camera;
};

// Mirror images about the camera: z 99 to 101 lies well inside the 0 to 3000 range, z -101 to -99
// wholly outside it.
const core::aabbox3df kAhead(-1, -1, 99, 1, 1, 101);
const core::aabbox3df kBehind(-1, -1, -101, 1, 1, -99);

TEST(CullerTest, CountsAndRegistersByMode) {
    struct Case {
        uint32_t mode;
        core::aabbox3df box;
        uint32_t tested;
        uint32_t culled;
        bool registered;
    };
    // Mode 0 registers without a test. Mode 5 never registers, yet adds nothing to the culled
    // count. Modes 3, 6 and 7 make two tests and register the node even when it is behind the
    // camera; modes 1, 2 and 4 cull it with one.
    const Case cases[] = {
        {0, kAhead, 0, 0, true},   {1, kAhead, 1, 0, true},   {2, kAhead, 1, 0, true},
        {3, kAhead, 2, 0, true},   {4, kAhead, 1, 0, true},   {5, kAhead, 0, 0, false},
        {6, kAhead, 2, 0, true},   {7, kAhead, 2, 0, true},   {0, kBehind, 0, 0, true},
        {1, kBehind, 1, 1, false}, {2, kBehind, 1, 1, false}, {3, kBehind, 2, 0, true},
        {4, kBehind, 1, 1, false}, {5, kBehind, 0, 0, false}, {6, kBehind, 2, 0, true},
        {7, kBehind, 2, 0, true},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps registrations from the previous one out of the lists.
        CullerScene scene;
        auto node = scene.add(scene.root(), c.mode, c.box);
        scene.cull();
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.box == kAhead ? " ahead" : " behind"));
        EXPECT_EQ(scene.visited(), 2u);
        EXPECT_EQ(scene.tested(), c.tested);
        EXPECT_EQ(scene.culled(), c.culled);
        EXPECT_EQ(node->registered, c.registered ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
    }
}

TEST(CullerTest, BelowAnInsideNodeEveryShownDescendantRegisters) {
    CullerScene scene;
    auto inside = scene.add(scene.root(), EAC_BOX, kAhead);
    // Neither its mode nor its place behind the camera matters: once the parent is wholly inside,
    // its descendants are registered without being tested.
    auto culledAlways = scene.add(inside.get(), EAC_ALWAYS_CULLED, kBehind);
    auto hidden = scene.add(inside.get(), EAC_OFF, kAhead);
    auto belowHidden = scene.add(hidden.get(), EAC_OFF, kAhead);
    hidden->setVisible(false);
    scene.cull();
    // Only the root and the inside node are counted; descendants registered along with it are not
    // visited.
    EXPECT_EQ(scene.visited(), 2u);
    EXPECT_EQ(scene.tested(), 1u);
    EXPECT_EQ(culledAlways->registered, std::vector<uint32_t>{0});
    EXPECT_TRUE(hidden->registered.empty());
    // This node is visible itself, but a hidden parent cuts off everything below.
    EXPECT_TRUE(belowHidden->registered.empty());
}

TEST(CullerTest, HiddenNodeIsVisitedButNothingBelowIt) {
    CullerScene scene;
    auto hidden = scene.add(scene.root(), EAC_FRUSTUM_BOX, kAhead);
    auto below = scene.add(hidden.get(), EAC_FRUSTUM_BOX, kAhead);
    hidden->setVisible(false);
    scene.cull();
    // The root and the hidden node: visibility is looked at after a node is counted but before it
    // is tested.
    EXPECT_EQ(scene.visited(), 2u);
    EXPECT_EQ(scene.tested(), 0u);
    EXPECT_TRUE(hidden->registered.empty());
    EXPECT_TRUE(below->registered.empty());
}

TEST(CullerTest, BoxModeTouchingTheFrustumBox) {
    // From inside on the far face: inside, one test. From outside on it: intersecting, so the part is
    // tested too.
    CullerScene inside;
    inside.add(inside.root(), EAC_BOX, core::aabbox3df(-1, -1, 2990, 1, 1, 3000));
    inside.cull();
    EXPECT_EQ(inside.tested(), 1u);

    CullerScene outside;
    // Shares only the plane z = 3000 with the frustum box. Touching is enough to count as
    // intersecting, so the node is kept and registered.
    auto node = outside.add(outside.root(), EAC_BOX, core::aabbox3df(-1, -1, 3000, 1, 1, 3010));
    outside.cull();
    EXPECT_EQ(outside.tested(), 2u);
    EXPECT_EQ(outside.culled(), 0u);
    EXPECT_EQ(node->registered, std::vector<uint32_t>{0});
}

TEST(CullerTest, IntersectingParentDescendsAndTestsChildren) {
    CullerScene scene;
    // A group across the near plane, with one child ahead and one behind.
    auto group = scene.add(scene.root(), EAC_FRUSTUM_BOX, core::aabbox3df(-1, -1, -200, 1, 1, 200));
    // Keeps the group itself from being registered, while its children are still examined.
    group->renderable = false;
    auto ahead = scene.add(group.get(), EAC_FRUSTUM_BOX, kAhead);
    auto behind = scene.add(group.get(), EAC_FRUSTUM_BOX, kBehind);
    scene.cull();
    // The root, the group and its two children.
    EXPECT_EQ(scene.visited(), 4u);
    EXPECT_EQ(scene.tested(), 3u); // the group and both children; the child ahead is inside
    EXPECT_EQ(scene.culled(), 1u);
    EXPECT_EQ(ahead->registered, std::vector<uint32_t>{0});
    EXPECT_TRUE(behind->registered.empty());
    EXPECT_TRUE(group->registered.empty());
}

TEST(CullerTest, CullListSumsItsEntries) {
    CullerScene scene;
    auto a = scene.add(scene.root(), EAC_BOX, kAhead);
    auto b = scene.add(scene.root(), EAC_BOX, kBehind);
    // The null entry stands for the whole scene. Node a alone gives 1 visited and 1 tested; the
    // whole scene gives 3 visited (root, a, b), 2 tested and 1 culled.
    scene.manager->getCuller()->cullList(scene.manager.get(), {a, nullptr});
    EXPECT_EQ(scene.visited(), 1u + 3u);
    EXPECT_EQ(scene.tested(), 1u + 2u);
    EXPECT_EQ(scene.culled(), 1u);
    // An empty list still resets the counters, so nothing is left over from the run before.
    scene.manager->getCuller()->cullList(scene.manager.get(), {});
    EXPECT_EQ(scene.visited(), 0u);
    EXPECT_EQ(scene.tested(), 0u);
    EXPECT_EQ(scene.culled(), 0u);
}

TEST(CullerTest, WithoutACameraNothingIsCulledOrRegistered) {
    CullerScene scene;
    auto node = scene.add(scene.root(), EAC_BOX, kAhead);
    // This first run leaves the counters above zero, so the zeros below show that a run without a
    // camera clears them.
    scene.cull();
    scene.manager->setActiveCamera(nullptr);
    scene.cull();
    EXPECT_EQ(scene.visited(), 0u);
    EXPECT_EQ(scene.tested(), 0u);
    EXPECT_EQ(node->registered, std::vector<uint32_t>{0}); // from the first cull only
}

TEST(CullerTest, TheActiveCameraInTheTreeRegistersItself) {
    CullerScene scene;
    // The camera has to be in the tree to be reached; it is then visited and registered for its
    // own pass without a box test.
    scene.root()->addChild(scene.camera);
    scene.cull();
    EXPECT_EQ(scene.visited(), 2u);
    EXPECT_EQ(scene.tested(), 0u);
    ASSERT_EQ(scene.registerer.entries.size(), 1u);
    EXPECT_EQ(scene.registerer.entries[0].pass, ERP_CAMERA);
}

} // namespace
