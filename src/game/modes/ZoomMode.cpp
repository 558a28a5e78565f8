/*
 * Shows one monster close up, at home or during a visit, and puts the island view back afterwards.
 * SetCloseUpTarget has to come before Enter, which moves the monster to its own render layer, aims
 * the camera through an empty anchor node, opens the panels and pushes the close-up controller as
 * an input layer. At home, Update and the monster's events then keep the info panel and care bar
 * current. Exit undoes the work only if entered_ says that Enter found a monster. IsVisit and
 * island_ decide which steps a visit leaves out.
 */
#include "game/modes/ZoomMode.h"

#include "engine/ui/UsageTimers.h"

#include "core/audio/AudioEvent.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/input/GestureManager.h"
#include "core/services/GameServices.h"
#include "engine/camera/CameraEvent.h"
#include "engine/camera/CameraManager.h"
#include "engine/scene/GameRootSceneNode.h"
#include "engine/scene/GameSceneManager.h"
#include "engine/scene/RenderLayers.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/behaviors/AIControllerBehaviour.h"
#include "game/behaviors/Behaviour.h"
#include "game/behaviors/CareActionBehaviours.h"
#include "game/behaviors/NeedBehaviour.h"
#include "game/data/CharacterUpdater.h"
#include "game/modes/EditControls.h"
#include "game/modes/GameMode.h"
#include "game/monsters/MonsterEvent.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterProps.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/social/MonsterNotifications.h"
#include "game/uilink/UiCommands.h"
#include "lumora/math/Quaternion.h"
#include "lumora/scene/EmptySceneNode.h"

namespace {

constexpr int32_t kAdultLevel = 2;
constexpr int64_t kEggLevel = 0;
constexpr int64_t kBabyLevel = 1;

int64_t constantInt(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetInt();
}

CameraManager::OrbitParameters orbitOf(ConstantId angle, ConstantId height, ConstantId distance,
                                       ConstantId side, ConstantId lift) {
    return {ConstantFloat(angle), ConstantFloat(height), ConstantFloat(distance), ConstantFloat(side),
            ConstantFloat(lift)};
}

} // namespace

// Collider() may be called in the initializer list because the base class, with game_, is already
// built. The close-up gets the collider as it is at this moment, null if there is no scene yet.
ZoomMode::ZoomMode(GameServices& game, std::shared_ptr<CameraManager> cameras, PickupObjectManager* pickups,
                   InputReceiver* touchFollow, Island island)
    : WorldInteractionMode(game, std::move(cameras)), island_(island), touchFollow_(touchFollow),
      closeUp_(Collider(), game.GetManagers(), pickups, touchFollow),
      refreshTimer_(this, &ZoomMode::RefreshMonsterInfo, kRefreshSeconds),
      monsterListener_(MakeGameEventDelegate(this, &ZoomMode::OnMonsterChanged)),
      anchor_(new lumora::scene::CEmptySceneNode(0)) {}

ZoomMode::~ZoomMode() {
    // The delegate is bound to this object, so it must not stay registered when the mode is
    // destroyed without an Exit.
    EventDispatcher::GetInstance().RemoveListener(MonsterEvent::Type(), monsterListener_);
    if (anchor_) anchor_->remove();
}

// The props of an egg (first kind) or a baby (second kind) join the monster's skinned meshes; an adult
// is made of modules.
void ZoomMode::SetRenderLayer(MonsterInstance& monster, int32_t layer, int64_t firstKindLevel,
                              int64_t secondKindLevel) {
    const NodePtr& node = monster.GetSceneNode();
    if (!node) return;
    const int64_t level = int64_t(monster.GetEvolutionLevel());
    MonsterProps& props = game_.GetMonsterProps();
    // The first level goes with the stand prop, the second with the carrier prop. The prop has to
    // change layer together with the meshes, or the two would be drawn apart.
    if (level == firstKindLevel) {
        SetRenderLayerOfSkinnedMeshes(*node, layer);
        props.SetStandPropLayer(&monster, layer);
    } else if (level == secondKindLevel) {
        SetRenderLayerOfSkinnedMeshes(*node, layer);
        props.SetCarrierPropLayer(&monster, layer);
    } else {
        SetRenderLayerOfModularMeshes(*node, layer);
    }
}

// The zoomed monster's layer-10 meshes are then drawn over the post effect that the island goes through.
void ZoomMode::SetCloseUpRendering(bool on) const {
    if (auto* scene = dynamic_cast<GameSceneManager*>(game_.GetSceneManager()))
        scene->SetPostEffectsEnabled(on);
}

void ZoomMode::Enter() {
    const MonsterPtr monster = GetMonster();
    entered_ = bool(monster);
    if (!monster) return;
    SetCloseUpRendering(true);
    game_.GetUsageTimers().Start(kCloseUpTimer);
    SetRenderLayer(*monster, kCloseUpLayer, constantInt(ConstantId::EggEvolutionLevel),
                   constantInt(ConstantId::BabyEvolutionLevel));
    SetUpCloseUpCamera(*monster);
    zoomListeners_.Notify(this);
    SendCameraEvent("zoom", 0.0f);
    SendCameraEvent("zoomChanged", ConstantFloat(ConstantId::CloseUpZoomEventValue));
    PostCommand(uicommand::HideSkipButton{});
    closeUp_.Enter();
    PostCommand(uicommand::ResetMenuButton{false});
    PostCommand(uicommand::HideTarnwickButton{});
    PostCommand(uicommand::ShowMonsterInfo{*monster});
    // Armed only while the timer still runs, so that a monster already at zero does not get a
    // second info post from Update.
    if (!IsVisit()) refreshAtZero_ = monster->GetRemainingTime() > 0.0f;
    PostCommand(uicommand::ShowMonsterInfoPanel{});
    PostCommand(uicommand::HideGoalButton{});
    if (island_ != Island::RandomVisit) PrepareCareBar(*monster);
    if (!IsVisit()) EventDispatcher::GetInstance().AddListener(MonsterEvent::Type(), monsterListener_);
    // The receiver is never null, so the push fails only without a gesture manager, the same case
    // in which Exit pops nothing; pushes and pops stay paired. The other receivers are added only
    // after the close-up's layer is there.
    if (GestureManager* gestures = game_.GetGestureManager(); gestures && PushLayer(&closeUp_)) {
        if (MenuManager* menus = game_.GetMenuManager()) gestures->AddReceiver(menus->GetInputReceiver());
        if (Hud* hud = game_.GetHud()) gestures->AddReceiver(hud->GetInputReceiver());
        if (touchFollow_) gestures->AddReceiver(touchFollow_);
    }
    const std::string kind = monster->GetTemplate() ? monster->GetTemplate()->GetName() : std::string();
    RequirementEvent::Send(kZoomedInRequirement, RequirementParam(kind));
    core::audio::AudioEvent("EVT_CARE_SCREEN_ZOOMIN").Post();
    if (!IsVisit()) PauseAnimatedNodes(false);
}

// The anchor stands where the camera looks: at an adult itself, and on the ground under the prop a
// younger monster rests on at home, under the monster itself on a visit.
void ZoomMode::SetUpCloseUpCamera(MonsterInstance& monster) {
    const NodePtr& node = monster.GetSceneNode();
    // Without cameras or a node Enter still goes on, but the camera, the bars and the close button
    // are left as they were.
    if (!cameras_ || !node) return;
    // Brings the matrix up to date before it is read; a node moved since its last update would
    // otherwise give its old place.
    node->updateAbsoluteTransformation();
    lumora::core::matrix4 place = node->getAbsoluteTransformation();
    CameraManager::OrbitParameters orbit{};
    if (monster.GetEvolutionLevel() >= uint32_t(kAdultLevel)) {
        orbit = orbitOf(ConstantId::CloseUpOrbit1, ConstantId::CloseUpOrbit2, ConstantId::CloseUpOrbit3,
                        ConstantId::CloseUpOrbit4, ConstantId::CloseUpOrbit5);
    } else {
        const NodePtr prop = IsVisit() ? nullptr : game_.GetMonsterProps().FindProp(&monster);
        // The anchor takes over the prop's place and rotation, and only the height is dropped: a
        // prop at (4, 1.5, 7) puts the anchor at (4, 0, 7). Without a prop the monster's own
        // matrix is treated the same way.
        if (prop) place = prop->getAbsoluteTransformation();
        lumora::core::vector3df ground = place.getTranslation();
        ground.Y = 0.0f;
        place.setTranslation(ground);
        // orbitOf takes angle, height, distance, side and lift in that order, so CloseUpB is the
        // height and CloseUpA the distance; putting the letters in order would swap them.
        orbit = orbitOf(ConstantId::CloseUpAngle, ConstantId::CloseUpB, ConstantId::CloseUpA,
                        ConstantId::CloseUpC, ConstantId::CloseUpD);
    }
    anchor_->setPosition(place.getTranslation());
    anchor_->setRotation(lumora::core::quaternion(place));
    // The anchor gets its new transform before it becomes the camera's target, so that the orbit
    // is not set up around its previous place.
    anchor_->updateAbsoluteTransformation();
    cameras_->SetGameCameraTarget(anchor_);
    cameras_->OrbitGameCamera(orbit);
    cameras_->ActivateGameCamera();
    cameras_->FollowGameCamera();
    if (IsVisit()) {
        PostCommand(uicommand::HideMonsterBar{});
        PostCommand(uicommand::ShowVisitorBar{});
        closeUp_.RefreshVisitorBar();
    } else {
        PostCommand(uicommand::HideVisitorBar{});
        PostCommand(uicommand::ShowMonsterBar{});
    }
    PostCommand(uicommand::ShowCareCloseButton{});
}

void ZoomMode::Update(float seconds) {
    // A visit stops here: this mode advances neither the characters nor the refresh timer.
    if (IsVisit()) {
        closeUp_.Update();
        return;
    }
    game_.GetCharacterUpdater().Update(seconds);
    closeUp_.Update();
    refreshTimer_.Tick(seconds);
    const MonsterPtr& monster = GetMonster();
    if (!monster) return;
    // RefreshMonsterInfo posts nothing once the time is up. If 0.5 is left at one tick and 0 at
    // the next, that tick stays silent, so this single post brings the finished state to the
    // panel.
    if (refreshAtZero_ && monster->GetRemainingTime() <= 0.0f) {
        refreshAtZero_ = false;
        PostCommand(uicommand::ShowMonsterInfo{*monster});
    }
    // Cleared after one post; without a monster the return above leaves it set for a later frame.
    if (resumeFlag) {
        PostCommand(uicommand::ShowMonsterInfo{*monster});
        resumeFlag = false;
    }
}

void ZoomMode::RefreshMonsterInfo(float) {
    const MonsterPtr& monster = GetMonster();
    if (monster && monster->GetRemainingTime() > 0.0f) PostCommand(uicommand::ShowMonsterInfo{*monster});
}

// The bar follows the start of the zoomed monster's needs, the panel its evolution; other monsters'
// events change nothing.
bool ZoomMode::OnMonsterChanged(MonsterEvent* event) {
    const MonsterPtr& monster = GetMonster();
    if (!event || !monster || event->monster != monster.get()) return false;
    if (event->kind == MonsterEvent::AI_HELD) {
        // When a need is found, its care bar is all that changes. Otherwise the close-up is
        // refreshed and a notification is scheduled for the need to come.
        if (PrepareCareBar(*monster)) return false;
        closeUp_.Refresh();
        ScheduleNeedNotification(*monster);
    } else if (event->kind == MonsterEvent::LEVEL_RAISED) {
        closeUp_.Refresh();
    }
    return false;
}

bool ZoomMode::PrepareCareBar(MonsterInstance& monster) {
    // The cast gives null both for a missing behaviour and for one of another type, so either way
    // the answer is false.
    auto* need = dynamic_cast<NeedBehaviour*>(monster.FindBehaviour(BT_NEED).get());
    if (!need) return false;
    need->PrepareCareBar();
    PostCommand(uicommand::LoadBottomBarContent{});
    return true;
}

// The player hears of the next need when it comes: now when the controller still waits on what it gave.
void ZoomMode::ScheduleNeedNotification(MonsterInstance& monster) {
    auto* controller = dynamic_cast<AIControllerBehaviour*>(monster.FindBehaviour(BT_AI_CONTROLLER).get());
    MonsterNotifications* scheduler = game_.GetMonsterNotifications();
    if (!controller || !scheduler) return;
    // An idle controller gives its countdown with any fraction cut off, 12.9 becoming 12; one that
    // is not idle gives a delay of 0.
    const int32_t delay = controller->IsIdle() ? int32_t(controller->GetCountdown()) : 0;
    scheduler->ScheduleMonsterNeed(monster, controller->GetNotificationType(), delay);
}

// The touch follower and a washing prop belong to the home island's close-up.
void ZoomMode::ExitHome(const MonsterPtr& monster) {
    if (GameMode* state = game_.GetGameMode()) state->GetTouchFollow().Reset();
    if (monster)
        if (auto* washing =
                dynamic_cast<CleanActionBehaviour*>(monster->FindBehaviour(BT_TOUCH_DRIVEN).get()))
            washing->RemoveProp();
}

// A visit without a monster pushed nothing to take back.
void ZoomMode::Exit() {
    if (!entered_) return;
    entered_ = false;
    // A copy, not a reference as in Update: it keeps the monster alive until ExitHome is done with
    // it, whatever happens to the target in between.
    const MonsterPtr monster = GetMonster();
    if (!IsVisit()) {
        PauseAnimatedNodes(true);
        PostCommand(uicommand::ForceCloseMiniShop{});
    }
    if (island_ != Island::NeighbourVisit) PostCommand(uicommand::CollapseMiniShop{});
    SetCloseUpRendering(false);
    if (monster) SetRenderLayer(*monster, kSceneLayer, kEggLevel, kBabyLevel);
    ResetCamera();
    unzoomListeners_.Notify(this);
    SendCameraEvent("unzoom", 0.0f);
    PostCommand(uicommand::HideMonsterInfoPanel{});
    PostCommand(uicommand::HideSkipButton{});
    if (!IsVisit()) {
        // Not shown again on a visit, where the island view hides the button as well.
        PostCommand(uicommand::ShowTarnwickButton{});
        EventDispatcher::GetInstance().RemoveListener(MonsterEvent::Type(), monsterListener_);
    }
    // Popped before closeUp_.Exit() below, so that the controller gets no more touches from this
    // layer once it has exited.
    if (GestureManager* gestures = game_.GetGestureManager()) gestures->PopInputLayer();
    RequirementEvent::Send(kZoomedOutRequirement, RequirementParam());
    core::audio::AudioEvent("EVT_CARE_SCREEN_ZOOMOUT").Post();
    if (!IsVisit()) ExitHome(monster);
    closeUp_.Exit();
    game_.GetUsageTimers().Stop(kCloseUpTimer);
}
