/*
 * Builds a small scene under a real scene manager and compares the exact run of node renders and
 * driver calls with lists written by hand. The test nodes and the recording driver append to the
 * same call list, so the order between the two kinds of call can be checked as well. The fixture
 * fills the scene anew for each test; one test then changes it between frames, the other draws
 * again from kept lists without registering. Both empty the call list before the draws they
 * compare.
 */
#include "RenderListNodes.h"
#include "lumora/scene/ShapeMeshBuilder.h"
#include "lumora/scene/SkyBoxSceneNode.h"
#include "lumora/scene/StaticMeshSceneNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::scene;
using scenetest::ListNode;

// Three frames of a small scene drawn through the recording driver, compared with the order written
// by hand: camera; lights by layer, then distance, cut to the driver's two; solids, higher layer first;
// the sky box at the camera; shadow volumes and what follows them; transparent parts farthest first;
// queued deletions after the draw.
class SceneDrawOrderTest : public ::testing::Test {
protected:
    SceneDrawOrderTest() {
        camera = new CCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), false);
        root()->addChild(camera);
        manager->setActiveCamera(camera);

        // With room for two lights, layer -1 puts lamp-low first although it is the farthest. The
        // other two share a layer and go by distance, so lamp-near at 10 takes the second place
        // and lamp-far at 50 is cut.
        add("lamp-far", ERP_LIGHT, 50);
        add("lamp-near", ERP_LIGHT, 10);
        add("lamp-low", ERP_LIGHT, 80)->setRenderingLayer(-1);
        add("rock", ERP_SOLID, 20)->setRenderingLayer(1);
        add("tree", ERP_SOLID, 30)->setRenderingLayer(3);
        ghost = add("ghost", ERP_SOLID, 20);
        // The offset is added to the squared distance: 20 * 20 + 1500 = 1900, against 1600 for
        // glass-far and 900 for glass-mid. So the nearest of the three counts as the farthest and
        // is drawn first.
        add("glass-near", ERP_TRANSPARENT, 20)->setCameraOffset(1500);
        add("glass-far", ERP_TRANSPARENT, 40);
        add("glass-mid", ERP_TRANSPARENT, 30);

        boost::intrusive_ptr<CMesh> cube = buildCubeMesh(0, *driver, 1, video::EBU_NONE);
        cube->setMaterial(0, testsupport::makeNamedMaterial("stone"), nullptr);
        boost::intrusive_ptr<ISceneNode> mesh(new CStaticMeshSceneNode(
            cube, 0, core::vector3df(0, 0, 25), core::quaternion(), core::vector3df(1, 1, 1)));
        root()->addChild(mesh);

        boost::intrusive_ptr<video::ITexture> top(new testsupport::TextureDouble("top", 8, 8));
        boost::intrusive_ptr<video::ITexture> front(new testsupport::TextureDouble("front", 8, 8));
        // Only the first and fifth faces have a texture, and faces without one are not drawn. A
        // face takes four vertices, so the two draws start at 0 and at 4 * 4 = 16.
        root()->addChild(
            new CSkyBoxSceneNode(driver.get(), top, nullptr, nullptr, nullptr, front, nullptr, 0));
    }

    ISceneNode* root() const { return manager->getRootSceneNode(); }

    // The node writes its renders into the driver's own call list. The returned pointer lets the
    // caller set a layer or an offset afterwards; the tree keeps the node alive when the pointer
    // is dropped.
    boost::intrusive_ptr<ListNode> add(const char* name, uint32_t pass, float z) {
        boost::intrusive_ptr<ListNode> node(new ListNode(name, driver->calls, pass));
        root()->addChild(node);
        node->setPosition(core::vector3df(0, 0, z));
        return node;
    }

    // The marker line separates the frames in the one call list. The arguments of drawAll ask for
    // freshly registered lists that are emptied after the draw, so nothing carries over from frame
    // to frame.
    void drawFrame(int number) {
        driver->calls.push_back("frame " + std::to_string(number));
        manager->animate(16, false);
        manager->drawAll(nullptr, false, true);
        EXPECT_EQ(manager->getCurrentPass(), ERP_NONE);
    }

    // Must stay declared before the manager, whose initializer takes it.
    boost::intrusive_ptr<testsupport::RecordingVideoDriver> driver{
        new testsupport::RecordingVideoDriver({640, 480}, 2)};
    boost::intrusive_ptr<CSceneManager> manager{new CSceneManager(driver, nullptr, new CSceneGraphCuller())};
    boost::intrusive_ptr<CCameraSceneNode> camera;
    boost::intrusive_ptr<ListNode> ghost;
};

TEST_F(SceneDrawOrderTest, ThreeFramesFollowThePassOrder) {
    driver->calls.clear();
    // Queued before the frame, yet the node is still expected in frame 1, since the queue is
    // worked off only after the draw.
    manager->queueNodeForDeletion(ghost);
    drawFrame(1);
    EXPECT_EQ(ghost->getParent(), nullptr); // removed once the frame was drawn

    // The sky box has to follow the camera to (0, 0, -5), while the world transform of the mesh
    // stays at (0, 0, 25).
    camera->setPosition(core::vector3df(0, 0, -5));
    drawFrame(2);

    // Registered as 2, then 1, but expected as 1, then 2: the volumes are sorted by their render
    // data and not by the order of registration.
    boost::intrusive_ptr<ListNode> volume = add("volume", ERP_SHADOW_VOLUME, 15);
    volume->registrations = {{ERP_SHADOW_VOLUME, scenetest::renderData(2)},
                             {ERP_SHADOW_VOLUME, scenetest::renderData(1)}};
    add("decal", ERP_AFTER_SHADOW, 15);
    drawFrame(3);

    const std::vector<std::string> camera = {"setTransform projection", "setTransform view"};
    const std::vector<std::string> lights = {"render lamp-low", "render lamp-near"};
    const std::vector<std::string> mesh = {"setTransform world at (0, 0, 25)", "setMaterial stone",
                                           "draw type=6 first=0 count=36"};
    auto sky = [](const char* at) {
        return std::vector<std::string>{std::string("setTransform world at ") + at,
                                        "setMaterial Unlit Textured On Far", "draw type=5 first=0 count=4",
                                        "setMaterial Unlit Textured On Far", "draw type=5 first=16 count=4"};
    };
    // One list serves all three frames. From z = -5 the values become 625 + 1500 = 2125, 2025 and
    // 1225, which leaves the order unchanged.
    const std::vector<std::string> glass = {"render glass-near", "render glass-far", "render glass-mid"};

    std::vector<std::string> expected = {"frame 1"};
    auto append = [&expected](const std::vector<std::string>& lines) {
        expected.insert(expected.end(), lines.begin(), lines.end());
    };
    append(camera);
    append(lights);
    append({"render tree", "render rock", "render ghost"});
    append(mesh);
    append(sky("(0, 0, 0)"));
    append(glass);
    append({"frame 2"});
    append(camera);
    append(lights);
    append({"render tree", "render rock"});
    append(mesh);
    append(sky("(0, 0, -5)"));
    append(glass);
    append({"frame 3"});
    append(camera);
    append(lights);
    append({"render tree", "render rock"});
    append(mesh);
    append(sky("(0, 0, -5)"));
    // No stencil-shadow material exists: the volumes draw, the fill is left out.
    append({"render volume 1", "render volume 2", "render decal"});
    append(glass);
    EXPECT_EQ(driver->calls, expected);
}

// Lists kept by a drawAll draw again as they were without culling; kept or dropped, they hold the
// nodes queued for deletion until they are let go.
TEST_F(SceneDrawOrderTest, KeptListsDrawAgainAndHoldTheQueuedDeletionsUntilLetGo) {
    manager->animate(16, false);
    manager->queueNodeForDeletion(ghost);
    driver->calls.clear();
    // The last argument keeps the lists. They still refer to the ghost, so its removal has to
    // wait.
    manager->drawAll(nullptr, false, false);
    const std::vector<std::string> first = driver->calls;
    EXPECT_NE(ghost->getParent(), nullptr) << "the kept lists hold it";
    driver->calls.clear();
    // Draws the kept lists without registering again, then empties them, which lets the queued
    // deletion go ahead.
    manager->drawAll(nullptr, true, true);
    EXPECT_EQ(driver->calls, first);
    EXPECT_EQ(ghost->getParent(), nullptr) << "gone with the lists";

    boost::intrusive_ptr<ListNode> shade = add("shade", ERP_SOLID, 20);
    manager->queueNodeForDeletion(shade);
    manager->drawAll(nullptr, false, false);
    EXPECT_NE(shade->getParent(), nullptr);
    // Dropping the lists without a draw must also work off the deletion queue, or the node would
    // stay in the tree.
    manager->dropRenderLists();
    EXPECT_EQ(shade->getParent(), nullptr) << "gone with the dropped lists";
    driver->calls.clear();
    // Reuses lists that are now empty. Calls such as camera transforms may still be logged, so
    // only renders are ruled out.
    manager->drawAll(nullptr, true, true);
    for (const std::string& call : driver->calls)
        EXPECT_EQ(call.find("render"), std::string::npos) << call << ": nothing is left to draw";
}

} // namespace
