/*
 * Checks how a billboard node turns towards the active camera and how large its box must be to
 * hold each turn. A test describes the billboard, which is written into a database image and
 * loaded as a node under the scene's root, and then places a camera and updates the node. The
 * order matters: parent and camera must have their absolute positions before the node is updated,
 * because its turn is worked out from them. Results are read as images of the node's axes, which
 * shows the rotation apart from the position.
 */
#include "ModelFileFixture.h"
#include "SceneTestNodes.h"
#include "lumora/collada/BillboardSceneNode.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using namespace lumora;
using collada::CBillboardSceneNode;
using lumoratest::loadImageInMemory;
using lumoratest::sceneNode;
using scenetest::TestScene;

// A database node whose box is given.
class BoxNode : public collada::CSceneNode {
public:
    // The record is empty, so the box comes only from the argument and the expected sizes can be
    // worked out by hand.
    BoxNode(const collada::CColladaDatabase& database, const core::aabbox3df& box)
        : CSceneNode(database, collada::SResRecord()) {
        setBoundingBox(box);
    }
};

// By default the node turns about its up axis y with z as its front, and each test changes just
// the values it is about.
struct SBillboard {
    uint32_t axisMode = 2;
    uint32_t facingMode = 0;
    std::array<float, 3> front = {0.0f, 0.0f, 1.0f};
    std::array<float, 3> up = {0.0f, 1.0f, 0.0f};
};

collada::CColladaDatabase databaseWith(const SBillboard& billboard) {
    bdae::SNodeSource node = sceneNode("bb");
    node.billboard = true;
    node.billboardAxisMode = billboard.axisMode;
    node.billboardFacingMode = billboard.facingMode;
    node.billboardFront = billboard.front;
    node.billboardUp = billboard.up;
    bdae::SDatabaseSource source;
    source.visualScenes = {{"scene", "Scene", {node}}};
    return collada::CColladaDatabase(loadImageInMemory(bdae::databaseImage(source)));
}

class ColladaBillboardTest : public ::testing::Test {
protected:
    boost::intrusive_ptr<CBillboardSceneNode> place(const SBillboard& billboard) {
        // The member is replaced first because the node is looked up in it, and it keeps the image
        // loaded for the rest of the test.
        database_ = databaseWith(billboard);
        boost::intrusive_ptr<CBillboardSceneNode> node(
            new CBillboardSceneNode(database_, database_.findNodeInScene("bb")));
        scene_.root()->addChild(node);
        return node;
    }

    // The active camera at the position, looking at the target.
    void cameraAt(const core::vector3df& position, const core::vector3df& target = core::vector3df()) {
        camera_ = new scene::CCameraSceneNode(0, position, target, false);
        scene_.root()->addChild(camera_);
        camera_->setPosition(position);
        camera_->refreshAbsolutePosition(false);
        camera_->setTarget(target);
        camera_->updateView();
        scene_.manager->setActiveCamera(camera_);
    }

    // The image of a node axis under the absolute transformation.
    static core::vector3df image(const scene::ISceneNode& node, int axis) {
        // Four elements belong to one axis and the translation is left out. Axis 2, for example,
        // reads elements 8, 9 and 10, the direction that the node's z axis takes in the world.
        const core::matrix4& m = node.getAbsoluteTransformation();
        return core::vector3df(m[4 * axis], m[4 * axis + 1], m[4 * axis + 2]);
    }

    TestScene scene_;
    collada::CColladaDatabase database_;
    boost::intrusive_ptr<scene::CCameraSceneNode> camera_;
};

// The turns go through square roots and trigonometry, so components are compared within 1e-5
// instead of exactly.
void expectNear(const core::vector3df& actual, const core::vector3df& expected) {
    EXPECT_NEAR(actual.X, expected.X, 1e-5f);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-5f);
    EXPECT_NEAR(actual.Z, expected.Z, 1e-5f);
}

TEST_F(ColladaBillboardTest, RecordGivesTheBillboardData) {
    SBillboard data;
    data.facingMode = 1;
    // The front axis is not of unit length, and it must arrive as (1, 2, 3): the node's data keeps
    // the record's values without normalizing them.
    data.front = {1.0f, 2.0f, 3.0f};
    boost::intrusive_ptr<CBillboardSceneNode> node = place(data);
    EXPECT_EQ(node->getType(), scene::makeTypeCode("daeb"));
    EXPECT_EQ(node->getBillboardInfo().AxisMode, 2u);
    EXPECT_EQ(node->getBillboardInfo().FacingMode, 1u);
    EXPECT_EQ(node->getBillboardInfo().FrontAxis, core::vector3df(1, 2, 3));
    EXPECT_EQ(node->getBillboardInfo().UpAxis, core::vector3df(0, 1, 0));
}

TEST_F(ColladaBillboardTest, TurnsAboutItsUpAxisTowardsTheCameraWithoutTilting) {
    boost::intrusive_ptr<CBillboardSceneNode> node = place(SBillboard());
    // Seen from the node the camera lies at (10, 5, 0). Dropping the height leaves (10, 0, 0), so
    // the front axis turns from z to x while y stays upright.
    cameraAt(core::vector3df(10, 5, 0));
    EXPECT_TRUE(node->updateAbsoluteTransformation());
    expectNear(image(*node, 2), core::vector3df(1, 0, 0)); // front axis faces the camera
    expectNear(image(*node, 1), core::vector3df(0, 1, 0)); // no tilt towards the camera's height
    expectNear(node->getAbsolutePosition(), core::vector3df(0, 0, 0));
}

TEST_F(ColladaBillboardTest, CameraStraightAboveGivesAQuarterTurn) {
    boost::intrusive_ptr<CBillboardSceneNode> node = place(SBillboard());
    // The target is moved to (0, 0, 1) because looking straight down at the origin would put the
    // view direction parallel to y. From here it is (0, -10, 1).
    cameraAt(core::vector3df(0, 10, 0), core::vector3df(0, 0, 1));
    node->updateAbsoluteTransformation();
    // The camera's direction lies along the up axis: cos = 0, so 90 degrees about y.
    expectNear(image(*node, 2), core::vector3df(1, 0, 0));
}

TEST_F(ColladaBillboardTest, FreeFacingAlongTheViewTakesTheCameraAxes) {
    SBillboard data;
    data.axisMode = 0;
    data.facingMode = 2;
    boost::intrusive_ptr<CBillboardSceneNode> node = place(data);
    // The second position puts a new active camera in the scene, so the node must follow that one
    // and not keep the turn from the first.
    for (const core::vector3df& position : {core::vector3df(3, 4, -5), core::vector3df(-7, 1, 2)}) {
        cameraAt(position);
        node->updateAbsoluteTransformation();
        const core::matrix4& view = camera_->getViewMatrix();
        // The view matrix turns world into camera space, and the inverse of a rotation is its
        // transpose. The camera's axes are therefore its columns, such as elements 0, 4 and 8 for
        // x, and each must equal the image of the same node axis.
        for (int axis = 0; axis < 3; ++axis)
            expectNear(image(*node, axis), core::vector3df(view[axis], view[4 + axis], view[8 + axis]));
    }
}

TEST_F(ColladaBillboardTest, TurnsUnderTheParentPositionAndKeepsItsOwnOffset) {
    boost::intrusive_ptr<CBillboardSceneNode> node = place(SBillboard());
    boost::intrusive_ptr<scene::ISceneNode> parent(new scene::CEmptySceneNode(0));
    scene_.root()->addChild(parent);
    // place() has put the node under the root; here it moves below a parent that stands 10 units
    // along z.
    parent->addChild(node);
    parent->setPosition(core::vector3df(0, 0, 10));
    // The node's update builds on the parent's absolute transformation, so that has to be current
    // first.
    parent->refreshAbsolutePosition(false);
    node->setPosition(core::vector3df(0, 0, 1)); // one unit along its front axis
    cameraAt(core::vector3df(10, 0, 10));
    node->updateAbsoluteTransformation();
    // The front axis turns towards the camera: the offset lands at x + 1 of the parent.
    expectNear(node->getAbsolutePosition(), core::vector3df(1, 0, 10));
}

// The scene has no active camera, so there is no direction to turn to: the position applies as
// usual and the front axis stays on z.
TEST_F(ColladaBillboardTest, WithoutAnActiveCameraMovesAsAnOrdinaryNode) {
    boost::intrusive_ptr<CBillboardSceneNode> node = place(SBillboard());
    node->setPosition(core::vector3df(1, 2, 3));
    node->updateAbsoluteTransformation();
    expectNear(node->getAbsolutePosition(), core::vector3df(1, 2, 3));
    expectNear(image(*node, 2), core::vector3df(0, 0, 1));
}

TEST_F(ColladaBillboardTest, BoxCoversEveryOrientation) {
    // The child's box reaches to the corner (1, 2, 3), whose distance from the origin is sqrt(1 +
    // 4 + 9) = sqrt(14), about 3.74. No turn about the origin can carry a point of the box farther
    // out.
    const float r = std::sqrt(14.0f);
    // Turning about a unit coordinate axis leaves the extent along that axis alone, so up = y
    // keeps -2 to 2. The other two axes get the full radius, not the tighter sqrt(10) that turning
    // about y would reach. Free turning, or an up axis of length 0.5, gets the radius on all
    // three.
    struct SCase {
        uint32_t axisMode;
        std::array<float, 3> up;
        core::aabbox3df expected;
    } cases[] = {
        {2, {0, 1, 0}, core::aabbox3df(-r, -2, -r, r, 2, r)},
        {2, {1, 0, 0}, core::aabbox3df(-1, -r, -r, 1, r, r)},
        {2, {0, 0, 1}, core::aabbox3df(-r, -r, -3, r, r, 3)},
        {2, {0, 0.5f, 0}, core::aabbox3df(-r, -r, -r, r, r, r)}, // not exactly a unit axis
        {0, {0, 1, 0}, core::aabbox3df(-r, -r, -r, r, r, r)},
    };
    for (const SCase& c : cases) {
        SBillboard data;
        data.axisMode = c.axisMode;
        data.up = c.up;
        boost::intrusive_ptr<CBillboardSceneNode> node = place(data);
        node->addChild(new BoxNode(database_, core::aabbox3df(-1, -2, -3, 1, 2, 3)));
        // The box is made from the children, so the child has to be added before this call.
        node->updateBoundingBoxFromChildren();
        const core::aabbox3df& box = node->getBoundingBox();
        expectNear(box.MinEdge, c.expected.MinEdge);
        expectNear(box.MaxEdge, c.expected.MaxEdge);
    }
}

TEST_F(ColladaBillboardTest, AbsoluteBoxUsesTheParentTransformation) {
    boost::intrusive_ptr<CBillboardSceneNode> node = place(SBillboard());
    boost::intrusive_ptr<scene::ISceneNode> parent(new scene::CEmptySceneNode(0));
    scene_.root()->addChild(parent);
    parent->addChild(node);
    parent->setPosition(core::vector3df(5, 0, 0));
    parent->refreshAbsolutePosition(false);
    node->addChild(new BoxNode(database_, core::aabbox3df(-1, -1, -1, 1, 1, 1)));
    node->updateBoundingBoxFromChildren();
    node->setPosition(core::vector3df(100, 0, 0)); // the node's own offset does not move the box
    node->updateAbsoluteTransformation();
    // The corner (1, 1, 1) lies sqrt(3) from the origin. Around the parent's x = 5 this gives 5 -
    // r to 5 + r, while y keeps -1 to 1. No camera is active, so the widened box does not depend
    // on one.
    const float r = std::sqrt(3.0f);
    const core::aabbox3df& box = node->getAbsoluteBoundingBox();
    expectNear(box.MinEdge, core::vector3df(5 - r, -1, -r));
    expectNear(box.MaxEdge, core::vector3df(5 + r, 1, r));
}

} // namespace
