// Screen points turned into the world: the ground point and cell under a ray, the mesh nodes a ray
// meets (plain meshes before skinned ones), and the node picked by its box.
#include "lumora/SceneTestNodes.h"

#include "core/events/EventSubscriptions.h"
#include "game/data/ScenePicking.h"
#include "game/data/TouchPickDispatcher.h"
#include "lumora/scene/IMeshSceneNode.h"
#include "lumora/scene/SceneCollider.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "lumora/scene/ShapeMeshBuilder.h"
#include "twf/input/InputEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace lc = lumora::core;
using lc::vector3df;
using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

// Answers every screen point with the ray it was given.
class FixedRayCollider : public lumora::scene::CSceneCollider {
public:
    FixedRayCollider(lumora::scene::CSceneManager* manager,
                     const boost::intrusive_ptr<lumora::video::IVideoDriver>& driver)
        : CSceneCollider(manager, driver) {}
    // Ignores both the screen point and the camera, so the coordinates the tests pass have no
    // effect on the picking; only the ray set beforehand counts.
    lc::line3df getScreenRay(const lc::vector2di&, lumora::scene::CCameraSceneNode*) override { return ray; }
    lc::line3df ray;
};

// A mesh node of the given type that notes when its mesh is asked for.
class NotingMeshNode : public lumora::scene::IMeshSceneNode {
public:
    // The journal is held by reference and shared by all nodes of a test, so its entries give the
    // order in which the search reached them.
    NotingMeshNode(uint32_t type, std::string tag, boost::intrusive_ptr<lumora::scene::IMesh> mesh,
                   std::vector<std::string>& journal)
        : IMeshSceneNode(0, vector3df(0, 0, 0), lc::quaternion(), vector3df(1, 1, 1)), type_(type),
          tag_(std::move(tag)), mesh_(std::move(mesh)), journal_(journal) {}
    // The type is free to choose, so one class can play both plain and skinned meshes.
    uint32_t getType() const override { return type_; }
    const lc::aabbox3df& getBoundingBox() const override { return box_; }
    boost::intrusive_ptr<lumora::scene::ISceneNode> clone() override { return nullptr; }
    void setMesh(const boost::intrusive_ptr<lumora::scene::IMesh>& mesh) override { mesh_ = mesh; }
    // A const method can still write here, because the journal is a reference to a vector outside
    // the node.
    boost::intrusive_ptr<lumora::scene::IMesh> getMesh() const override {
        journal_.push_back(tag_);
        return mesh_;
    }

private:
    uint32_t type_;
    std::string tag_;
    boost::intrusive_ptr<lumora::scene::IMesh> mesh_;
    std::vector<std::string>& journal_;
    lc::aabbox3df box_{-1, -1, -1, 1, 1, 1};
};

class ScenePickingTest : public ::testing::Test {
protected:
    ScenePickingTest() : collider_(new FixedRayCollider(scene_.manager.get(), scene_.driver)) {}

    // Parent and position are set before the world transformation is computed, since it depends on
    // both. For a nested node the parent must already be up to date: x -20 under a group at x 20
    // gives world x 0.
    boost::intrusive_ptr<NotingMeshNode> AddMesh(lumora::scene::ISceneNode* parent, uint32_t type,
                                                 const char* tag, float x) {
        boost::intrusive_ptr<NotingMeshNode> node(new NotingMeshNode(
            type, tag, lumora::scene::buildCubeMesh(0, *scene_.driver, 2, lumora::video::EBU_NONE),
            journal_));
        parent->addChild(node);
        node->setPosition(vector3df(x, 0, 0));
        node->updateAbsoluteTransformation();
        return node;
    }
    // A vertical ray through (x, z).
    void RayDownAt(float x, float z) {
        // The ray runs from y 10 to y -30 and so crosses the ground at y 0 after a quarter of its
        // length, with x and z unchanged.
        collider_->ray = lc::line3df(vector3df(x, 10, z), vector3df(x, -30, z));
    }

    scenetest::TestScene scene_;
    boost::intrusive_ptr<FixedRayCollider> collider_;
    std::vector<std::string> journal_;
};

// The value -2.5 tells the rounding rules apart: away from zero it gives -3, while adding a half
// and taking the floor would give -2. The other values are no halves and go to the nearest cell,
// such as 1.2 to 1 and -0.6 to -1.
TEST_F(ScenePickingTest, GroundCellsRoundHalvesAwayFromZero) {
    const struct {
        float x, z;
        float cellX, cellZ;
    } cases[] = {{2.5f, 0.0f, 3.0f, 0.0f}, {-2.5f, 1.2f, -3.0f, 1.0f}, {-0.4f, -0.6f, 0.0f, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        RayDownAt(c.x, c.z);
        vector3df point, cell;
        ASSERT_TRUE(ScreenToGroundPoint(*collider_, 10, 20, point));
        EXPECT_EQ(vector3df(c.x, 0, c.z), point);
        ASSERT_TRUE(ScreenToGroundCell(*collider_, 10, 20, cell));
        EXPECT_EQ(vector3df(c.cellX, 0, c.cellZ), cell);
    }
}

// With a vertical ray the ground point shares x and z with the ray's start; here they have to be
// worked out along the line, as 0 + 0.5 * 8 = 4 and 0 + 0.5 * 2 = 1.
TEST_F(ScenePickingTest, ASlantedRayMeetsTheGroundWhereItsLineDoes) {
    // From (0, 4, 0) to (8, -4, 2): halfway along.
    collider_->ray = lc::line3df(vector3df(0, 4, 0), vector3df(8, -4, 2));
    vector3df point;
    ASSERT_TRUE(ScreenToGroundPoint(*collider_, 0, 0, point));
    EXPECT_EQ(vector3df(4, 0, 1), point);
}

TEST_F(ScenePickingTest, ARayAlongTheGroundGivesNoPoint) {
    // Both ends lie at y 2, so the line never reaches y 0 and there is no crossing to compute.
    collider_->ray = lc::line3df(vector3df(0, 2, 0), vector3df(10, 2, 0));
    vector3df point(7, 7, 7), cell(7, 7, 7);
    EXPECT_FALSE(ScreenToGroundPoint(*collider_, 0, 0, point));
    EXPECT_FALSE(ScreenToGroundCell(*collider_, 0, 0, cell));
    EXPECT_EQ(vector3df(7, 7, 7), point) << "left as it was";
}

TEST_F(ScenePickingTest, MeshNodesAreTriedBeforeSkinnedOnesAndTheFirstHitEndsTheSearch) {
    // The skinned mesh comes first in the tree; both lie under the ray at x 0.
    AddMesh(scene_.root(), lumora::scene::ESNT_DATABASE_SKINNED_MESH, "skinned", 0);
    // The raw pointer stays valid after the returned smart pointer is gone, because the root holds
    // its own reference to the node.
    lumora::scene::ISceneNode* group =
        AddMesh(scene_.root(), lumora::scene::ESNT_DATABASE_MESH, "far mesh", 20).get();
    AddMesh(group, lumora::scene::ESNT_DATABASE_MESH, "mesh", -20);
    RayDownAt(0, 0);
    // Drops whatever was noted while the tree was built, so the journal holds the search alone.
    journal_.clear();
    EXPECT_TRUE(IsScreenPointOnMeshes(*scene_.root(), *collider_, 1, 1));
    // The far mesh at x 20 is tried and missed, then its child at world x 0 is hit. The skinned
    // mesh lies under the ray too but is never asked for its mesh.
    EXPECT_EQ((std::vector<std::string>{"far mesh", "mesh"}), journal_);

    // Away from every mesh: all are tried, plain meshes first, and none is met.
    RayDownAt(50, 50);
    journal_.clear();
    EXPECT_FALSE(IsScreenPointOnMeshes(*scene_.root(), *collider_, 1, 1));
    EXPECT_EQ((std::vector<std::string>{"far mesh", "mesh", "skinned"}), journal_);
}

TEST_F(ScenePickingTest, ARootWithoutMeshesIsNeverMet) {
    RayDownAt(0, 0);
    // A node that is no mesh must not count as a hit.
    scene_.root()->addChild(new scenetest::TestNode());
    EXPECT_FALSE(IsScreenPointOnMeshes(*scene_.root(), *collider_, 1, 1));
}

TEST_F(ScenePickingTest, PickingTakesTheNodesOfTheMaskOnly) {
    boost::intrusive_ptr<scenetest::TestNode> box(new scenetest::TestNode(2));
    scene_.root()->addChild(box);
    // Picking works on world boxes, so the transformation has to be current before the ray is
    // tested.
    box->updateAbsoluteTransformation();
    RayDownAt(0, 0);
    // The node was made with 2, which shares a bit with mask 2 but none with mask 8.
    EXPECT_EQ(box, PickSceneNodeAt(*collider_, 0, 0, 2));
    EXPECT_EQ(nullptr, PickSceneNodeAt(*collider_, 0, 0, 8)) << "no node carries the mask";
}

// Notes the positions of the game events the dispatcher posts.
struct PostedPositions {
    void Began(PickTouchBeganEvent* event) { began.push_back({event->x, event->y}); }
    void Picked(NodePickedEvent* event) { picked.push_back({event->x, event->y}); }
    std::vector<std::pair<int32_t, int32_t>> began, picked;
};

TEST_F(ScenePickingTest, TheDispatcherPicksForTheListenersOfTheTypeAndRepostsTheTouch) {
    // The node carries two mask bits, so two of the listeners below can match the same node.
    boost::intrusive_ptr<scenetest::TestNode> box(
        new scenetest::TestNode(2 | TouchPickDispatcher::kAnnouncedMask));
    scene_.root()->addChild(box);
    box->updateAbsoluteTransformation();
    RayDownAt(0, 0);
    TouchPickDispatcher dispatcher;
    dispatcher.SetCollisionManager(collider_.get());
    std::vector<std::string> calls;
    dispatcher.AddPickListener(twf::IET_TOUCHPAD_BEGAN, 2, [&](const NodePtr& node) {
        calls.push_back(node == box ? "first" : "first, wrong node");
    });
    dispatcher.AddPickListener(twf::IET_TOUCHPAD_BEGAN, 8,
                               [&](const NodePtr&) { calls.push_back("no such node"); });
    dispatcher.AddPickListener(twf::IET_TOUCHPAD_BEGAN, TouchPickDispatcher::kAnnouncedMask,
                               [&](const NodePtr&) { calls.push_back("announced"); });
    // Its mask fits the node but its event type does not, so it must stay silent for a touch that
    // begins.
    dispatcher.AddPickListener(twf::IET_TOUCHPAD_MOVED, 2, [&](const NodePtr&) { calls.push_back("moved"); });
    // Declared before the subscriptions, which hold its address, so it is destroyed after them.
    PostedPositions posted;
    EventSubscriptions subscriptions;
    subscriptions.Subscribe<PickTouchBeganEvent>(MakeGameEventDelegate(&posted, &PostedPositions::Began));
    subscriptions.Subscribe<NodePickedEvent>(MakeGameEventDelegate(&posted, &PostedPositions::Picked));

    twf::TouchEvent touch{};
    touch.type = twf::IET_TOUCHPAD_BEGAN;
    touch.x = 5;
    touch.y = -6;
    EXPECT_FALSE(dispatcher.onEvent(touch)) << "never consumed";
    // The listeners are called in the order they were added; the one with mask 8 is skipped
    // because no node answers to it.
    EXPECT_EQ((std::vector<std::string>{"first", "announced"}), calls);
    // One event only, although two listeners were given the node. The negative y also shows that
    // the sign survives the repost.
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{5, -6}}), posted.picked);
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{5, -6}}), posted.began);

    // Clearing drops the listeners and the collision manager together, so the next touch has
    // nothing to pick with.
    dispatcher.Clear();
    EXPECT_EQ(0u, dispatcher.CountListeners());
    EXPECT_EQ(nullptr, dispatcher.GetCollisionManager());
    calls.clear();
    EXPECT_FALSE(dispatcher.onEvent(touch));
    EXPECT_TRUE(calls.empty());
    // The positions add up over both touches: one from before the clearing and one from after it.
    EXPECT_EQ(2u, posted.began.size()) << "a touch is reposted with or without listeners";
}

} // namespace
