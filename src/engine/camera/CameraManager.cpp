/*
 * Builds the cameras, keeps one as the active controller and sets the camera the scene draws
 * through. The two are separate: SetActiveController changes both, while StartTransition and
 * PlayCameraAnimation switch only the scene's camera, so the controller goes on receiving updates
 * and input behind a flight or a sequence. Update drives the controller first, then watches a
 * playing animation for its end, then moves a running transition. The destructor undoes the
 * constructor's changes to the scene.
 */
#include "engine/camera/CameraManager.h"

#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/memory/GameNew.h"
#include "engine/camera/FlyCamera.h"
#include "engine/camera/GameCamera.h"
#include "engine/camera/TransitionCamera.h"
#include "engine/camera/ZoomCamera.h"
#include "engine/scene/ColladaSceneLoader.h"

#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/ISceneNodeAnimator.h"
#include "lumora/scene/ITimelineController.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/SceneNodeTypes.h"

#include "twf/input/InputEvents.h"
#include "twf/log/Log.h"

#include <algorithm>

namespace {

using Vector = lumora::core::vector3df;

constexpr float kFieldOfView = 0.6f;
constexpr float kNearClip = 0.2f;
constexpr float kFarClip = 400.0f;
constexpr float kAnimationFarClip = 1000.0f;
const Vector kGameViewDirection(0.5395727f, -0.6809770f, -0.4886335f);
constexpr float kGameZoom = 14.719992f;
const Vector kZoomViewDirection(0.5395727f, -0.5809770f, -0.4886335f);
constexpr float kZoomZoom = 12.719992f;

enum SwitchKey : int32_t { KEY_GAME = 1, KEY_ZOOM = 2, KEY_WALK = 3, KEY_FLY = 4 };

// The first animator's timeline, or null.
lumora::scene::ITimelineController* FirstTimeline(const lumora::scene::ISceneNode& scene) {
    // The plain pointer keeps nothing alive, so callers use it while they hold the scene.
    const auto& animators = scene.getAnimators();
    if (animators.empty() || !animators.front()) return nullptr;
    return animators.front()->getTimelineController().get();
}

void LogAnimationFailure(const std::string& path, const char* reason) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Camera animation %s: %s\n", path.c_str(),
              reason);
}

} // namespace

// The scene's camera is remembered in the initializer list, before the body replaces it, so that
// the destructor can restore it. Without a scene manager the game camera still becomes the
// controller, but no scene draws through it.
CameraManager::CameraManager(lumora::scene::CSceneManager* sceneManager,
                             const ColladaSceneLoader* sceneLoader, const CameraServices& services)
    : sceneManager_(sceneManager), sceneLoader_(sceneLoader),
      previousSceneCamera_(sceneManager ? sceneManager->getActiveCamera() : nullptr) {
    flyCamera_ = GAME_NEW FlyCamera();
    gameCamera_ = GAME_NEW GameCamera(kGameViewDirection, kGameZoom);
    const float panSensitivity = ConstantsTable::GetInstance().Get(ConstantId::PanSensitivity).GetFloat();
    zoomCamera_ = GAME_NEW ZoomCamera(kZoomViewDirection, kZoomZoom, panSensitivity);
    walkCamera_ = GAME_NEW WalkCamera();
    transitionCamera_ = GAME_NEW TransitionCamera();
    zoomCamera_->SetSmoothFollow(false);
    gameCamera_->SetServices(services);
    zoomCamera_->SetServices(services);

    for (BaseCamera* camera : Cameras()) {
        camera->setFovy(kFieldOfView);
        camera->setZNear(kNearClip);
    }
    // Just these two get a far clip here; the fly, walk and transition cameras keep the one they
    // were built with.
    zoomCamera_->setZFar(kFarClip);
    gameCamera_->setZFar(kFarClip);
    if (sceneManager_ && sceneManager_->getRootSceneNode())
        for (BaseCamera* camera : Cameras())
            sceneManager_->getRootSceneNode()->addChild(camera);

    // Done by hand, since SetActiveController needs a current camera to switch off and to hand
    // over from.
    activeCamera_ = gameCamera_;
    if (sceneManager_) sceneManager_->setActiveCamera(activeCamera_);
    activeCamera_->setInputReceiverEnabled(true);
}

CameraManager::~CameraManager() {
    if (activeCamera_) activeCamera_->setInputReceiverEnabled(false);
    // The ownership test looks at animationScene_, so it has to come before that scene is dropped.
    // A camera that someone else has set in the meantime stays.
    if (sceneManager_ && OwnsSceneCamera()) sceneManager_->setActiveCamera(previousSceneCamera_);
    DropAnimationScene();
    for (BaseCamera* camera : Cameras())
        camera->remove();
}

std::array<BaseCamera*, CameraManager::kCameraCount> CameraManager::Cameras() const {
    return {flyCamera_.get(), gameCamera_.get(), zoomCamera_.get(), walkCamera_.get(),
            transitionCamera_.get()};
}

bool CameraManager::OwnsSceneCamera() const {
    const lumora::scene::ISceneNode* camera = sceneManager_->getActiveCamera();
    if (!camera) return false;
    for (const BaseCamera* own : Cameras())
        if (camera == own) return true;
    // A sequence's camera lies somewhere below the root of its scene, hence the climb through the
    // parents. With no animation scene the loop ends before a null could match.
    for (const lumora::scene::ISceneNode* node = camera; node; node = node->getParent())
        if (node == animationScene_.get()) return true;
    return false;
}

// The switch keys are taken first and do not reach the active camera. For another key press the
// camera's own answer is returned, so an unused key stays free for others, while a key release
// returns 1 even when the camera ignores it.
int32_t CameraManager::OnInput(twf::CoreEvent* record) {
    if (!controlEnabled_ || !record) return 0;
    if (record->type == twf::IET_KEY_PRESSED) {
        if (SwitchByKey(*record)) return 1;
        return activeCamera_->OnInput(record);
    }
    activeCamera_->OnInput(record);
    return 1;
}

// Tests the type itself, because it can also be called directly and the cast below holds for key
// events only. The key of the camera that is already active still counts as a switch.
bool CameraManager::SwitchByKey(const twf::CoreEvent& record) {
    if (record.type != twf::IET_KEY_PRESSED) return false;
    BaseCamera* selected = nullptr;
    switch (static_cast<const twf::KeyEvent&>(record).key) {
    case KEY_GAME:
        selected = gameCamera_.get();
        break;
    case KEY_ZOOM:
        selected = zoomCamera_.get();
        break;
    case KEY_WALK:
        selected = walkCamera_.get();
        break;
    case KEY_FLY:
        selected = flyCamera_.get();
        break;
    default:
        return false;
    }
    SetActiveController(selected);
    return true;
}

// A null camera changes nothing. The old camera loses its input first and is still in
// activeCamera_ when TakeOver receives it; assigning earlier would name the new camera as its own
// predecessor. Input is switched on last, when the new camera has taken over and the scene draws
// through it.
void CameraManager::SetActiveController(BaseCamera* camera) {
    if (!camera) return;
    activeCamera_->setInputReceiverEnabled(false);
    camera->TakeOver(activeCamera_.get());
    activeCamera_ = camera;
    if (sceneManager_) sceneManager_->setActiveCamera(activeCamera_);
    activeCamera_->setInputReceiverEnabled(true);
}

void CameraManager::ActivateGameCamera() {
    SetActiveController(gameCamera_.get());
}

void CameraManager::ActivateZoomCamera() {
    // A first update places the view at once.
    constexpr uint64_t kPlacingUpdateMs = 10;
    SetActiveController(zoomCamera_.get());
    zoomCamera_->Update(kPlacingUpdateMs);
}

void CameraManager::StartTransition(const lumora::scene::CCameraSceneNode& goal, float lookAhead, float speed,
                                    float easeDistance) {
    if (!sceneManager_) return;
    // The flight starts from what the scene shows, which may be a sequence's camera or the
    // transition camera in mid-flight. The controller stands in when the scene has no camera.
    const lumora::scene::CCameraSceneNode* from = sceneManager_->getActiveCamera();
    transitionCamera_->StartFrom(from ? *from : *activeCamera_, goal, lookAhead, speed, easeDistance);
    sceneManager_->setActiveCamera(transitionCamera_);
    transitionActive_ = true;
}

// The checks come before the running sequence is dropped, so a file that cannot be played is
// logged and leaves that sequence and the scene's camera untouched.
void CameraManager::PlayCameraAnimation(const std::string& name) {
    const std::string path = kCameraAnimationFolder + name;
    if (!sceneManager_ || !sceneLoader_) return;
    const SceneRootPtr scene = LoadColladaScene(*sceneLoader_, path.c_str());
    if (!scene) return LogAnimationFailure(path, "not loaded");
    const NodePtr cameraNode = scene->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_ORIENTED_CAMERA);
    // Casting a null node gives null, so one test covers both a missing node and one of another
    // class.
    auto* camera = dynamic_cast<lumora::scene::CCameraSceneNode*>(cameraNode.get());
    if (!camera) return LogAnimationFailure(path, "no camera");
    lumora::scene::ITimelineController* timeline = FirstTimeline(*scene);
    if (!timeline) return LogAnimationFailure(path, "no animator");

    // A sequence still running gives way to the new one.
    DropAnimationScene();
    animationScene_ = scene;
    sceneManager_->getRootSceneNode()->addChild(animationScene_);
    sceneManager_->setActiveCamera(camera);
    camera->setFovy(kFieldOfView);
    camera->setZFar(kAnimationFarClip);
    // The sequence has to run out for UpdateAnimation to report its end.
    timeline->setLooping(false);
    // Already set when a sequence was replaced: the old one sends no end event, and the flag now
    // stands for the new one.
    animationPlaying_ = true;
}

// Leaves animationPlaying_ alone, so a caller that goes on running has to set it. Without a scene
// nothing happens.
void CameraManager::DropAnimationScene() {
    if (animationScene_) animationScene_->remove();
    animationScene_.reset();
}

BaseCamera* CameraManager::GetActiveController() const {
    return activeCamera_.get();
}

GameCamera* CameraManager::GetGameCamera() const {
    return gameCamera_.get();
}

ZoomCamera* CameraManager::GetZoomCamera() const {
    return zoomCamera_.get();
}

WalkCamera* CameraManager::GetWalkCamera() const {
    return walkCamera_.get();
}

FlyCamera* CameraManager::GetFlyCamera() const {
    return flyCamera_.get();
}

TransitionCamera* CameraManager::GetTransitionCamera() const {
    return transitionCamera_.get();
}

// Reaches the zoom camera whether or not it is the active one.
void CameraManager::SetZoom(float zoom) {
    zoomCamera_->SetZoom(zoom);
}

void CameraManager::FollowGameCamera() {
    gameCamera_->Follow();
}

void CameraManager::FollowZoomCamera() {
    zoomCamera_->Follow();
}

void CameraManager::OrbitGameCamera(const OrbitParameters& orbit) {
    // Without a followed node there is nothing to circle, so the request is dropped.
    if (!gameCamera_->GetTarget()) return;
    gameCamera_->Orbit(orbit.angleDegrees, orbit.height, orbit.distance, orbit.sideOffset, orbit.lift);
}

void CameraManager::SetGameCameraTarget(const NodePtr& node) {
    gameCamera_->SetTarget(node);
}

void CameraManager::SetZoomCameraTarget(const NodePtr& node) {
    zoomCamera_->SetTarget(node);
}

void CameraManager::Update(uint64_t milliseconds) {
    if (activeCamera_) activeCamera_->Update(milliseconds);
    if (animationPlaying_) UpdateAnimation(milliseconds);
    if (transitionActive_) {
        transitionCamera_->Update(milliseconds);
        // Just the flag goes: the scene keeps drawing through the transition camera until another
        // one is set.
        if (transitionCamera_->IsFinished()) transitionActive_ = false;
    }
}

void CameraManager::UpdateAnimation(uint64_t milliseconds) {
    // The scene's own animation moves the timeline on; here only its end is watched.
    lumora::scene::ITimelineController* timeline =
        animationScene_ ? FirstTimeline(*animationScene_) : nullptr;
    // Asks about this frame's time, so the end is noticed in the frame that would reach it. A
    // missing scene or timeline counts as the end, so the sequence cannot hang.
    if (timeline && !timeline->willReachEnd(static_cast<float>(milliseconds))) return;
    // Detached but still held: GetAnimationScene goes on returning it and OwnsSceneCamera still
    // recognises its camera, until the next sequence or the destructor drops it.
    if (animationScene_) animationScene_->remove();
    // Cleared before the event goes out, so that a receiver starting a new sequence in reply would
    // not have its flag wiped afterwards.
    animationPlaying_ = false;
    RequirementEvent ended(kAnimationEndedRequirement);
    ended.Send();
}
