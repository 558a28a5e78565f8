/*
 * Checks the camera node against hand-worked numbers: its perspective and orthogonal projections,
 * view matrix, frustum planes and box, and its behaviour inside a scene. Tests of pure matrix work
 * use a camera with no parent, which falls back to its own defaults, while tests of registration,
 * rendering, render target aspect and removal hang it under the root of a TestScene and read what
 * the recording registerer, driver and culler logged. View and frustum values are read after
 * updateView or registerPart has run, whereas the projection is read straight after a setter.
 */
#include "SceneTestNodes.h"
#include "lumora/io/CAttributes.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/TargetCameraSceneNode.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace lumora;
using namespace lumora::scene;
using scenetest::TestScene;

// The camera sits at the origin and by default looks along +Z, so depths in the tests are plain Z
// values. It has no parent until a test adds it to a scene.
boost::intrusive_ptr<CCameraSceneNode> makeCamera(const core::vector3df& target = core::vector3df(0, 0, 100),
                                                  bool infiniteFar = false) {
    return new CCameraSceneNode(0, core::vector3df(0, 0, 0), target, infiniteFar);
}

TEST(CameraTest, DefaultPerspectiveProjection) {
    auto camera = makeCamera();
    const core::matrix4& m = camera->getProjectionMatrix();
    // 1 / tan(36 degrees) = 1.3763819; divided by 4/3.
    EXPECT_NEAR(m[0], 1.0322864f, 1e-6f);
    EXPECT_NEAR(m[5], 1.3763819f, 1e-6f);
    // Near is 1 and far is 3000: -(3000 + 1) / (3000 - 1) here, and -2 * 3000 * 1 / (3000 - 1) in
    // element 14.
    EXPECT_NEAR(m[10], -3001.0f / 2999.0f, 1e-6f);
    EXPECT_NEAR(m[14], -6000.0f / 2999.0f, 1e-6f);
    EXPECT_EQ(m[11], -1.0f);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15})
        EXPECT_EQ(m[i], 0.0f) << i;
}

TEST(CameraTest, InfiniteFarProjection) {
    // As far grows without bound, element 10 tends to -1 and element 14 to minus twice the near
    // distance, so near 2.5 gives -5.
    auto camera = makeCamera(core::vector3df(0, 0, 100), true);
    camera->setZNear(2.5f);
    const core::matrix4& m = camera->getProjectionMatrix();
    EXPECT_EQ(m[10], -1.0f);
    EXPECT_EQ(m[14], -5.0f);
}

TEST(CameraTest, OrthogonalProjection) {
    auto camera = makeCamera();
    camera->setMagy(10.0f);
    camera->setAspect(2.0f);
    camera->setOrthogonal(true);
    const core::matrix4& m = camera->getProjectionMatrix();
    // The magnification is a half height: 1 / 10 for Y, and 1 / (10 * 2) for X once the aspect
    // widens it.
    EXPECT_FLOAT_EQ(m[0], 0.05f);
    EXPECT_FLOAT_EQ(m[5], 0.1f);
    EXPECT_FLOAT_EQ(m[10], 2.0f / -2999.0f);
    EXPECT_FLOAT_EQ(m[14], 3001.0f / -2999.0f);
    // With element 15 at 1 and element 11 at 0, w stays 1 and depth doesn't shrink the picture.
    EXPECT_EQ(m[15], 1.0f);
    EXPECT_EQ(m[11], 0.0f);
}

TEST(CameraTest, GivenProjectionHoldsUntilASettingChanges) {
    auto camera = makeCamera();
    core::matrix4 given;
    given[0] = 7.0f;
    camera->setProjectionMatrix(given, false);
    EXPECT_EQ(camera->getProjectionMatrix()[0], 7.0f);
    // Changing a setting drops the given matrix and the projection is worked out again: 1 /
    // tan(0.5) / (4/3) is about 1.37, well away from 7.
    camera->setFovy(1.0f);
    EXPECT_NE(camera->getProjectionMatrix()[0], 7.0f);
}

TEST(CameraTest, FrustumPlanesPointOutwardWithTheFarPlaneAhead) {
    auto camera = makeCamera();
    // The frustum is read only after this call, which brings it in line with the eye and target.
    camera->updateView();
    const SViewFrustum& frustum = camera->getFrustum();
    const core::plane3df& far = frustum.planes[SViewFrustum::VF_FAR_PLANE];
    EXPECT_TRUE(far.Normal.equals(core::vector3df(0, 0, 1), 1e-5f));
    EXPECT_NEAR(far.D, -3000.0f, 0.5f); // 1 + element 10 loses digits in float
    const core::plane3df& near = frustum.planes[SViewFrustum::VF_NEAR_PLANE];
    EXPECT_TRUE(near.Normal.equals(core::vector3df(0, 0, -1), 1e-5f));
    EXPECT_NEAR(near.D, 1.0f, 1e-4f);
    // A point straight ahead is inside every plane, one behind the camera is outside the near plane.
    for (const core::plane3df& plane : frustum.planes)
        EXPECT_LT(plane.getDistanceTo(core::vector3df(0, 0, 50)), 0.0f);
    // Normals point outward, so a positive distance means outside: 5 + 1 = 6 here, while the point
    // at Z 50 gives -50 + 1 = -49.
    EXPECT_GT(near.getDistanceTo(core::vector3df(0, 0, -5)), 0.0f);
    // The box holds the camera and reaches the far corners: half height 3000 tan(36 deg) = 2179.63.
    EXPECT_TRUE(frustum.boundingBox.isPointInside(core::vector3df(0, 0, 0)));
    EXPECT_NEAR(frustum.boundingBox.MaxEdge.Z, 3000.0f, 0.5f);
    EXPECT_NEAR(frustum.boundingBox.MaxEdge.Y, 2179.63f, 0.5f);
    EXPECT_NEAR(frustum.boundingBox.MaxEdge.X, 2179.63f * 4.0f / 3.0f, 0.5f);
    // The box starts at the eye itself, not at the near plane, whose distance is 1.
    EXPECT_NEAR(frustum.boundingBox.MinEdge.Z, 0.0f, 1e-4f);
}

TEST(CameraTest, UpVectorAlongTheViewIsTilted) {
    auto camera = makeCamera(core::vector3df(0, -100, 0)); // straight down, up (0, 1, 0)
    camera->updateView();
    core::matrix4 expected;
    // An up vector parallel to the view leaves no sideways axis, as their cross product is zero.
    // The view is therefore built with X of the up vector moved by 0.5, while the stored up vector
    // stays as it was set.
    core::buildCameraLookAtMatrix(expected, core::vector3df(0, 0, 0), core::vector3df(0, -100, 0),
                                  core::vector3df(0.5f, 1, 0));
    EXPECT_EQ(camera->getViewMatrix(), expected);
    EXPECT_EQ(camera->getUpVector(), core::vector3df(0, 1, 0));
    EXPECT_TRUE(camera->areMatricesValid());
    // View times its inverse is the identity.
    const core::matrix4 product = camera->getViewMatrix() * camera->getInverseViewMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], core::IdentityMatrix[i], 1e-5f);
}

TEST(CameraTest, OnlyTheActiveCameraRegisters) {
    TestScene scene;
    auto active = makeCamera();
    auto other = makeCamera();
    scene.root()->addChild(active);
    scene.root()->addChild(other);
    scene.manager->setActiveCamera(active);
    // An inactive camera still returns true and refreshes its matrices; it just adds no entry to
    // the registerer.
    EXPECT_TRUE(other->registerPart(0));
    EXPECT_TRUE(other->areMatricesValid());
    EXPECT_TRUE(scene.registerer.entries.empty());
    EXPECT_TRUE(active->registerPart(0));
    ASSERT_EQ(scene.registerer.entries.size(), 1u);
    EXPECT_EQ(scene.registerer.entries[0].node, active.get());
    EXPECT_EQ(scene.registerer.entries[0].pass, ERP_CAMERA);
    // The layer is the largest signed 32-bit value.
    EXPECT_EQ(scene.registerer.entries[0].layer, 0x7FFFFFFF);
}

TEST(CameraTest, RenderHandsProjectionThenView) {
    TestScene scene;
    auto camera = makeCamera();
    scene.root()->addChild(camera);
    camera->updateView();
    // Cleared so that the comparison below sees only the calls made by render, in their order.
    scene.driver->calls.clear();
    camera->render(0);
    EXPECT_EQ(scene.driver->calls,
              (std::vector<std::string>{"setTransform projection", "setTransform view"}));
    EXPECT_EQ(scene.driver->getTransform(video::ETS_VIEW), camera->getViewMatrix());
}

TEST(CameraTest, AspectFollowsTheRenderTarget) {
    TestScene scene; // a 640 x 480 screen
    auto camera = makeCamera();
    camera->setAspect(1.0f);
    scene.root()->addChild(camera);
    // Under a scene the render target decides the aspect, so the 1.0 set above doesn't show.
    EXPECT_FLOAT_EQ(camera->getAspect(), 640.0f / 480.0f);

    boost::intrusive_ptr<io::CAttributes> attributes(new io::CAttributes());
    camera->setFovy(0.5f);
    camera->setZFar(500.0f);
    camera->serializeAttributes(attributes.get(), nullptr);
    EXPECT_EQ(attributes->getAttributeCount(), 17u);
    // A value that differs from both 4/3 and 1, so that reading it back by mistake would be
    // noticed.
    attributes->setAttributeAsFloat("Aspect", 3.0f);
    auto loose = makeCamera();
    loose->deserializeAttributes(attributes.get(), nullptr);
    EXPECT_FLOAT_EQ(loose->getAspect(), 1.3333334f); // no driver: 4/3, the stored value ignored
    EXPECT_FLOAT_EQ(loose->getFovy(), 0.5f);
    EXPECT_FLOAT_EQ(loose->getZFar(), 500.0f);
}

TEST(CameraTest, RemovingTheActiveCameraClearsIt) {
    TestScene scene;
    auto camera = makeCamera();
    scene.root()->addChild(camera);
    scene.manager->setActiveCamera(camera);
    scene.manager->setActiveCamera(camera); // unchanged: the culler hears nothing
    camera->remove();
    EXPECT_EQ(scene.manager->getActiveCamera(), nullptr);
    EXPECT_EQ(camera->getParent(), nullptr);
    const auto& log = scene.recordingCuller().log;
    // One entry comes from the first activation and one from the removal, which resets the active
    // camera.
    EXPECT_EQ(std::count(log.begin(), log.end(), "camera"), 2);
}

TEST(CameraTest, CamerasAreNotClonedOrCulled) {
    auto camera = makeCamera();
    EXPECT_EQ(camera->clone(), nullptr);
    camera->setAutomaticCulling(0, EAC_FRUSTUM_BOX);
    // The culling mode set just before is not kept.
    EXPECT_EQ(camera->getAutomaticCulling(0), EAC_OFF);
    EXPECT_EQ(camera->getType(), makeTypeCode("cam_"));
}

TEST(CameraTest, EventsGoToTheFirstTakingAnimator) {
    auto camera = makeCamera();
    boost::intrusive_ptr<scenetest::RecordingAnimator> deaf(new scenetest::RecordingAnimator());
    boost::intrusive_ptr<scenetest::RecordingAnimator> taker(new scenetest::RecordingAnimator());
    boost::intrusive_ptr<scenetest::RecordingAnimator> last(new scenetest::RecordingAnimator());
    // Both would take the event, so a count of 0 on the last one shows that the walk stops at the
    // first taker.
    taker->receivesEvents = last->receivesEvents = true;
    taker->takesEvents = last->takesEvents = true;
    camera->addAnimator(deaf);
    camera->addAnimator(taker);
    camera->addAnimator(last);
    twf::CoreEvent event{};
    EXPECT_TRUE(camera->onEvent(event));
    EXPECT_EQ(deaf->eventsSeen, 0);
    EXPECT_EQ(taker->eventsSeen, 1);
    EXPECT_EQ(last->eventsSeen, 0);
    camera->setEventForwarding(false);
    EXPECT_FALSE(camera->onEvent(event));
}

TEST(CameraTest, TargetCameraFacesItsTargetNode) {
    TestScene scene;
    boost::intrusive_ptr<CTargetCameraSceneNode> camera(
        new CTargetCameraSceneNode(0, core::vector3df(1, 2, 3), core::vector3df(0, 0, 0), false));
    auto target = scenetest::makeNode();
    scene.root()->addChild(camera);
    scene.root()->addChild(target);
    target->moveTo(4, 6, 3); // direction (3, 4, 0)
    camera->setTargetNode(target);
    // Registering is what copies the target node's position into the camera's target and turns the
    // camera.
    camera->registerPart(0);
    EXPECT_EQ(camera->getTarget(), core::vector3df(4, 6, 3));
    // The rotation turns -Z onto the direction to the target.
    core::vector3df forward(0, 0, -1);
    camera->getRotation().toMatrix().rotateVect(forward);
    // The direction (3, 4, 0) has length 5, which gives (0.6, 0.8, 0).
    EXPECT_TRUE(forward.equals(core::vector3df(0.6f, 0.8f, 0), 1e-5f));
    // Set beside the transformation: no change bit, so the relative matrix keeps no rotation yet.
    EXPECT_EQ(camera->getFlags() & ESNF_ROTATION_CHANGED, 0u);
    EXPECT_EQ(camera->getRelativeTransformation()[0], 1.0f);

    camera->setTargetNode(nullptr);
    camera->registerPart(0);
    // Without a target node the target lies 100 units along -Z from the camera at (1, 2, 3), hence
    // Z = 3 - 100 = -97. The turn towards the former node has no part in it.
    EXPECT_TRUE(camera->getTarget().equals(core::vector3df(1, 2, -97), 1e-4f));
    EXPECT_EQ(camera->getType(), makeTypeCode("camT"));
}

} // namespace
