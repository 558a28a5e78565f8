/*
 * Drives a CameraManager inside a real scene manager and checks which camera is active, which one
 * receives input, and which events leave the application's event manager. Input enters through
 * OnInput, while time enters through frame, which advances the scene before the manager, or
 * through Update alone for transitions. Camera animations are read from small model files that the
 * tests write themselves. Two receivers on the same event manager record the results: one keeps
 * camera events, the other the raw records from which requirement events are filtered.
 */
#include "CameraFixture.h"
#include "support/game/ClipLibrary.h"

#include "bdae/DatabaseWriter.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/input/TouchGesture.h"
#include "engine/camera/CameraManager.h"
#include "engine/camera/FlyCamera.h"
#include "engine/camera/GameCamera.h"
#include "engine/camera/TransitionCamera.h"
#include "engine/camera/ZoomCamera.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "lumora/ModelFileFixture.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/scene/ITimelineController.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "support/RecordingReceiver.h"

#include "twf/input/InputEvents.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using gametest::ExpectNear;
using lumora::scene::ISceneNode;
using Vector = lumora::core::vector3df;

constexpr int32_t kAnimationEndMs = 1000;
// The eye's x follows 10 * t / 1000, so at 500 ms it stands at 5.
constexpr float kEyeReach = 10.0f;
constexpr int kWarningLevel = 2;
constexpr uint64_t kSceneStepMs = 50;

twf::KeyEvent Key(uint16_t type, int32_t key) {
    twf::KeyEvent event{};
    event.type = type;
    event.key = key;
    return event;
}

TouchGesture Touch(uint16_t type) {
    TouchGesture touch;
    touch.type = type;
    return touch;
}

// A camera file: node "eye" holding a camera moves along x from 0 to 10 over 0..1000 ms. Without the
// camera or the animation when asked.
std::string cameraAnimationFile(bool withCamera, bool withAnimation) {
    bdae::SDatabaseSource source;
    bdae::SCameraSource camera;
    camera.id = "cam";
    source.cameras = {camera};
    bdae::SNodeSource eye = lumoratest::sceneNode("eye");
    eye.name = "eye";
    // Without the camera the node still exists and can still move, so that file differs from a
    // playable one in this single respect.
    if (withCamera) eye.instances = {lumoratest::instanceOf(lumora::collada::instrecord::EIK_CAMERA, "#cam")};
    // The ids tie the file together: the scene instance refers to "#scene" and the node's instance
    // to "#cam", so renaming one side breaks the lookup.
    source.visualScenes = {{"scene", "Scene", {eye}}};
    source.sceneInstances = {
        lumoratest::instanceOf(lumora::collada::instrecord::kVisualSceneInstance, "#scene")};
    // This image has nodes but no animation, which gives the case of a camera without an animator.
    if (!withAnimation) return bdae::databaseImage(source);

    gametest::addMoveAlongX(source, "eye", kAnimationEndMs, kEyeReach);
    return bdae::databaseImage(source);
}

class CameraManagerTest : public lumoratest::ModelFileTest {
protected:
    CameraManagerTest() : constants(ConstantId::PostEffects) {
        // Both event numbers are taken at once, so that a number kept from an earlier test's manager
        // never meets one this manager gives out afresh.
        core::camera::CameraEvent::GetType();
        const auto requirementType = uint16_t(RequirementEvent::GetType(app.getEventManager()));
        // The zoom limits are set before the manager is built, since constants read as zero until
        // a test sets them.
        constants.setFloat(ConstantId::ZoomMin, 5.0f);
        constants.setFloat(ConstantId::ZoomMax, 25.0f);
        app.getEventManager().addEventReceiver(&cameraEvents, 0, {});
        requirements.recordSize = sizeof(RequirementEvent);
        requirements.sizedType = requirementType; // the camera's own records are smaller
        app.getEventManager().addEventReceiver(&requirements, 0, {});
        services.ambience = &ambience;
        loader.Init(device_->getVideoDriver());
        scene = device_->getSceneManager();
        manager = std::make_unique<CameraManager>(scene.get(), &loader, services);
    }
    ~CameraManagerTest() override {
        // The manager goes first, while the scene, the loader and the services it was built with
        // still exist. The receivers are members of this fixture, so they must be taken off the
        // event manager before they are destroyed.
        manager.reset();
        app.getEventManager().removeEventReceiver(&requirements);
        app.getEventManager().removeEventReceiver(&cameraEvents);
    }

    size_t zoomEvents() const {
        size_t count = 0;
        for (const auto& entry : cameraEvents.entries)
            count += entry.name == "zoomChanged" ? 1 : 0;
        return count;
    }
    // The receiver also records camera events sent through the same manager, so each record's type
    // is compared before its kind is read. The const_cast is there because GetType wants a
    // non-const event manager.
    std::vector<int32_t> requirementKinds() const {
        std::vector<int32_t> kinds;
        const auto type =
            uint16_t(RequirementEvent::GetType(const_cast<testsupport::TestApp&>(app).getEventManager()));
        for (size_t i = 0; i < requirements.records.size(); ++i)
            if (requirements.record<RequirementEvent>(i).type == type)
                kinds.push_back(requirements.record<RequirementEvent>(i).kind);
        return kinds;
    }
    // Returns what OnInput reports: 1 for a consumed event, 0 for one left to others.
    int32_t press(int32_t key) {
        twf::KeyEvent event = Key(twf::IET_KEY_PRESSED, key);
        return manager->OnInput(&event);
    }
    void playFile(bool withCamera, bool withAnimation) {
        // The file is written under 3D/cameras/ but played by its bare name, so the manager has to
        // add the directory itself.
        writeModel("3D/cameras/intro.bdae", cameraAnimationFile(withCamera, withAnimation));
        manager->PlayCameraAnimation("intro.bdae");
    }
    // The scene advances the animation (in steps it takes whole); the manager watches its end.
    void frame(uint64_t ms) {
        // A frame of 300 ms becomes six scene steps of 50, and one of 120 becomes 50, 50 and 20.
        // The manager then gets the whole time in one update, after the animation has moved.
        for (uint64_t done = 0; done < ms; done += kSceneStepMs)
            scene->animate(float(std::min(kSceneStepMs, ms - done)), false);
        manager->Update(ms);
    }

    testsupport::TestApp app;
    gametest::ConstantsScope constants;
    gametest::CameraEventLog cameraEvents;
    testsupport::RecordingReceiver requirements;
    SoundManager sounds;
    AmbienceMixer ambience{sounds};
    CameraServices services;
    ColladaSceneLoader loader;
    boost::intrusive_ptr<lumora::scene::CSceneManager> scene;
    std::unique_ptr<CameraManager> manager;
};

TEST_F(CameraManagerTest, BuildsFiveCamerasUnderTheRootWithTheGameCameraActive) {
    // The order matters as well as the set: the root's children are compared in sequence, so
    // creating the cameras in another order fails here.
    const std::vector<const ISceneNode*> expected = {manager->GetFlyCamera(), manager->GetGameCamera(),
                                                     manager->GetZoomCamera(), manager->GetWalkCamera(),
                                                     manager->GetTransitionCamera()};
    std::vector<const ISceneNode*> children;
    for (const ISceneNode& child : scene->getRootSceneNode()->getChildren())
        children.push_back(&child);
    EXPECT_EQ(children, expected);
    EXPECT_EQ(scene->getActiveCamera(), manager->GetGameCamera());
    EXPECT_TRUE(manager->GetGameCamera()->isInputReceiverRegistered());
    EXPECT_FALSE(manager->GetZoomCamera()->isInputReceiverRegistered());
    struct Case {
        const lumora::scene::CCameraSceneNode* camera;
        float farClip;
    };
    // The fly camera's far distance serves as the reference for cameras whose far distance is left
    // alone. The later check that it differs from 400 keeps the two groups in the loop
    // distinguishable.
    const float engineFar = manager->GetFlyCamera()->getZFar();
    for (const Case& c :
         {Case{manager->GetGameCamera(), 400.0f}, Case{manager->GetZoomCamera(), 400.0f},
          Case{manager->GetWalkCamera(), engineFar}, Case{manager->GetTransitionCamera(), engineFar}}) {
        EXPECT_FLOAT_EQ(c.camera->getFovy(), 0.6f);
        EXPECT_FLOAT_EQ(c.camera->getZNear(), 0.2f);
        EXPECT_FLOAT_EQ(c.camera->getZFar(), c.farClip);
    }
    EXPECT_NE(engineFar, 400.0f);
    // Destroyed, the manager leaves no camera in the scene that outlives it, and none registered.
    manager.reset();
    EXPECT_TRUE(scene->getRootSceneNode()->getChildren().empty());
    EXPECT_EQ(scene->getActiveCamera(), nullptr);
}

TEST_F(CameraManagerTest, KeysOneToFourSwitchTheActiveCamera) {
    struct Case {
        int32_t key;
        BaseCamera* camera;
    };
    // The game camera is active at the start, so its key comes last. Were key 1 first, the
    // previous and the new camera would be the same object, and the check that the previous one
    // lost its input would contradict the one before it.
    const Case cases[] = {{2, manager->GetZoomCamera()},
                          {3, manager->GetWalkCamera()},
                          {4, manager->GetFlyCamera()},
                          {1, manager->GetGameCamera()}};
    BaseCamera* previous = manager->GetGameCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(press(c.key), 1);
        EXPECT_EQ(manager->GetActiveController(), c.camera);
        EXPECT_EQ(scene->getActiveCamera(), c.camera);
        EXPECT_TRUE(c.camera->isInputReceiverRegistered());
        EXPECT_FALSE(previous->isInputReceiverRegistered());
        previous = c.camera;
    }
}

TEST_F(CameraManagerTest, KeyTwoAgainReSendsTheZoomAndReleasesNeverSwitch) {
    press(2);
    const size_t afterFirst = zoomEvents();
    // Activating the zoom camera sends one zoomChanged event. The second press of key 2 must send
    // another although the active camera does not change.
    EXPECT_EQ(afterFirst, 1u);
    press(2); // the zoom camera takes over from itself
    EXPECT_EQ(zoomEvents(), 2u);

    // The release is for key 1, which would bring back the game camera if releases were treated
    // like presses.
    twf::KeyEvent release = Key(twf::IET_KEY_RELEASED, 1);
    EXPECT_EQ(manager->OnInput(&release), 1); // not a press: consumed whatever the camera did
    EXPECT_EQ(manager->GetActiveController(), manager->GetZoomCamera());
    EXPECT_FALSE(manager->SwitchByKey(release));
}

TEST_F(CameraManagerTest, OtherKeysGoToTheActiveCamera) {
    EXPECT_EQ(press(40), 0); // the game camera uses no key
    press(2);
    EXPECT_EQ(press(ZoomCamera::KEY_ZOOM_IN), 1);
    // The key reached the zoom camera itself and is remembered there as held, which the return
    // value alone would not prove.
    EXPECT_TRUE(manager->GetZoomCamera()->IsKeyPressed(ZoomCamera::KEY_ZOOM_IN));
    EXPECT_EQ(press(40), 0);
    EXPECT_EQ(manager->GetActiveController(), manager->GetZoomCamera());
}

TEST_F(CameraManagerTest, WithControlOffNothingReachesAnyCamera) {
    manager->DisableControl();
    EXPECT_EQ(press(2), 0);
    EXPECT_EQ(manager->GetActiveController(), manager->GetGameCamera());
    // Disabled control blocks input, not calls from code, so the zoom camera can still be
    // activated here. The event count is taken afterwards, because activation may send a
    // zoomChanged of its own and only the pinch is to be measured.
    manager->SetActiveController(manager->GetZoomCamera());
    const size_t sent = zoomEvents();
    twf::TouchEvent pinch{};
    pinch.type = twf::IET_TOUCHPAD_PINCH;
    pinch.x = 1000;
    EXPECT_EQ(manager->OnInput(&pinch), 0);
    EXPECT_EQ(zoomEvents(), sent);
    manager->EnableControl();
    EXPECT_EQ(manager->OnInput(&pinch), 1);
    EXPECT_EQ(zoomEvents(), sent + 1);
}

TEST_F(CameraManagerTest, TouchesTheCameraLeavesCountAsConsumed) {
    TouchGesture cancel = Touch(twf::IET_TOUCHPAD_CANCELLED);
    // The camera itself declines the touch, yet the manager reports 1. The camera's refusal is
    // passed on for a key press, as with key 40 in the test above, but not for touches or key
    // releases.
    EXPECT_FALSE(manager->GetGameCamera()->OnCameraInput(&cancel));
    EXPECT_EQ(manager->OnInput(&cancel), 1);
    press(2);
    EXPECT_FALSE(manager->GetZoomCamera()->OnCameraInput(&cancel));
    EXPECT_EQ(manager->OnInput(&cancel), 1);
}

TEST_F(CameraManagerTest, ActivatingTheZoomCameraPlacesItsViewAtOnce) {
    boost::intrusive_ptr<ISceneNode> pivot(new lumora::scene::CEmptySceneNode(1));
    pivot->setPosition(Vector(3.0f, 0.0f, 4.0f));
    manager->SetZoomCameraTarget(pivot);
    // No update runs between this call and the checks, so activation alone must move the target to
    // the pivot and set the position to the target plus the back vector.
    manager->ActivateZoomCamera();
    const ZoomCamera& zoom = *manager->GetZoomCamera();
    ExpectNear(zoom.getTarget(), Vector(3.0f, 0.0f, 4.0f));
    ExpectNear(zoom.getPosition(), zoom.getTarget() + zoom.GetBackVector());
}

TEST_F(CameraManagerTest, ACameraAnimationEndsWithRequirement61AndLeavesTheScene) {
    playFile(true, true);
    ASSERT_TRUE(manager->IsInAnimatedSequence());
    const ISceneNode* animation = manager->GetAnimationScene().get();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getParent(), scene->getRootSceneNode());
    lumora::scene::CCameraSceneNode* eye = scene->getActiveCamera();
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->getType(), lumora::scene::ESNT_DATABASE_ORIENTED_CAMERA);
    EXPECT_FLOAT_EQ(eye->getFovy(), 0.6f);
    EXPECT_FLOAT_EQ(eye->getZFar(), 1000.0f);
    // A looping timeline would have no end for the manager to notice, so the sequence would not
    // finish.
    EXPECT_FALSE(animation->getAnimators().front()->getTimelineController()->isLooping());

    constexpr uint64_t kStep = 300;
    uint64_t played = 0;
    // The second condition stops the loop after five clip lengths, so an end that goes unnoticed
    // fails the test instead of hanging it.
    while (manager->IsInAnimatedSequence() && played < 5 * kAnimationEndMs) {
        frame(kStep);
        played += kStep;
    }
    // The end is seen as soon as the next step would pass it: at 900 ms, 300 more pass 1000.
    EXPECT_EQ(played, 900u);
    EXPECT_EQ(requirementKinds(), std::vector<int32_t>{kAnimationEndedRequirement});
    EXPECT_EQ(animation->getParent(), nullptr);
    // The animation's camera still draws until somebody activates another.
    EXPECT_EQ(scene->getActiveCamera(), eye);
    // One more frame shows that the end is announced once and not again on later updates.
    frame(kStep);
    EXPECT_EQ(requirementKinds().size(), 1u);
    // Gone, the manager gives the scene back the camera it found (none here).
    manager.reset();
    EXPECT_EQ(scene->getActiveCamera(), nullptr);
}

TEST_F(CameraManagerTest, AFileWithoutCameraOrAnimatorOrMissingStartsNothing) {
    struct Case {
        bool write;
        bool withCamera;
        bool withAnimation;
    };
    // The three cases are a missing file, a file without a camera and a file without an animation.
    // They share one manager, so anything a failed start left behind would show up in the next
    // case's checks.
    for (const Case& c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(std::to_string(c.write) + std::to_string(c.withCamera) +
                     std::to_string(c.withAnimation));
        if (c.write) {
            playFile(c.withCamera, c.withAnimation);
        } else {
            manager->PlayCameraAnimation("missing.bdae");
        }
        EXPECT_FALSE(manager->IsInAnimatedSequence());
        EXPECT_EQ(manager->GetAnimationScene(), nullptr);
        EXPECT_EQ(scene->getActiveCamera(), manager->GetGameCamera());
        // These five are the manager's own cameras; a sixth child would be an animation scene left
        // attached after the failed start.
        EXPECT_EQ(scene->getRootSceneNode()->getChildren().size(), 5u);
        // A whole clip length passes, so an animation that had started unnoticed would reach its
        // end and send its requirement.
        frame(kAnimationEndMs);
        EXPECT_TRUE(requirementKinds().empty());
    }
    // The warning must carry the full path, which also shows where the manager looked.
    EXPECT_TRUE(logged(kWarningLevel, "3D/cameras/missing.bdae"));
}

TEST_F(CameraManagerTest, ATransitionFliesWhileTheControllerKeepsItsInput) {
    boost::intrusive_ptr<FlyCamera> goal(new FlyCamera());
    goal->setPosition(Vector(0.0f, 0.0f, 1.0f));
    goal->setTarget(Vector(0.0f, 0.0f, 11.0f));
    // The goal belongs to no scene that would update it, so its absolute transformation is brought
    // in line with the new position and target by hand.
    goal->updateAbsoluteTransformation();
    auto listener = boost::make_shared<gametest::CountingListener>();
    manager->StartTransition(*goal, 0.4f, 0.003f, 0.3f);
    manager->GetTransitionCamera()->SetListener(listener);
    EXPECT_TRUE(manager->IsTransitionActive());
    EXPECT_EQ(scene->getActiveCamera(), manager->GetTransitionCamera());
    // A transition changes the camera that draws but not the controller: the transition camera is
    // active in the scene while the game camera stays registered for input.
    EXPECT_EQ(manager->GetActiveController(), manager->GetGameCamera());
    EXPECT_TRUE(manager->GetGameCamera()->isInputReceiverRegistered());

    int updates = 0;
    // The cap on updates turns a flight that does not arrive into a failed check instead of an
    // endless loop.
    while (manager->IsTransitionActive() && updates < 100000) {
        manager->Update(16);
        ++updates;
    }
    EXPECT_FALSE(manager->IsTransitionActive());
    EXPECT_EQ(listener->calls, 1);
    ExpectNear(manager->GetTransitionCamera()->getPosition(), goal->getPosition());
    // An update after the arrival must neither call the listener again nor take the view away from
    // the transition camera.
    manager->Update(16);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(scene->getActiveCamera(), manager->GetTransitionCamera());
}

TEST_F(CameraManagerTest, ATransitionDuringAnAnimationStartsFromItsCamera) {
    playFile(true, true);
    frame(500); // the eye stands half-way
    // Brings the absolute positions in line with the pose just animated, before the eye's is read
    // as the expected start. After 500 of 1000 ms its x is half of 10, so 5.
    scene->getRootSceneNode()->refreshAbsolutePosition(true);
    const lumora::scene::CCameraSceneNode* eye = scene->getActiveCamera();
    const Vector from = eye->getAbsolutePosition();
    EXPECT_NEAR(from.X, kEyeReach / 2, 1e-3f);
    boost::intrusive_ptr<FlyCamera> goal(new FlyCamera());
    goal->setPosition(Vector(0.0f, 20.0f, 0.0f));
    goal->setTarget(Vector(0.0f, 20.0f, 10.0f));
    goal->updateAbsoluteTransformation();
    manager->StartTransition(*goal, 0.0f, 0.001f, 0.0f);
    // No update has run since the start, so the transition camera must still stand at its starting
    // point. That point is the eye's position and not the game camera's, although the game camera
    // is what key input had selected.
    ExpectNear(manager->GetTransitionCamera()->getPosition(), from);
}

} // namespace
