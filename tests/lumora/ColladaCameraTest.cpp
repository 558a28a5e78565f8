/*
 * Checks cameras that are built from a database description. The plain camera node takes its lens
 * values from the description but its up vector from the database's up axis, and starts with a
 * fixed target. The oriented camera replaces up vector and target in registerPart(), using the
 * description's vectors turned and moved by its node. Its absolute transformation must therefore
 * be updated before that call, and only the scene's active camera enters itself for rendering.
 */
#include "ModelFileFixture.h"
#include "SceneTestNodes.h"
#include "lumora/collada/OrientedCameraSceneNode.h"
#include "lumora/math/MathUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using collada::CColladaDatabase;
using collada::COrientedCameraSceneNode;
using collada::SCameraDescription;
using scenetest::TestScene;

using lumoratest::databaseWithUpAxis;

// The direction is the opposite of the +z target a new camera starts with, and the lens values are
// arbitrary but distinct, so a value that was not taken over or was swapped shows up.
SCameraDescription lookingAlongMinusZ() {
    SCameraDescription description;
    description.uid = "camera-1";
    description.fovyOrMagy = 0.8f;
    description.aspect = 1.5f;
    description.zNear = 0.5f;
    description.zFar = 500.0f;
    description.up.set(0, 1, 0);
    description.direction.set(0, 0, -1);
    return description;
}

boost::intrusive_ptr<COrientedCameraSceneNode>
placeCamera(const SCameraDescription& description, const core::vector3df& position,
            const core::quaternion& rotation = core::quaternion()) {
    // Up axis Z: the camera starts with (0, 0, 1), which its description's up must replace.
    boost::intrusive_ptr<COrientedCameraSceneNode> camera(
        new COrientedCameraSceneNode(databaseWithUpAxis(2), &description));
    camera->setPosition(position);
    camera->setRotation(rotation);
    // registerPart() aims from the absolute position and rotation, so both must be current before
    // a test calls it.
    camera->updateAbsoluteTransformation();
    return camera;
}

bool near(const core::vector3df& a, const core::vector3df& b) {
    return a.equals(b, 1e-5f);
}

TEST(ColladaCameraTest, DescriptionSetsTheCamera) {
    SCameraDescription description = lookingAlongMinusZ();
    const CColladaDatabase database = databaseWithUpAxis(2);
    boost::intrusive_ptr<collada::CCameraSceneNode> camera(
        new collada::CCameraSceneNode(database, &description));
    // A plain pointer adds no reference, so the counts below show just the database handles. It
    // stays valid after the camera is gone because the test's own handle still holds the file.
    collada::CResFile* resource = database.getResFile();
    EXPECT_EQ(resource->getReferenceCount(), 2); // the test's and the camera's copy of the handle
    EXPECT_STREQ(camera->getUID(), "camera-1");
    EXPECT_EQ(camera->getType(), scene::makeTypeCode("daec"));
    // The description's up is (0, 1, 0) and its direction (0, 0, -1), yet neither is used by this
    // class: up comes from axis 2 and the target stays at z = 100.
    EXPECT_TRUE(near(camera->getUpVector(), core::vector3df(0, 0, 1)));
    EXPECT_TRUE(near(camera->getTarget(), core::vector3df(0, 0, 100)));
    EXPECT_FALSE(camera->isOrthogonal());
    EXPECT_EQ(camera->getFovy(), 0.8f);
    EXPECT_EQ(camera->getAspect(), 1.5f);
    EXPECT_EQ(camera->getZNear(), 0.5f);
    EXPECT_EQ(camera->getZFar(), 500.0f);
    // Destroying the camera must give back its handle, which brings the count from 2 to 1.
    camera.reset();
    EXPECT_EQ(resource->getReferenceCount(), 1);
}

TEST(ColladaCameraTest, OrthographicDescriptionSetsMagy) {
    SCameraDescription description = lookingAlongMinusZ();
    description.orthographic = 1;
    // One field serves both projections. With the orthographic flag set it is the magnification,
    // without it the field of view.
    description.fovyOrMagy = 12.0f;
    collada::CCameraSceneNode* camera = new collada::CCameraSceneNode(databaseWithUpAxis(0), &description);
    // The counted pointer takes over the new camera and frees it at the end, while the plain
    // pointer stays for calls that the base interface may lack.
    boost::intrusive_ptr<scene::ISceneNode> hold(camera);
    EXPECT_TRUE(camera->isOrthogonal());
    EXPECT_EQ(camera->getMagy(), 12.0f);
    EXPECT_TRUE(near(camera->getUpVector(), core::vector3df(1, 0, 0)));
}

TEST(ColladaCameraTest, OrthographicYFovIsTheMagnificationAndLeavesTheFieldOfView) {
    SCameraDescription description = lookingAlongMinusZ();
    description.orthographic = 1;
    description.fovyOrMagy = 20.0f;
    // An ordinary camera with the same start values supplies the default to compare with, so the
    // test does not fix that number itself.
    const scene::CCameraSceneNode* plain = new scene::CCameraSceneNode(0, {}, {0, 0, 100}, false);
    boost::intrusive_ptr<const scene::ISceneNode> holdPlain(plain);
    boost::intrusive_ptr<collada::CCameraSceneNode> camera(
        new collada::CCameraSceneNode(databaseWithUpAxis(1), &description));
    EXPECT_TRUE(camera->isOrthogonal());
    EXPECT_EQ(camera->getMagy(), 20.0f);
    // The 20 must go to the magnification alone. Written to the field of view as well, it would
    // replace the default.
    EXPECT_EQ(camera->getFovy(), plain->getFovy());
}

TEST(ColladaCameraTest, UpAxisOutsideTheThreeKeepsTheCameraUpVector) {
    const SCameraDescription description = lookingAlongMinusZ();
    const scene::CCameraSceneNode* plain = new scene::CCameraSceneNode(0, {}, {0, 0, 100}, false);
    boost::intrusive_ptr<const scene::ISceneNode> holdPlain(plain);
    const struct {
        int32_t axis;
        core::vector3df up;
    } cases[] = {{0, {1, 0, 0}},
                 {1, {0, 1, 0}},
                 {2, {0, 0, 1}},
                 {5, plain->getUpVector()},
                 {-1, plain->getUpVector()}};
    // Axes 0, 1 and 2 choose x, y and z. For 5 and -1 the camera keeps the up vector that an
    // ordinary camera starts with, which is why those rows read it from one.
    for (const auto& c : cases) {
        boost::intrusive_ptr<collada::CCameraSceneNode> camera(
            new collada::CCameraSceneNode(databaseWithUpAxis(c.axis), &description));
        EXPECT_EQ(camera->getUpVector(), c.up) << c.axis;
    }
}

TEST(ColladaCameraTest, IsADatabaseObjectNamedByItsRecord) {
    const SCameraDescription description = lookingAlongMinusZ();
    boost::intrusive_ptr<collada::CCameraSceneNode> camera(
        new collada::CCameraSceneNode(databaseWithUpAxis(1), &description));
    const collada::IObject& object = *camera;
    EXPECT_EQ(object.getId(), description.uid);
    EXPECT_EQ(camera->getUID(), description.uid);
    // The database was passed as a temporary, so a valid handle here means that the camera keeps
    // its own copy.
    EXPECT_TRUE(object.getDatabase());
}

TEST(ColladaCameraTest, AimsAlongTheDescriptionFromItsNode) {
    const SCameraDescription description = lookingAlongMinusZ();
    struct Case {
        core::vector3df position;
        // For (10, -3, 2) the largest of 1 and the coordinates is 10, so the target's z is 2 - 10
        // = -8. At (-50, -50, -50) the lower limit 1 applies, which keeps the target apart from
        // the position and gives z = -51.
        core::vector3df target; // position + k (0, 0, -1), k = max(1, x, y, z)
    };
    const Case cases[] = {
        {core::vector3df(0, 0, 0), core::vector3df(0, 0, -1)},
        {core::vector3df(10, -3, 2), core::vector3df(10, -3, -8)},
        {core::vector3df(-50, -50, -50), core::vector3df(-50, -50, -51)},
    };
    for (const Case& c : cases) {
        auto camera = placeCamera(description, c.position);
        // Up is still the database's z axis here, which shows that the change checked below is
        // made by registerPart() and not by the constructor.
        ASSERT_TRUE(near(camera->getUpVector(), core::vector3df(0, 0, 1)));
        // The camera belongs to no scene, so aiming must work without a manager or an active
        // camera.
        camera->registerPart(0);
        EXPECT_TRUE(near(camera->getTarget(), c.target)) << c.position.X;
        EXPECT_TRUE(near(camera->getUpVector(), core::vector3df(0, 1, 0)));
        // The view looks along -Z whatever k is: the origin of view space is the node's position.
        EXPECT_TRUE(near(camera->getViewMatrix().transformedVect(c.position + core::vector3df(0, 0, -7)),
                         core::vector3df(0, 0, -7)));
    }
}

TEST(ColladaCameraTest, TurnsWithItsNode) {
    SCameraDescription description = lookingAlongMinusZ();
    description.up.set(0, 0, -1); // turned with the direction, so the two never align
    description.direction.set(0, 1, 0);
    core::quaternion quarterTurnAboutY;
    quarterTurnAboutY.fromEulerRadians(0, core::PI / 2.0f, 0);
    auto camera = placeCamera(description, core::vector3df(0, 0, 0), quarterTurnAboutY);
    camera->registerPart(0);
    // A quarter turn about Y takes -Z to -X; Y stays.
    EXPECT_TRUE(near(camera->getUpVector(), core::vector3df(-1, 0, 0)));
    // The direction y lies on the axis of the turn and does not change. At the origin the distance
    // is the lower limit 1, so the target is (0, 1, 0).
    EXPECT_TRUE(near(camera->getTarget(), core::vector3df(0, 1, 0)));
    // The code differs from the plain camera's "daec" only in the capital C, so the case of the
    // letters matters.
    EXPECT_EQ(camera->getType(), scene::makeTypeCode("daeC"));
}

TEST(ColladaCameraTest, RegistersOnlyAsTheActiveCamera) {
    TestScene scene;
    const SCameraDescription description = lookingAlongMinusZ();
    auto camera = placeCamera(description, core::vector3df(1, 2, 3));
    scene.root()->addChild(camera);
    // Another camera, or none, may be active in the scene. The call then leaves the render lists
    // alone, and the list is still empty when the second call is made.
    camera->registerPart(0);
    EXPECT_TRUE(scene.registerer.entries.empty());
    scene.manager->setActiveCamera(camera);
    camera->registerPart(0);
    // One entry after two calls shows that it came from the second, made once the camera was
    // active.
    ASSERT_EQ(scene.registerer.entries.size(), 1u);
    EXPECT_EQ(scene.registerer.entries[0].pass, scene::ERP_CAMERA);
}

} // namespace
