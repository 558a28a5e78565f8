/*
 * Connects the lottery script to the scene. Setup loads the camera scene, finds the boat and the
 * bell by name and hooks their animators to global events; OnNodeAnimation and onEvent turn those
 * events and the Flash commands into script events, and the script answers through the functions
 * bound in RegisterApi, which select new clips. Node and animator pointers are held from Setup to
 * Teardown and may be null, so the helpers accept null and do nothing. Listeners are removed by
 * Teardown, or by the destructor if it did not run, whereas the Flash receiver stays until
 * destruction.
 */
#include "game/scriptedmodes/lottery/LotteryStateMachine.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "engine/gameLoader/TrackingActions.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/data/WorldEffects.h"
#include "game/scriptedmodes/NodeAnimationEvents.h"
#include "game/scriptedmodes/lottery/LotteryApi.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/collada/SceneNodeAnimator.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/ITimelineController.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "twf/app/App.h"

namespace {

using lumora::scene::ISceneNode;
using lumora::scene::ITimelineController;

constexpr int32_t kLotteryReceiverPriority = 200;
constexpr float kCameraFarPlane = 1000.0f;

std::string ClipName(ConstantId entry) {
    return ConstantsTable::GetInstance().Get(entry).GetString();
}

LotteryStateMachine::AnimatorPtr FirstAnimator(const ISceneNode& node) {
    return node.getAnimators().empty() ? nullptr : node.getAnimators().front();
}

// The raw pointer is meant for immediate use: the animator owns the timeline, so it must not be
// kept after the animator is released.
ITimelineController* TimelineOf(const LotteryStateMachine::AnimatorPtr& animator) {
    return animator ? animator->getTimelineController().get() : nullptr;
}

// The clip of the name from its start; an unknown name keeps the current clip.
void SelectClip(const LotteryStateMachine::AnimatorPtr& animator, const std::string& name) {
    if (ITimelineController* timeline = TimelineOf(animator)) timeline->setCurrentClipByName(name.c_str());
}

// The loop flag is set even when the name is unknown, and then applies to the clip that keeps
// running.
void SelectLoopingClip(const LotteryStateMachine::AnimatorPtr& animator, const std::string& name, bool loop) {
    ITimelineController* timeline = TimelineOf(animator);
    if (!timeline) return;
    timeline->setCurrentClipByName(name.c_str());
    timeline->setLooping(loop);
}

// A loaded model's animator hands its keys to its events table rather than to the timeline.
void SetKeyCallback(const LotteryStateMachine::AnimatorPtr& animator, ISceneNode* node) {
    if (auto* loaded = dynamic_cast<lumora::collada::CSceneNodeAnimator*>(animator.get()))
        loaded->setEventsCallback(OnNodeAnimationKey, node);
    else if (ITimelineController* timeline = TimelineOf(animator))
        timeline->setEventsCallback(OnNodeAnimationKey, node);
}

ConstantId Entry(int32_t entry) {
    return static_cast<ConstantId>(entry);
}

} // namespace

LotteryStateMachine::LotteryStateMachine(LotteryDraws& draws, LotteryBell& bell) : draws(draws), bell(bell) {
    script.logPrefix = "lottery:\t";
}

// Both registrations refer to this object, so any that remain must go before it does. After a
// Teardown the listener pointers are null and only the receiver is left to remove.
LotteryStateMachine::~LotteryStateMachine() {
    twf::App* app = twf::App::getInstance();
    if (receiving && app) app->getEventManager().removeEventReceiver(this);
    if (finishedListener)
        EventDispatcher::GetInstance().RemoveListener(AnimationClipEndedEvent::Type(), finishedListener);
    if (keyListener)
        EventDispatcher::GetInstance().RemoveListener(NodeAnimationKeyEvent::Type(), keyListener);
}

void LotteryStateMachine::Setup() {
    GameServices* game = GameServices::Get();
    lumora::scene::CSceneManager* scene = game ? game->GetSceneManager() : nullptr;
    ISceneNode* root = scene ? scene->getRootSceneNode() : nullptr;
    const std::string cameraFile = ClipName(ConstantId::LotteryCameraScene);
    // A Setup without a Teardown in between would otherwise leave the earlier camera scene in the
    // tree.
    if (cameraScene) cameraScene->remove();
    cameraScene = game && !cameraFile.empty()
                      ? NodePtr(LoadColladaScene(game->GetSceneLoader(), cameraFile.c_str()))
                      : nullptr;
    if (cameraScene && root) {
        const NodePtr cameraNode =
            cameraScene->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_ORIENTED_CAMERA);
        root->addChild(cameraScene);
        // If the file holds no camera node, the cast gives null and the view keeps its current
        // camera.
        if (auto* camera = dynamic_cast<lumora::scene::CCameraSceneNode*>(cameraNode.get())) {
            camera->setZFar(kCameraFarPlane);
            scene->setActiveCamera(camera);
        }
    }
    cameraAnimator = cameraScene ? FirstAnimator(*cameraScene) : nullptr;
    if (ITimelineController* timeline = TimelineOf(cameraAnimator)) {
        // The scene's address is the callback data, and OnNodeAnimation later compares it to
        // recognise the camera.
        timeline->setEndCallback(OnAnimationClipEnded, cameraScene.get());
        timeline->setCurrentClipByName(ClipName(ConstantId::LotteryCameraClip).c_str());
        // Put at the end of its clip with looping off, the camera rests on the last frame until
        // the script plays a clip.
        timeline->setTime(timeline->getCurrentClipEnd());
        timeline->setLooping(false);
    }

    boatNode = root ? root->getSceneNodeFromName(ClipName(ConstantId::BoatNodeName).c_str()) : nullptr;
    bellNode = root ? root->getSceneNodeFromName(ClipName(ConstantId::BellNodeName).c_str()) : nullptr;
    boatAnimator = boatNode ? FirstAnimator(*boatNode) : nullptr;
    bellAnimator = bellNode ? FirstAnimator(*bellNode) : nullptr;
    SelectClip(boatAnimator, ClipName(ConstantId::BoatSetupClip));
    if (ITimelineController* timeline = TimelineOf(boatAnimator))
        timeline->setEndCallback(OnAnimationClipEnded, boatNode.get());
    // The bell reports only its animation keys; unlike the camera and the boat it gets no end
    // callback, so the script hears nothing when a bell clip ends.
    SetKeyCallback(bellAnimator, bellNode.get());
    SetKeyCallback(boatAnimator, boatNode.get());

    // The delegates are stored because RemoveListener needs the same objects again.
    finishedListener = MakeGameEventDelegate(this, &LotteryStateMachine::OnNodeAnimation);
    keyListener = MakeGameEventDelegate(this, &LotteryStateMachine::OnNodeAnimation);
    EventDispatcher::GetInstance().AddListener(AnimationClipEndedEvent::Type(), finishedListener);
    EventDispatcher::GetInstance().AddListener(NodeAnimationKeyEvent::Type(), keyListener);
    TrackingEvents::TrackUiAction(kLotterySetupAction);
}

// Expects an earlier Setup, which created the listeners. The boat's clip is chosen first, since
// ReleaseScene drops the animator it is set on, while the boat itself stays in the world and goes
// on playing it.
void LotteryStateMachine::Teardown() {
    SelectLoopingClip(boatAnimator, ClipName(ConstantId::BoatTeardownClip), true);
    ReleaseScene();
    HideBellReadyFx();
    EventDispatcher::GetInstance().RemoveListener(AnimationClipEndedEvent::Type(), finishedListener);
    EventDispatcher::GetInstance().RemoveListener(NodeAnimationKeyEvent::Type(), keyListener);
    // Null tells the destructor that nothing is left to remove.
    finishedListener.reset();
    keyListener.reset();
}

// The boat and the bell belong to the world, so only the references go; the camera scene was added
// by Setup and is also taken out of the tree.
void LotteryStateMachine::ReleaseScene() {
    boatNode.reset();
    bellNode.reset();
    boatAnimator.reset();
    bellAnimator.reset();
    if (cameraScene) cameraScene->remove();
    cameraScene.reset();
    cameraAnimator.reset();
}

// The entry comes from the script as a plain number and is cast to a constants id without a range
// check.
void LotteryStateMachine::PlayBellClip(int32_t entry, bool loop) {
    SelectLoopingClip(bellAnimator, ClipName(Entry(entry)), loop);
}

void LotteryStateMachine::PlayBoatClip(int32_t entry, bool loop) {
    SelectLoopingClip(boatAnimator, ClipName(Entry(entry)), loop);
}

// Leaves the loop flag alone, so the clip runs once, as Setup left looping off.
void LotteryStateMachine::PlayCameraClip(int32_t entry) {
    SelectClip(cameraAnimator, ClipName(Entry(entry)));
}

void LotteryStateMachine::ShowBellReadyFx() {
    GameServices* game = GameServices::Get();
    // Without a bell the effect already kept, if there is one, stays as it is.
    if (!bellNode || !game) return;
    bellReadyFx = game->GetEffects().SpawnAtNode(ClipName(ConstantId::BellReadyFx), bellNode);
}

void LotteryStateMachine::HideBellReadyFx() {
    if (!bellReadyFx) return;
    bellReadyFx->Finish();
    bellReadyFx.reset();
}

void LotteryStateMachine::RegisterApi() {
    RegisterLotteryApi(script.GetFunctions(), this);
    twf::App* app = twf::App::getInstance();
    // The flag keeps the machine from being added twice when the script's functions are registered
    // again. Without an app it stays false, so a later call can still add the receiver.
    if (!app || receiving) return;
    app->getEventManager().addEventReceiver(this, kLotteryReceiverPriority, {});
    receiving = true;
}

bool LotteryStateMachine::onEvent(twf::CoreEvent& event) {
    twf::App* app = twf::App::getInstance();
    // The Flash event type is looked up through the event manager at run time, so it can't be a
    // constant; the cast below depends on this match.
    if (!app || event.type != engine::swf::FlashScriptCommandEvent::GetType(app->getEventManager()))
        return false;
    const auto& command = static_cast<const engine::swf::FlashScriptCommandEvent&>(event);
    SendEvent("flash", command.GetCommand(), command.GetArgument());
    // Returns false even for a command it has passed on, so the machine never claims the event.
    return false;
}

// Serves both listeners, so the type id decides which cast is valid. Keys are forwarded from any
// node, clip ends only from the camera scene and the boat.
void LotteryStateMachine::OnNodeAnimation(GameEvent* event) {
    if (!event) return;
    if (event->GetTypeId() == NodeAnimationKeyEvent::Type()) {
        SendEvent("AnimationEvent", static_cast<NodeAnimationKeyEvent*>(event)->text);
        return;
    }
    if (event->GetTypeId() != AnimationClipEndedEvent::Type()) return;
    const auto* ended = static_cast<AnimationClipEndedEvent*>(event);
    if (cameraScene && ended->node == cameraScene.get()) {
        SendEvent("AnimationEvent", "CameraAnimationEnded");
        return;
    }
    // The dispatcher is shared, so ends from other nodes arrive here too; without the null test,
    // an event with a null node would match a missing boat.
    if (!boatNode || ended->node != boatNode.get()) return;
    SendEvent("AnimationEvent", "BoatAnimationEnded");
    // After one of the three trips the boat goes into its looping return clip. This follows the
    // script event, so a boat clip the script selects while handling it is replaced; after any
    // other clip the script's choice stands.
    for (const ConstantId trip :
         {ConstantId::BoatTripClip1, ConstantId::BoatTripClip2, ConstantId::BoatTripClip3}) {
        // The empty test keeps a nameless clip from matching a trip entry whose constant is empty.
        if (ended->clipName.empty() || ended->clipName != ClipName(trip)) continue;
        SelectLoopingClip(boatAnimator, ClipName(ConstantId::BoatReturnClip), true);
        return;
    }
}
