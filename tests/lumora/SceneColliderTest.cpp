#include "lumora/scene/SceneCollider.h"
#include "SceneTestNodes.h"
#include "lumora/scene/MeshTriangleSelector.h"
#include "lumora/scene/ShapeMeshBuilder.h"
#include "support/TriangleMeshWriter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace lumora;
using namespace lumora::scene;
using core::vector3df;

class SceneColliderTest : public ::testing::Test {
protected:
    SceneColliderTest() : collider(new CSceneCollider(scene.manager.get(), scene.driver)) {}

    // A camera at the origin looking along +z, made the active one.
    boost::intrusive_ptr<CCameraSceneNode> addCamera() {
        boost::intrusive_ptr<CCameraSceneNode> camera(
            new CCameraSceneNode(0, vector3df(0, 0, 0), vector3df(0, 0, 100), false));
        scene.root()->addChild(camera);
        scene.manager->setActiveCamera(camera);
        camera->updateView();
        return camera;
    }

    // A node under parent with a box of half size extent, placed at z.
    boost::intrusive_ptr<scenetest::TestNode> addBox(ISceneNode* parent, int32_t id, float z, float extent) {
        boost::intrusive_ptr<scenetest::TestNode> node(
            new scenetest::TestNode(id, core::aabbox3df(-extent, -extent, -extent, extent, extent, extent)));
        parent->addChild(node);
        node->moveTo(0, 0, z);
        return node;
    }

    scenetest::TestScene scene;
    boost::intrusive_ptr<CSceneCollider> collider;
};

TEST_F(SceneColliderTest, RayHitsTheNearFaceOfACube) {
    CMeshTriangleSelector cube(buildCubeMesh(0, *scene.driver, 2, video::EBU_NONE), nullptr, false);
    vector3df point;
    core::triangle3df triangle;
    ASSERT_TRUE(collider->findRayCollision(
        core::line3df(vector3df(0.5f, 0.25f, -10), vector3df(0.5f, 0.25f, 10)), &cube, point, triangle));
    EXPECT_TRUE(point.equals(vector3df(0.5f, 0.25f, -1), 1e-5f));
    EXPECT_EQ(triangle.pointA.Z, -1.0f);
    EXPECT_EQ(triangle.pointC.Z, -1.0f);

    // Too short to reach the cube, of no length, or without a selector.
    EXPECT_FALSE(collider->findRayCollision(core::line3df(vector3df(0, 0, -10), vector3df(0, 0, -2)), &cube,
                                            point, triangle));
    EXPECT_FALSE(collider->findRayCollision(core::line3df(vector3df(0, 0, 0), vector3df(0, 0, 0)), &cube,
                                            point, triangle));
    EXPECT_FALSE(collider->findRayCollision(core::line3df(vector3df(0, 0, -10), vector3df(0, 0, 10)), nullptr,
                                            point, triangle));
}

class EllipsoidTest : public SceneColliderTest {
protected:
    // A floor of two triangles in the plane y = 0, from -100 to 100 on x and z, facing up.
    CMeshTriangleSelector floor{
        testsupport::writeTriangleMesh(
            {{{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}}, {0, 1, 2, 0, 2, 3}}),
        nullptr, false};
    const vector3df radius{1, 2, 1};
    core::triangle3df hit;
};

TEST_F(EllipsoidTest, ComesToRestOnTheFloor) {
    bool falling = true;
    const vector3df rest = collider->slideEllipsoid(&floor, vector3df(3, 5, 4), radius, vector3df(0, 0, 0),
                                                    hit, falling, 0.0005f, vector3df(0, -10, 0));
    // The ellipsoid's lowest point touches the floor, kept off it by the sliding speed.
    EXPECT_NEAR(rest.X, 3, 1e-4f);
    EXPECT_NEAR(rest.Y, 2.001f, 1e-3f);
    EXPECT_NEAR(rest.Z, 4, 1e-4f);
    EXPECT_FALSE(falling);
    EXPECT_EQ(hit.pointA.Y, 0.0f);
    EXPECT_EQ(hit.pointB.Y, 0.0f);
    EXPECT_TRUE(hit.pointA.equals(vector3df(-100, 0, -100)));
}

TEST_F(EllipsoidTest, SlidesAlongTheFloorWhenPushedIntoIt) {
    bool falling = true;
    const vector3df end = collider->slideEllipsoid(&floor, vector3df(0, 2.5f, 0), radius, vector3df(4, -3, 0),
                                                   hit, falling, 0.0005f, vector3df(0, 0, 0));
    EXPECT_FALSE(falling); // no gravity: never falling
    EXPECT_GT(end.X, 3.0f);
    EXPECT_NEAR(end.Y, 2.0f, 0.01f);
}

TEST_F(EllipsoidTest, FallsWhereThereIsNoFloor) {
    bool falling = false;
    const vector3df end = collider->slideEllipsoid(&floor, vector3df(500, 5, 0), radius, vector3df(0, 0, 0),
                                                   hit, falling, 0.0005f, vector3df(0, -10, 0));
    EXPECT_TRUE(falling);
    EXPECT_TRUE(end.equals(vector3df(500, -5, 0), 1e-4f));
}

TEST_F(EllipsoidTest, FlatEllipsoidDoesNotMove) {
    bool falling = true;
    const vector3df end =
        collider->slideEllipsoid(&floor, vector3df(0, 5, 0), vector3df(1, 0, 1), vector3df(0, -10, 0), hit,
                                 falling, 0.0005f, vector3df(0, -1, 0));
    EXPECT_EQ(end, vector3df(0, 5, 0));
    EXPECT_TRUE(falling); // untouched
}

TEST_F(SceneColliderTest, ProjectionNeedsACameraAndAPointInFront) {
    EXPECT_EQ(collider->projectToScreen(vector3df(0, 0, 50), nullptr), core::vector2di(-1000, -1000));
    addCamera();
    EXPECT_EQ(collider->projectToScreen(vector3df(0, 0, 50), nullptr), core::vector2di(320, 240));
    EXPECT_EQ(collider->projectToScreen(vector3df(0, 0, -50), nullptr), core::vector2di(-10000, -10000));
    // Fovy 72 degrees, aspect 640 / 480: x = 320 + int(-10 / tan(36) / (4 / 3) / 50 * 320 + 0.5),
    // y = 240 - int(5 / tan(36) / 50 * 240 + 0.5); the camera looks along +z, so +x is to the left.
    EXPECT_EQ(collider->projectToScreen(vector3df(10, 5, 50), nullptr), core::vector2di(255, 207));
}

TEST_F(SceneColliderTest, PointsNearTheCameraPlaneProjectToSaturatedCoordinates) {
    addCamera();
    // 1 mm in front of the camera and a kilometre aside: far more pixels than an int holds.
    EXPECT_EQ(collider->projectToScreen(vector3df(-1e6f, 0, 1e-3f), nullptr),
              core::vector2di(INT32_MAX, 240));
    EXPECT_EQ(collider->projectToScreen(vector3df(1e6f, 0, 1e-3f), nullptr), core::vector2di(INT32_MIN, 240));
    EXPECT_EQ(collider->projectToScreen(vector3df(0, 1e6f, 1e-3f), nullptr), core::vector2di(320, INT32_MIN));
}

TEST_F(SceneColliderTest, ScreenRayRunsBackThroughTheProjectedPoint) {
    EXPECT_EQ(collider->getScreenRay(core::vector2di(10, 10), nullptr), core::line3df());
    boost::intrusive_ptr<CCameraSceneNode> camera = addCamera();
    for (const vector3df& point : {vector3df(10, 5, 50), vector3df(-30, 12, 200), vector3df(0, 0, 20)}) {
        const core::line3df ray = collider->getScreenRay(collider->projectToScreen(point, nullptr), nullptr);
        EXPECT_EQ(ray.start, vector3df(0, 0, 0));
        EXPECT_NEAR(ray.end.Z, camera->getZFar(), 1.0f);
        // Distance of the point from the ray's line, within the size of a screen pixel at its depth.
        vector3df direction = ray.getVector();
        direction.normalize();
        const vector3df offset = point - ray.start;
        const float distance = (offset - direction * offset.dotProduct(direction)).getLength();
        EXPECT_LT(distance, point.Z * 0.006f) << point.X;
    }
}

TEST_F(SceneColliderTest, PickingSkipsHiddenSubtreesButTestsChildrenOfFilteredNodes) {
    // Along the ray from z = -20: a hidden node with a child nearest, then a debug node (id 1) with a
    // child (id 4), then a node (id 1) with a child (id 2). Parents' boxes are smaller than their
    // children's, so a parent that is tested wins over its child.
    auto hidden = addBox(scene.root(), 2, -10, 0.5f);
    addBox(hidden.get(), 2, 0, 1);
    hidden->setVisible(false);
    auto debug = addBox(scene.root(), 1, 0, 0.5f);
    debug->setIsDebugObject(true);
    auto debugChild = addBox(debug.get(), 4, 0, 1);
    auto filtered = addBox(scene.root(), 1, 10, 0.5f);
    auto filteredChild = addBox(filtered.get(), 2, 0, 1);

    const core::line3df ray(vector3df(0, 0, -20), vector3df(0, 0, 20));
    struct Case {
        int32_t mask;
        bool skipDebug;
        ISceneNode* start;
        ISceneNode* expected;
    };
    const Case cases[] = {
        {0, false, nullptr, debug.get()},
        {0, true, nullptr, debugChild.get()},
        {2, false, nullptr, filteredChild.get()},
        {0, false, debug.get(), debugChild.get()}, // never the start node itself
        {8, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(collider->pickNodeOnRay(ray, c.mask, c.skipDebug, c.start).get(), c.expected);
    }
}

TEST_F(SceneColliderTest, PickingByScreenAndCameraView) {
    // The mask keeps the camera (id 0) itself out of the test.
    auto box = addBox(scene.root(), 1, 30, 1);
    EXPECT_EQ(collider->pickNodeAtScreenPosition(core::vector2di(320, 240), 1, false), nullptr); // no camera
    boost::intrusive_ptr<CCameraSceneNode> camera = addCamera();
    EXPECT_EQ(collider->pickNodeAtScreenPosition(core::vector2di(320, 240), 1, false), box);
    EXPECT_EQ(collider->pickNodeAtScreenPosition(core::vector2di(5, 5), 1, false), nullptr);
    EXPECT_EQ(collider->pickNodeInCameraView(camera.get(), 1, false), box);
    EXPECT_EQ(collider->pickNodeInCameraView(nullptr, 1, false), nullptr);
}

TEST_F(SceneColliderTest, ASkinnedMeshIsPickedByItsBoxInWorldSpace) {
    // A mesh node placed 50 along x whose box (1 around (0, 0, 30)) is where a skinned mesh keeps it:
    // in world space, where its bones put its vertices. The ray along z passes through that box; the
    // box moved by the node's placement lies off the ray.
    const core::line3df ray(vector3df(0, 0, -20), vector3df(0, 0, 60));
    const struct {
        uint32_t type;
        bool picked;
    } cases[] = {
        {ESNT_DATABASE_SKINNED_MESH, true}, {ESNT_DATABASE_MODULAR_MESH, true}, {ESNT_DATABASE_MESH, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto model = addBox(scene.root(), 0, 0, 1);
        model->moveTo(50, 0, 0);
        auto mesh = addBox(model.get(), 1, 0, 1);
        mesh->type = c.type;
        mesh->box = core::aabbox3df(-1, -1, 29, 1, 1, 31);
        EXPECT_EQ(collider->pickNodeOnRay(ray, 1, false, nullptr).get(), c.picked ? mesh.get() : nullptr);
        scene.root()->removeChild(model);
    }
}

} // namespace
