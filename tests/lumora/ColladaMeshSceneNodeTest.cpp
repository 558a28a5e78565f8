/*
 * Checks how the scene node of a database mesh registers the mesh's buffers, draws them, computes
 * its box and passes queries on. A scripted mesh gives preset answers to the node's preparation
 * calls and notes them, while the test scene's registerer and driver record what the node does
 * with those answers. The mesh counts its buffers from 0, but the node's render numbers start at
 * 1. The last test draws from a second thread, with the test's own thread playing the frame
 * thread.
 */
#include "DatabaseMeshDouble.h"
#include "SceneTestNodes.h"
#include "lumora/collada/MeshSceneNode.h"
#include "lumora/device/DeviceStub.h"
#include "support/EngineDoubles.h"
#include "support/TriangleMeshWriter.h"
#include "twf/core/Globals.h"
#include "twf/task/TaskManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;

// A database mesh whose buffers, preparation answers and prepare mask the test sets; it notes every
// preparation and finishing call.
class ScriptedMesh : public lumoratest::DatabaseMeshDouble {
public:
    // The node asks with stage 0 while registering and with stage 1 just before drawing, so the
    // notes tell the two apart. Buffers past the end of the scripted answers are simply drawn.
    uint32_t onPrepareBufferForRendering(uint32_t stage, video::IVideoDriver*, uint32_t i) override {
        calls.push_back("prepare " + std::to_string(stage) + " " + std::to_string(i));
        return i < statuses.size() ? statuses[i] : EPBS_DRAW;
    }
    void onFinishBufferRendering(video::IVideoDriver*, uint32_t i) override {
        calls.push_back("finish " + std::to_string(i));
    }
    void addBuffer(const std::vector<core::vector3df>& positions, const char* material) {
        // Takes exactly one triangle, since the indices are fixed at 0, 1, 2. The material is
        // appended in step with the buffer, because both lists are read by the same index.
        buffers.push_back(testsupport::writeTriangleMesh({positions, {0, 1, 2}})->getMeshBuffer(0));
        materials.push_back(testsupport::makeNamedMaterial(material));
    }
    using IMesh::setPrepareMask;
    using IMesh::setUID;

    std::vector<uint32_t> statuses;
    std::vector<std::string> calls;
};

class ColladaMeshSceneNodeTest : public ::testing::Test {
protected:
    // The test's thread is the frame thread, whatever earlier tests of the process made it.
    ColladaMeshSceneNodeTest() { twf::Globals::create(0, nullptr).setMainThread(pthread_self()); }

    boost::intrusive_ptr<CMeshSceneNode> addNode(const boost::intrusive_ptr<ScriptedMesh>& mesh,
                                                 const char* uid = nullptr) {
        boost::intrusive_ptr<CMeshSceneNode> node(new CMeshSceneNode(
            mesh, uid, 0, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1)));
        // Being in the tree is what gives the node its scene manager and driver; a node that is
        // only constructed registers and draws nothing.
        scene.root()->addChild(node);
        node->updateAbsoluteTransformation();
        return node;
    }

    // The boxes are disjoint, (1,1,1) to (2,2,2) and (5,5,5) to (6,6,6), so a box that misses one
    // buffer is easy to tell from their union.
    static boost::intrusive_ptr<ScriptedMesh> twoBuffers() {
        boost::intrusive_ptr<ScriptedMesh> mesh(new ScriptedMesh());
        mesh->addBuffer({{1, 1, 1}, {2, 2, 2}, {1, 2, 1}}, "near");
        mesh->addBuffer({{5, 5, 5}, {6, 6, 6}, {6, 5, 5}}, "far");
        return mesh;
    }

    std::vector<std::pair<uint32_t, uintptr_t>> registrations() const {
        std::vector<std::pair<uint32_t, uintptr_t>> seen;
        // The render data is a number carried in a pointer, not an address to follow, so it is
        // turned back into an integer for comparing.
        for (const auto& entry : scene.registerer.entries)
            seen.emplace_back(entry.pass, reinterpret_cast<uintptr_t>(entry.renderData));
        return seen;
    }

    scenetest::TestScene scene;
};

TEST_F(ColladaMeshSceneNodeTest, WithoutMeshOrDriverNothingIsRegisteredOrDrawn) {
    auto empty = addNode(nullptr);
    // True is also the answer when there was nothing to register.
    EXPECT_TRUE(empty->registerPart(0));
    empty->renderBuffer(1);
    boost::intrusive_ptr<ScriptedMesh> mesh = twoBuffers();
    boost::intrusive_ptr<CMeshSceneNode> detached(new CMeshSceneNode(
        mesh, nullptr, 0, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1)));
    EXPECT_TRUE(detached->registerPart(0)); // no scene manager, so no driver
    detached->renderBuffer(1);
    EXPECT_TRUE(scene.registerer.entries.empty());
    EXPECT_TRUE(scene.driver->calls.empty());
    EXPECT_TRUE(mesh->calls.empty());
    EXPECT_EQ(detached->getType(), 0x6D656164u);
}

TEST_F(ColladaMeshSceneNodeTest, PreparationAnswersDecideRegistration) {
    boost::intrusive_ptr<ScriptedMesh> mesh = twoBuffers();
    mesh->addBuffer({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, "served");
    mesh->addBuffer({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, "skipped");
    mesh->buffers.push_back(nullptr); // a fifth buffer the mesh does not have
    // One answer for each real buffer. Only the two drawing answers lead to a registration; the
    // source answer makes the node ask for the mesh's box, and 0 skips the buffer.
    mesh->statuses = {EPBS_DRAW_AND_FINISH, EPBS_DRAW, EPBS_SOURCE, 0};
    auto node = addNode(mesh);
    EXPECT_TRUE(node->registerPart(2));
    // Buffers 0 and 1 appear as 1 and 2, the numbers that renderBuffer() takes.
    EXPECT_EQ(registrations(), (std::vector<std::pair<uint32_t, uintptr_t>>{{3, 1}, {3, 2}}));
    EXPECT_EQ(mesh->calls,
              (std::vector<std::string>{"prepare 0 0", "prepare 0 1", "prepare 0 2", "prepare 0 3"}));
    EXPECT_EQ(mesh->boxQueries, 1); // asked once, for the served buffer
    // The context is the argument given to registerPart(), here 2, handed on unchanged.
    EXPECT_EQ(scene.registerer.entries[0].context, 2u);
    EXPECT_EQ(scene.registerer.entries[0].layer, scene::INodeRegisterer::kNodeLayer);

    scene.registerer.entries.clear();
    node->setSubclassFlag(true);
    node->registerPart(2);
    // With the flag set, each drawn buffer is registered a second time, in pass 8, directly after
    // its entry in pass 3.
    EXPECT_EQ(registrations(), (std::vector<std::pair<uint32_t, uintptr_t>>{{3, 1}, {8, 1}, {3, 2}, {8, 2}}));
}

TEST_F(ColladaMeshSceneNodeTest, DrawingPreparesAndFinishesAsTheMeshAsks) {
    boost::intrusive_ptr<ScriptedMesh> mesh = twoBuffers();
    mesh->statuses = {EPBS_DRAW_AND_FINISH, EPBS_DRAW};
    auto node = addNode(mesh);
    node->renderBuffer(1);
    node->renderBuffer(2);
    // Only buffer 0 answered that it wants finishing. The order shows that its finishing comes
    // before the next buffer is prepared.
    EXPECT_EQ(mesh->calls, (std::vector<std::string>{"prepare 1 0", "finish 0", "prepare 1 1"}));
    EXPECT_EQ(scene.driver->calls[1], "setMaterial near");
    // Each draw makes three driver calls with the material second, so the first draw has it at
    // index 1 and the second at 3 + 1 = 4.
    EXPECT_EQ(scene.driver->calls[4], "setMaterial far");

    // With its prepare bit set, buffer 0 is drawn without preparation or finishing.
    mesh->calls.clear();
    scene.driver->calls.clear();
    // Bit i of the mask stands for buffer i, so 1 marks buffer 0 alone.
    mesh->setPrepareMask(1);
    node->renderBuffer(1);
    EXPECT_TRUE(mesh->calls.empty());
    EXPECT_EQ(scene.driver->calls[1], "setMaterial near");
    node->renderBuffer(3); // no such buffer
    EXPECT_TRUE(mesh->calls.empty());
}

TEST_F(ColladaMeshSceneNodeTest, BoxFromVerticesUnitesTheBuffersAndChildren) {
    auto node = addNode(twoBuffers());
    node->setBoxFromVertices(true);
    node->getAbsoluteBoundingBox();
    node->setPosition(core::vector3df(0, 0, 0)); // marks the box out of date
    node->updateAbsoluteTransformation();
    EXPECT_EQ(node->getAbsoluteBoundingBox(), core::aabbox3df(1, 1, 1, 6, 6, 6));
    // Asking for the box recomputes it and clears the mark, so a second query need not do the work
    // again.
    EXPECT_EQ(node->getFlags() & scene::ESNF_BOX_DIRTY, 0u);

    // Without any vertices the result is a box of zeros at the origin, not an inverted or unset
    // one.
    auto bare = addNode(new ScriptedMesh());
    bare->setBoxFromVertices(true);
    bare->setPosition(core::vector3df(0, 0, 0));
    bare->updateAbsoluteTransformation();
    EXPECT_EQ(bare->getAbsoluteBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));

    // A child's box extends the vertices' box; the node's move is applied to the vertices.
    boost::intrusive_ptr<ScriptedMesh> far(new ScriptedMesh());
    far->addBuffer({{10, 0, 0}, {11, 1, 1}, {10, 1, 0}}, "child");
    boost::intrusive_ptr<CMeshSceneNode> child(
        new CMeshSceneNode(far, nullptr, 0, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1)));
    child->setBoxFromVertices(true);
    node->addChild(child);
    node->setPosition(core::vector3df(0, 1, 0));
    // Brings the node's and the child's absolute transformations up to date first, as the boxes
    // are taken from transformed vertices.
    scene.root()->runTransformationPass();
    node->refreshAbsolutePosition(true);
    // Moved up by 1, the node's vertices span (1,2,1) to (6,7,6) and the child's (10,1,0) to
    // (11,2,1). The union is (1,1,0) to (11,7,6).
    EXPECT_EQ(node->getAbsoluteBoundingBox(), core::aabbox3df(1, 1, 0, 11, 7, 6));
}

TEST_F(ColladaMeshSceneNodeTest, QueriesComeFromTheMesh) {
    boost::intrusive_ptr<ScriptedMesh> mesh = twoBuffers();
    mesh->setUID("geometry");
    mesh->box = core::aabbox3df(-1, -2, -3, 1, 2, 3);
    auto node = addNode(mesh);
    // A node created without a uid answers with its mesh's; one given at construction wins over
    // it.
    EXPECT_STREQ(node->getUID(), "geometry");
    EXPECT_STREQ(addNode(mesh, "named")->getUID(), "named");
    EXPECT_EQ(node->getMaterialCount(), 2u);
    EXPECT_EQ(node->getMaterial(1), mesh->materials[1]);
    // The mesh's stored box is returned although it does not fit the vertices, since this node was
    // not told to take its box from them.
    EXPECT_EQ(node->getBoundingBox(), mesh->box);
    EXPECT_EQ(node->getPartMaterialKey(2), 3); // the vertex count of buffer number 2
    EXPECT_EQ(node->getPartMaterialKey(3), -1);
    EXPECT_EQ(node->getAutomaticCulling(0), scene::EAC_FRUSTUM_BOX);
    EXPECT_EQ(node->clone(), nullptr);
}

// With a sleep of one millisecond per idle attempt, this bounds the polling at roughly ten seconds
// or a little more.
constexpr int kMaxWaits = 10000;

// Draws asked for on another thread run on the frame thread, which runs the graphics tasks.
TEST_F(ColladaMeshSceneNodeTest, OffThreadDrawReturnsAfterTheFrameThreadDrew) {
    boost::intrusive_ptr<ScriptedMesh> mesh = twoBuffers();
    mesh->statuses = {EPBS_DRAW_AND_FINISH};
    auto node = addNode(mesh);
    std::atomic<bool> returned{false};
    std::vector<std::string> seenAtReturn;
    const twf::TaskHandler<CPU_GRAPHICS_TASK> frameThread; // what a device runs each frame
    std::thread drawer([&] {
        node->renderBuffer(1);
        // Copied on the drawing thread right after the call returns, so it shows that the draw was
        // already complete then. Reading it needs no lock, as that happens only after join().
        seenAtReturn = scene.driver->calls;
        returned = true;
    });
    // The drawer waits until this thread runs the draw as a graphics task.
    twf::TaskManager<CPU_GRAPHICS_TASK>& tasks = twf::TaskManager<CPU_GRAPHICS_TASK>::GetInstance();
    bool ranTask = false;
    // Ends as soon as one task has run. If the drawer returns without having queued one, ranTask
    // stays false and the expectation below fails.
    for (int attempt = 0; attempt < kMaxWaits && !returned && !ranTask; ++attempt) {
        ranTask = twf::consumeSingleTask(tasks);
        if (!ranTask) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Joined before any assertion can leave the test, because destroying a thread that is still
    // joinable terminates the program.
    drawer.join();
    EXPECT_TRUE(ranTask);
    ASSERT_GE(seenAtReturn.size(), 3u);
    EXPECT_EQ(seenAtReturn[1], "setMaterial near");
    EXPECT_EQ(mesh->calls, (std::vector<std::string>{"prepare 1 0", "finish 0"}));
}

} // namespace
