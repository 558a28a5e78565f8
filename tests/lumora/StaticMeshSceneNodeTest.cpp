/*
 * Checks how a mesh node turns its mesh's entries into registrations and draw calls, in a scene
 * that records both. Registering the node yields records that carry an entry number counted from
 * one, the same counting render uses to draw a single entry. The other tests cover a node without
 * a mesh, the culling mode, cloning and the parts shown to the culler.
 */
#include "lumora/scene/StaticMeshSceneNode.h"
#include "SceneTestNodes.h"
#include "lumora/scene/SceneCollider.h"
#include "support/TriangleMeshWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::scene;

class StaticMeshSceneNodeTest : public ::testing::Test {
protected:
    // A mesh of three entries over the same triangle, materials "m0" to "m2".
    static boost::intrusive_ptr<CMesh> threeEntries() {
        // One buffer serves all three entries, so only the material name tells them apart in the
        // driver's log.
        boost::intrusive_ptr<CMesh> triangle =
            testsupport::writeTriangleMesh({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, video::EIT_16BIT});
        boost::intrusive_ptr<CMesh> mesh(new CMesh());
        for (const char* name : {"m0", "m1", "m2"})
            mesh->addMeshBuffer(triangle->getMeshBuffer(0), testsupport::makeNamedMaterial(name), nullptr);
        mesh->recalculateBoundingBox();
        return mesh;
    }

    boost::intrusive_ptr<CStaticMeshSceneNode> addNode(const boost::intrusive_ptr<scene::IMesh>& mesh) {
        boost::intrusive_ptr<CStaticMeshSceneNode> node(new CStaticMeshSceneNode(
            mesh, 7, core::vector3df(1, 2, 3), core::quaternion(), core::vector3df(1, 1, 1)));
        scene.root()->addChild(node);
        // The tests call the node directly instead of running a scene pass, so the absolute
        // transformation is brought up to date here, before render sends the world transform.
        node->updateAbsoluteTransformation();
        return node;
    }

    scenetest::TestScene scene;
};

TEST_F(StaticMeshSceneNodeTest, EachEntryRegistersInTheAutomaticPassAndWithBit14InTheViewPass) {
    auto node = addNode(threeEntries());
    EXPECT_EQ(node->getType(), ESNT_MESH);
    EXPECT_TRUE(node->registerPart(4));
    node->setSubclassFlag(true);
    EXPECT_TRUE(node->getFlags() & ESNF_SUBCLASS);
    node->registerPart(4);
    std::vector<std::pair<uint32_t, uintptr_t>> seen;
    for (const auto& entry : scene.registerer.entries) {
        EXPECT_EQ(entry.node, node.get());
        EXPECT_EQ(entry.context, 4u);
        EXPECT_EQ(entry.layer, INodeRegisterer::kNodeLayer);
        seen.emplace_back(entry.pass, reinterpret_cast<uintptr_t>(entry.renderData));
    }
    // The first three pairs come from the call without the flag. With it, each entry registers in
    // pass 3 and then in pass 8 before the next one follows. Nothing is cleared between the calls,
    // so all nine are listed.
    const std::vector<std::pair<uint32_t, uintptr_t>> expected = {{3, 1}, {3, 2}, {3, 3}, {3, 1}, {8, 1},
                                                                  {3, 2}, {8, 2}, {3, 3}, {8, 3}};
    EXPECT_EQ(seen, expected);
}

TEST_F(StaticMeshSceneNodeTest, RenderDrawsOneEntryInPlace) {
    auto node = addNode(threeEntries());
    scene.driver->calls.clear();
    // render counts entries from one while getMaterial counts from zero: render(2) draws m1, yet
    // getMaterial(2) is m2.
    node->render(2);
    EXPECT_EQ(scene.driver->calls,
              (std::vector<std::string>{"setTransform world at (1, 2, 3)", "setMaterial m1",
                                        "draw type=6 first=0 count=3"}));
    scene.driver->calls.clear();
    node->render(4); // no such entry
    EXPECT_EQ(scene.driver->calls, std::vector<std::string>{"setTransform world at (1, 2, 3)"});
    EXPECT_EQ(node->getMaterialCount(), 3u);
    EXPECT_STREQ(node->getMaterial(2)->getRenderer()->getName(), "m2");
    EXPECT_EQ(node->getMaterial(3), nullptr);
    EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(0, 0, 0, 1, 1, 0));
}

TEST_F(StaticMeshSceneNodeTest, WithoutAMeshNothingHappensAndTheBoxIsZero) {
    auto node = addNode(nullptr);
    scene.driver->calls.clear();
    EXPECT_TRUE(node->registerPart(0));
    node->render(1);
    EXPECT_TRUE(scene.registerer.entries.empty());
    EXPECT_TRUE(scene.driver->calls.empty());
    EXPECT_EQ(node->getMaterialCount(), 0u);
    EXPECT_EQ(node->getMaterial(0), nullptr);
    EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
    // Picking reads the box too.
    CSceneCollider collider(scene.manager.get(), scene.driver);
    // The node sits at (1, 2, 3) and its box has no extent. The ray runs along z at x = 1, y = 2,
    // so it passes exactly through that point, which must still count as a hit.
    EXPECT_EQ(collider.pickNodeOnRay(core::line3df(core::vector3df(1, 2, -5), core::vector3df(1, 2, 5)), 0,
                                     false, nullptr),
              node);
}

TEST_F(StaticMeshSceneNodeTest, CullingModeLivesOutsideTheFlags) {
    auto node = addNode(threeEntries());
    EXPECT_EQ(node->getFlags() & ESNF_CULLING_MASK, 0u);
    EXPECT_EQ(node->getAutomaticCulling(0), EAC_FRUSTUM_BOX);
    EXPECT_EQ(node->getAutomaticCulling(5), EAC_FRUSTUM_BOX);
    // The node keeps one mode whatever the index: set with 3, it is read back with 0.
    node->setAutomaticCulling(3, EAC_FRUSTUM_BOX_3);
    EXPECT_EQ(node->getAutomaticCulling(0), EAC_FRUSTUM_BOX_3);
    EXPECT_EQ(node->getFlags() & ESNF_CULLING_MASK, 0u);
}

TEST_F(StaticMeshSceneNodeTest, CloneHasItsOwnMeshAndTheDefaultMode) {
    auto node = addNode(threeEntries());
    node->setAutomaticCulling(0, EAC_BOX);
    boost::intrusive_ptr<ISceneNode> copy = node->clone();
    auto* mesh = dynamic_cast<CStaticMeshSceneNode*>(copy.get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getAutomaticCulling(0), EAC_FRUSTUM_BOX);
    EXPECT_EQ(mesh->getID(), 7);
    EXPECT_EQ(mesh->getPosition(), core::vector3df(1, 2, 3));
    // The clone gets its own mesh object, but buffer 0 is the same object in both, so a change to
    // its contents would show in both nodes.
    EXPECT_NE(mesh->getMesh(), node->getMesh());
    EXPECT_EQ(mesh->getMesh()->getMeshBuffer(0), node->getMesh()->getMeshBuffer(0));
    node->setMesh(nullptr);
    EXPECT_EQ(node->getMesh(), nullptr);
}

TEST_F(StaticMeshSceneNodeTest, TheCullerSeesOnePart) {
    struct Parts : SCullingProcess {
        void operator()(ISceneNode* node, uint32_t part) override { parts.push_back(part); }
        std::vector<uint32_t> parts;
    } process;
    addNode(threeEntries())->enumerateParts(process);
    // Three entries still make one part; the split into entries happens in registerPart, not in
    // this enumeration.
    EXPECT_EQ(process.parts, std::vector<uint32_t>{0});
}

} // namespace
