/*
 * Runs the close-up of one target monster: touches and accelerometer readings become pokes,
 * strokes, shakes or egg warming, and the care gauge, wait bar and visitor gauge follow the
 * target's behaviours. SetTarget has to come before Enter, which sets up nothing but its event
 * listener when there is no target. A gesture starts a one-shot clip, and the end of that clip,
 * not the touch, counts down to the cuddle reward. Exit undoes Enter and moves the target to
 * lastTarget_, so a clip that ends later can still pay out.
 */
#include "game/modes/MonsterCloseUpController.h"
#include "game/modes/StrokeGuard.h"

#include "core/audio/AudioEvent.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/input/GestureManager.h"
#include "core/input/TouchGesture.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "core/services/GameStateQueries.h"
#include "core/strings/CountdownText.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/scene/GameSceneManager.h"
#include "engine/ui/MonsterInfoPanel.h"
#include "game/behaviors/AIControllerBehaviour.h"
#include "game/behaviors/Behaviour.h"
#include "game/behaviors/EggBehaviour.h"
#include "game/behaviors/NeedBehaviour.h"
#include "game/behaviors/QuickTimeActionBehaviour.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/ScenePicking.h"
#include "game/data/WorldEffects.h"
#include "game/data/items/ItemInstance.h"
#include "game/economy/PickupObjectManager.h"
#include "game/economy/Rewards.h"
#include "game/monsters/MonsterEvent.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/social/Friend.h"
#include "game/social/FriendManager.h"
#include "game/uilink/UiCommands.h"
#include "game/uilink/UiQueries.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SceneCollider.h"
#include "lumora/scene/SceneManager.h"
#include "twf/app/App.h"
#include "twf/input/InputEvents.h"
#include "twf/input/InputManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

// A picked node with either bit counts as a pickup.
constexpr int32_t kPickupIds = 0x2 | 0x8;
// OnTouch tests the pickup bits first, so a point that hits both a pickup and a monster goes to
// the pickup.
constexpr int32_t kMonsterId = 0x1;
constexpr float kMotionInterval = 0.1f;
// Tested against x and z before the side shake: z 1.6 with y 1.0 plays the back-and-forth clip.
constexpr float kStrongShake = 1.5f;
constexpr float kSideShake = 0.8f;
// The view is cleared along 6 steps of half a unit toward the camera, three columns wide.
constexpr int32_t kSightSteps = 6;
// Also the distance between columns, so the probes reach 3 units from the target and half a unit
// to either side.
constexpr float kSightStep = 0.5f;
constexpr float kSightTop = 20.0f;
constexpr float kSightBottom = 5.0f;

// On a friend's island each gesture has a kind of its own, in this order from a neighbour's first
// kind or from anyone else's.
enum VisitGesture : int32_t { kVisitCuddle = 0, kVisitShake = 1, kVisitTap = 2 };
// The gesture's value is added to this, so a tap at a neighbour's is sent as this kind plus 2.
constexpr int32_t kNeighbourGestures = kCuddledNeighbourRequirement;
constexpr int32_t kOtherPlayerGestures = kCuddledStrangerRequirement;

// Lets PlayOnce hand the animation player a lambda; the function's answer is passed back to the
// player unchanged.
class ClipEnd : public AnimationEndCallback {
public:
    explicit ClipEnd(std::function<bool(int32_t)> onEnd) : onEnd_(std::move(onEnd)) {}
    bool OnAnimationEnd(int32_t key) override { return onEnd_(key); }

private:
    std::function<bool(int32_t)> onEnd_;
};

// Also false while there are no game services.
bool closeUpAtHome() {
    GameServices* game = GameServices::Get();
    return game && game->GetGameStateKind() == kHomeIslandState;
}

GestureManager* gestures() {
    GameServices* game = GameServices::Get();
    return game ? game->GetGestureManager() : nullptr;
}

// The visit's help count and the help reward's time, of the screens.
UiQueries& screens() {
    return UiQueries::Of(GameServices::Get());
}

// The 64-bit result lets signed and unsigned counts be compared with a constant without sign
// trouble.
int64_t constantInt(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetInt();
}

// A monster without a scene node sounds from the world's origin instead of staying silent.
void postAt(const char* sound, MonsterInstance& monster) {
    const auto& node = monster.GetSceneNode();
    const lumora::core::vector3df at = node ? node->getAbsolutePosition() : lumora::core::vector3df(0, 0, 0);
    core::audio::AudioEvent(sound).PostAt(at.X, at.Y, at.Z);
}

// The static empty string gives the returned reference something lasting to refer to when there is
// no template.
const std::string& closeUpTemplateId(const MonsterInstance& monster) {
    static const std::string none;
    return monster.GetTemplate() ? monster.GetTemplate()->GetName() : none;
}

int32_t elementOf(const MonsterInstance& monster) {
    return int32_t(monster.GetTemplate() ? monster.GetTemplate()->GetElementType() : 0);
}

// Tells the goals of a gesture on the visited friend's island; nothing without a visited friend.
void sendVisitGesture(VisitGesture gesture, const MonsterInstance& monster) {
    // The manager is only looked up in the visit state, so Poke and Stroke can call this at home
    // without effect.
    GameServices* game = GameServices::Get();
    FriendManager* friends = game && IsVisitState() ? game->GetFriendManager() : nullptr;
    const FriendManager::FriendPtr visited = friends ? friends->GetVisitedFriend() : nullptr;
    if (!visited) return;
    // A computer-run friend counts as a neighbour, whatever IsNeighbour says.
    const int32_t first =
        visited->IsNeighbour() || visited->IsNpc() ? kNeighbourGestures : kOtherPlayerGestures;
    RequirementEvent event(first + gesture, closeUpTemplateId(monster), elementOf(monster));
    event.Send();
}

// Null both when nothing matches the mask and when the match is of another class, so callers need
// one test. The plain pointer keeps nothing alive.
template <class Kind> Kind* behaviourOf(const MonsterInstance& monster, uint32_t mask) {
    return dynamic_cast<Kind*>(monster.FindBehaviour(mask).get());
}

int32_t visitorLimit() {
    return int32_t(constantInt(ConstantId::VisitorInteractionLimit));
}

// A count of 3 with a limit of 5 shows "3/5".
void showVisitorCount(int32_t count) {
    const int32_t limit = visitorLimit();
    UpdateVisitorGauge(count, limit, std::to_string(count) + "/" + std::to_string(limit));
}

// The interactions are used up: a full gauge and the time until they count again.
void showVisitorCooldown() {
    const int32_t limit = visitorLimit();
    // With a cooldown of 3600 and 600 seconds gone, 3000 are left. Nothing is stored: the text
    // counts down because Update calls this again each frame.
    const int32_t left =
        int32_t(constantInt(ConstantId::HelpCooldownSeconds)) - screens().GetSecondsSinceHelpReward();
    UpdateVisitorGauge(limit, limit, FormatDuration(left));
}

void setMotionReadings(bool on) {
    if (twf::App* app = twf::App::getInstance())
        app->getInputManager().enableAccelerometer(on, on ? kMotionInterval : 0.0f);
}

} // namespace

// The guard's layer lasts for one record: whatever arrives pops it, so each stroke has to push it
// anew. Only the end of a touch is consumed.
int32_t StrokeGuard::OnInput(twf::CoreEvent* record) {
    if (GestureManager* manager = gestures()) manager->PopInputLayer();
    return record && record->type == twf::IET_TOUCHPAD_ENDED ? 1 : 0;
}

// The listener is kept as a member because the same delegate must be given to AddListener and
// RemoveListener.
MonsterCloseUpController::MonsterCloseUpController(lumora::scene::CSceneCollider* collider,
                                                   ManagerRegistry& registry, PickupObjectManager* pickups,
                                                   InputReceiver* companion)
    : monsterEventListener_(MakeGameEventDelegate(this, &MonsterCloseUpController::OnMonsterEvent)),
      collider_(collider), registry_(registry), pickups_(pickups), companion_(companion) {}

// Covers a controller destroyed between Enter and Exit, which would otherwise leave the dispatcher
// a delegate to a dead object.
MonsterCloseUpController::~MonsterCloseUpController() {
    EventDispatcher::GetInstance().RemoveListener(MonsterEvent::Type(), monsterEventListener_);
}

// Only stores the monster; widgets, gauges and the cleared view are set up by Enter.
void MonsterCloseUpController::SetTarget(MonsterInstance* monster) {
    target_ = monster;
}

bool MonsterCloseUpController::IsEgg(const MonsterInstance& monster) const {
    return int64_t(monster.GetEvolutionLevel()) == constantInt(ConstantId::EggEvolutionLevel);
}

bool MonsterCloseUpController::IsBaby(const MonsterInstance& monster) const {
    return int64_t(monster.GetEvolutionLevel()) == constantInt(ConstantId::BabyEvolutionLevel);
}

// Poke, Stroke and Shake all give up while this is true, so a gesture's clip is not cut short by
// the next gesture. False without a target or a player.
bool MonsterCloseUpController::IsBusy() const {
    const std::shared_ptr<AnimationPlayer> player = target_ ? target_->GetAnimationPlayer() : nullptr;
    return player && player->IsPlayingOnce();
}

void MonsterCloseUpController::Enter() {
    // Registered before the target test, which matches Exit: it removes the listener with or
    // without a target.
    EventDispatcher::GetInstance().AddListener(MonsterEvent::Type(), monsterEventListener_);
    if (!target_) return;
    RefreshWidgets();
    target_->ShowWidget(true);
    target_->SetWidgetHidden(false);
    target_->SetWidgetScale(int32_t(constantInt(ConstantId::CloseUpWidgetScale)));
    CharacterInstance::BehaviourList offers;
    target_->FindBehaviours(offers, BT_QUICK_TIME);
    for (const auto& offer : offers)
        if (auto* quickTime = dynamic_cast<QuickTimeActionBehaviour*>(offer.get()))
            quickTime->ExtendWindow(ConstantFloat(ConstantId::QuickTimeExtensionSeconds));
    // The monster of the previous close-up can no longer be paid from here on.
    lastTarget_.reset();
    // CountDown takes this to 0 at the first finished clip, so the first gesture of a close-up can
    // already earn a reward.
    rewardCountdown_ = 1;
    ChooseBar();
    setMotionReadings(true);
    // Overrides what ChooseBar chose, so the first Update at home goes through UpdateWaitBar,
    // which leaves this mode itself once no countdown is left.
    waitBarMode_ = true;
    UpdateNeedGauges();
    gaugesShown_ = true;
    ClearLineOfSight();
}

void MonsterCloseUpController::Exit() {
    EventDispatcher::GetInstance().RemoveListener(MonsterEvent::Type(), monsterEventListener_);
    // Has to run before target_ is reset, since it reaches the controller through the target.
    SetAIHeld(false);
    if (target_) {
        RefreshWidgets();
        target_->SetWidgetScale(int32_t(constantInt(ConstantId::WidgetScale)));
    }
    // OnCuddleEnd and RewardCuddle fall back on this when a clip outlasts the close-up.
    lastTarget_ = target_;
    target_.reset();
    setMotionReadings(false);
    ShowHiddenNodes();
    // The touches that lead to boredom are counted per close-up.
    touchCount_ = 0;
}

void MonsterCloseUpController::Refresh() {
    if (!target_) return;
    RefreshWidgets();
    ChooseBar();
    UpdateNeedGauges();
    PostCommand(uicommand::ShowMonsterInfo{*target_});
}

// Needs a target; Enter, Exit and Refresh each test for one before calling.
void MonsterCloseUpController::RefreshWidgets() {
    CharacterInstance::BehaviourList timed;
    target_->FindBehaviours(timed, BT_TIMED);
    for (const auto& behaviour : timed)
        if (auto* running = dynamic_cast<Behaviour*>(behaviour.get())) running->PlaceWidget();
}

void MonsterCloseUpController::RefreshVisitorBar() {
    const int32_t count = screens().GetVisitHelpCount();
    if (count >= visitorLimit())
        showVisitorCooldown();
    else
        showVisitorCount(count);
}

void MonsterCloseUpController::Update() {
    if (!target_) return;
    if (IsVisitState()) {
        // A visitor's close-up only counts down the time until the interactions count again.
        if (screens().GetVisitHelpCount() >= visitorLimit()) showVisitorCooldown();
        return;
    }
    if (!closeUpAtHome()) return;
    UpdateNeedGauges();
    auto* need = behaviourOf<NeedBehaviour>(*target_, BT_NEED);
    // Only the flag is dropped here; UpdateNeedGauges has already switched the gauge to the next
    // need.
    if (gaugesShown_ && !need) gaugesShown_ = false;
    if (waitBarMode_) {
        // Cleared first because UpdateWaitBar sets it again when the countdown is at 0 and no need
        // has started.
        focusPending_ = false;
        UpdateWaitBar();
    } else if (focusPending_ && need && !target_->FindBehaviour(BT_LEVEL_UP) &&
               !target_->FindBehaviour(BT_QUICK_TIME)) {
        // Happens once per request: the flag stays pending while a level-up or quick-time
        // behaviour is on the target, and the shop opens in the first frame without them.
        need->FocusShopItem();
        focusPending_ = false;
        PostCommand(uicommand::ExpandMiniShop{});
        gaugesShown_ = true;
    }
}

// Picks between the wait bar and the shop focus. When neither case fits, both flags keep their
// values.
void MonsterCloseUpController::ChooseBar() {
    const bool anyTimed = bool(target_->FindBehaviour(BT_TIMED));
    const bool controller = bool(target_->FindBehaviour(BT_AI_CONTROLLER));
    auto* need = behaviourOf<NeedBehaviour>(*target_, BT_NEED);
    // A level-up takes the wait bar even beside other timed behaviours; otherwise it needs a
    // controller and nothing timed.
    if (target_->FindBehaviour(BT_LEVEL_UP) || (!anyTimed && controller)) {
        UpdateWaitBar();
        if (skipButtonAllowed_) PostCommand(uicommand::ShowSkipButton{});
        // Set after UpdateWaitBar, which may just have cleared it.
        waitBarMode_ = true;
    } else if (need && !need->IsStarted()) {
        // Only the flags change here; a later Update at home opens the shop.
        waitBarMode_ = false;
        focusPending_ = true;
    }
}

void MonsterCloseUpController::UpdateWaitBar() {
    auto* controller = behaviourOf<AIControllerBehaviour>(*target_, BT_AI_CONTROLLER);
    if (!controller) return;
    // The fraction is cut off, so 0.9 left already reads as 0 and ends the wait mode. A controller
    // that is not idle also reads as 0.
    const int32_t left = controller->IsIdle() ? int32_t(controller->GetCountdown()) : 0;
    const float interval = controller->GetNeedInterval(target_->GetEvolutionLevel());
    if (left == 0) {
        waitBarMode_ = false;
        focusPending_ = true;
    }
    auto* need = behaviourOf<NeedBehaviour>(*target_, BT_NEED);
    // A need already under way withdraws the shop focus that the lines above may have asked for.
    if (need && need->IsStarted()) focusPending_ = false;
    UpdateMonsterWaitTime(left, static_cast<int32_t>(interval));
    SetSkipCost(target_->GetSkipCost());
}

void MonsterCloseUpController::UpdateNeedGauges() {
    auto* controller = behaviourOf<AIControllerBehaviour>(*target_, BT_AI_CONTROLLER);
    if (!controller) {
        HideCareGauges();
        return;
    }
    // With a need present its own gauge shows, otherwise that of the need to come.
    ShowCareGauge(target_->FindBehaviour(BT_NEED) ? controller->GetCurrentNeedGauge()
                                                  : controller->GetNextNeedGauge());
}

// Hides whatever stands between camera and target. It runs once per Enter, from the camera's
// position at that moment; ShowHiddenNodes brings the nodes back.
void MonsterCloseUpController::ClearLineOfSight() {
    GameServices* game = GameServices::Get();
    lumora::scene::CSceneManager* scene = game ? game->GetSceneManager() : nullptr;
    lumora::scene::CCameraSceneNode* camera = scene ? scene->getActiveCamera() : nullptr;
    const NodePtr& targetNode = target_->GetSceneNode();
    if (!camera || !targetNode || !collider_) return;
    // The absolute position read next is only as fresh as the last transformation update.
    camera->updateAbsoluteTransformation();
    lumora::core::vector3df c = camera->getAbsolutePosition();
    lumora::core::vector3df t = targetNode->getAbsolutePosition();
    // Both heights are dropped so that the direction runs along the ground, however steeply the
    // camera looks down.
    c.Y = 0.0f;
    t.Y = 0.0f;
    lumora::core::vector3df d = c - t;
    const float length = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
    // With the camera straight above the target the length is 0; d and side then stay zero, and
    // all probes fall on the target's own spot instead of dividing by zero.
    if (length != 0.0f) d = d * (1.0f / length);
    // The direction turned a quarter turn on the ground: d (0, 0, 1) gives side (-1, 0, 0).
    const lumora::core::vector3df side(-d.Z, 0.0f, d.X);
    const boost::intrusive_ptr<ItemInstance>& habitat = target_->GetHabitat();
    for (int32_t i = 1; i <= kSightSteps; ++i)
        for (int32_t j = -1; j <= 1; ++j) {
            // For a target at (10, 0, 10) and d (0, 0, 1), i = 2 and j = 1 give (9.5, 0, 11).
            const lumora::core::vector3df p =
                t + d * (kSightStep * float(i)) + side * (kSightStep * float(j));
            // As p.Y is 0, each probe is a vertical line from height 20 down to -5.
            const lumora::core::line3df segment(lumora::core::vector3df(p.X, p.Y + kSightTop, p.Z),
                                                lumora::core::vector3df(p.X, p.Y - kSightBottom, p.Z));
            const NodePtr hit = collider_->pickNodeOnRay(segment, kViewBlockerMask, false, nullptr);
            if (!hit) continue;
            NodePtr candidate;
            if (const auto item = registry_.FindItemAtNode(hit.get())) {
                // The target's own habitat stays visible even when a probe hits it.
                if (item != habitat) candidate = item->GetSceneNode();
            } else if (const auto monster = registry_.FindMonsterAtNode(hit.get())) {
                candidate = monster->GetSceneNode();
            }
            // The target is never hidden, and a node hit by several of the 18 probes is listed
            // once.
            if (candidate && candidate != targetNode &&
                std::find(hiddenNodes_.begin(), hiddenNodes_.end(), candidate) == hiddenNodes_.end())
                hiddenNodes_.push_back(candidate);
        }
    auto* batched = dynamic_cast<GameSceneManager*>(scene);
    for (const NodePtr& node : hiddenNodes_) {
        node->setVisible(false);
        // Batched nodes are switched in the scene manager as well as by their own flag;
        // ShowHiddenNodes has to mirror both.
        if (batched) batched->SetBatchedNodeVisible(node.get(), false);
    }
}

void MonsterCloseUpController::ShowHiddenNodes() {
    GameServices* game = GameServices::Get();
    auto* batched = game ? dynamic_cast<GameSceneManager*>(game->GetSceneManager()) : nullptr;
    for (const NodePtr& node : hiddenNodes_) {
        node->setVisible(true);
        if (batched) batched->SetBatchedNodeVisible(node.get(), true);
    }
    // Emptied so that the next Enter does not hide these nodes again.
    hiddenNodes_.clear();
}

bool MonsterCloseUpController::OnMonsterEvent(MonsterEvent*) {
    // The monster info menu is not there yet to refresh.
    return true;
}

void MonsterCloseUpController::SetAIHeld(bool held) {
    if (!target_) return;
    if (auto* controller = behaviourOf<AIControllerBehaviour>(*target_, BT_AI_CONTROLLER))
        controller->SetHeld(held);
}

// The bar is not redrawn here; it follows at the next UpdateWaitBar.
void MonsterCloseUpController::SkipWait() {
    if (!target_) return;
    if (auto* controller = behaviourOf<AIControllerBehaviour>(*target_, BT_AI_CONTROLLER))
        controller->ClearCountdown();
}

int32_t MonsterCloseUpController::OnInput(twf::CoreEvent* record) {
    if (!record) return 0;
    switch (record->type) {
    case twf::IET_TOUCHPAD_BEGAN:
    case twf::IET_TOUCHPAD_MOVED:
    case twf::IET_TOUCHPAD_ENDED:
        return OnTouch(*record);
    case twf::IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED:
        // Eggs and babies do not react to shaking, and a reading is never consumed, so it answers
        // 0 even when it starts a clip.
        if (target_ && int64_t(target_->GetEvolutionLevel()) > constantInt(ConstantId::BabyEvolutionLevel))
            Shake(static_cast<const twf::SensorEvent&>(*record));
        return 0;
    default:
        return 0;
    }
}

void MonsterCloseUpController::PushLayer(InputReceiver* receiver) {
    GestureManager* manager = gestures();
    if (!manager) return;
    manager->PushInputLayer(receiver);
    if (companion_) manager->AddReceiver(companion_);
}

int32_t MonsterCloseUpController::OnTouch(const twf::CoreEvent& record) {
    const auto& touch = static_cast<const TouchGesture&>(record);
    if (!collider_) return 0;
    // Two picks with separate masks, so that a monster and a pickup at the same point are both
    // found.
    const NodePtr monsterNode = PickSceneNodeAt(*collider_, touch.x, touch.y, kMonsterPickMask);
    const NodePtr pickupNode = PickSceneNodeAt(*collider_, touch.x, touch.y, kPickupPickMask);
    const int32_t ids = (monsterNode ? monsterNode->getID() : 0) | (pickupNode ? pickupNode->getID() : 0);
    if (ids & kPickupIds) {
        if (record.type == twf::IET_TOUCHPAD_BEGAN) {
            if (pickups_) pickups_->TryCollect(pickupNode);
        } else if (!touch.dragging) {
            // A touch that moves or ends over a pickup without dragging is left to others and
            // pushes no layer.
            return 0;
        }
        PushLayer(pickups_);
        return 1;
    }
    if (ids & kMonsterId)
        return OnMonsterTouched(record, registry_.FindMonsterAtNode(monsterNode.get()).get());
    if (ids == 0) return OnNothingTouched(record.type);
    return 0;
}

// Touches on any monster but the target are not consumed.
int32_t MonsterCloseUpController::OnMonsterTouched(const twf::CoreEvent& record, MonsterInstance* touched) {
    if (!target_ || touched != target_.get()) return 0;
    const auto& touch = static_cast<const TouchGesture&>(record);
    int32_t consumed = 0;
    if (!IsEgg(*target_)) {
        if (touch.kind == TouchGesture::TAP) {
            // The tap is consumed even when Poke ignores it because a clip is running.
            Poke();
            consumed = 1;
        } else if (touch.dragging) {
            Stroke(float(touch.x), float(touch.y));
            // The guard takes the next record, so a drag does not reach Stroke with every move.
            if (GameServices* game = GameServices::Get()) PushLayer(&game->GetStrokeGuard());
            consumed = 1;
        }
    } else {
        auto* egg = behaviourOf<EggBehaviour>(*target_, BT_TOUCH_DRIVEN);
        // The egg warms while the touch begins or moves on it and stops when the touch ends.
        if (egg) egg->Warm(record.type != twf::IET_TOUCHPAD_ENDED);
        consumed = 1;
    }
    // Taps on an egg, and taps that Poke ignored, reach the listeners too.
    if (touch.kind == TouchGesture::TAP && target_ && target_->IsInteractive())
        target_->GetTouchListeners().Notify(MonsterTouchedEvent{target_.get()});
    return consumed;
}

// Stops the warming when the finger slides off the egg or lifts beside it. A touch that begins on
// nothing is not consumed.
int32_t MonsterCloseUpController::OnNothingTouched(uint16_t type) {
    if (!target_ || !IsEgg(*target_)) return 0;
    if (type == twf::IET_TOUCHPAD_BEGAN) return 0;
    if (auto* egg = behaviourOf<EggBehaviour>(*target_, BT_TOUCH_DRIVEN)) egg->Warm(false);
    return 1;
}

// Needs a target. Without an animation player no clip runs, so onEnd is never called and the
// gesture does not count toward a reward.
void MonsterCloseUpController::PlayOnce(int32_t clip, bool (MonsterCloseUpController::*onEnd)(int32_t)) {
    const std::shared_ptr<AnimationPlayer> player = target_->GetAnimationPlayer();
    if (player)
        player->PlayOnce(clip, false, std::make_shared<ClipEnd>([this, onEnd](int32_t key) {
                             return (this->*onEnd)(key);
                         }));
}

// The entry is a ConstantId passed as a number; its string names the effect.
void MonsterCloseUpController::SpawnFxAtTarget(int32_t nameEntry) {
    if (GameServices* game = GameServices::Get())
        game->GetEffects().SpawnAtNode(ConstantsTable::GetInstance().Get(ConstantId(nameEntry)).GetString(),
                                       target_->GetSceneNode());
}

void MonsterCloseUpController::ShowBoredom() {
    // Played without an end callback, so a bored reaction never counts toward a reward.
    if (const std::shared_ptr<AnimationPlayer> player = target_->GetAnimationPlayer())
        player->Play(ANIM_BORED, false, 1.0f);
    SpawnFxAtTarget(int32_t(ConstantId::WeakFx));
}

void MonsterCloseUpController::Poke() {
    if (!target_ || IsBusy()) return;
    // The count is shared with Stroke. With a limit of 5, a monster that cannot be cuddled takes
    // five touches and is bored by the sixth.
    if (!target_->CandBeCuddled() && touchCount_ >= constantInt(ConstantId::BoredTouchCount)) {
        ShowBoredom();
        return;
    }
    ++touchCount_;
    int32_t clip = ANIM_PLAY;
    if (IsBaby(*target_)) {
        postAt("EVT_BABY_ANIM_HAPPY", *target_);
        // Only ANIM_PLAY counts in OnPokeEnd, so about half of a baby's pokes move the reward
        // countdown.
        clip = std::rand() % 2 == 0 ? ANIM_PLAY : ANIM_HAPPY;
    }
    PlayOnce(clip, &MonsterCloseUpController::OnPokeEnd);
    SpawnFxAtTarget(int32_t(ConstantId::PokeFx));
    sendVisitGesture(kVisitTap, *target_);
}

void MonsterCloseUpController::Stroke(float x, float y) {
    if (!target_ || IsBusy()) return;
    // Read once, at the first stroke that gets this far. It is a squared distance, which saves the
    // root: with 400, a move of 20 is still too short and one of 21 (441) is enough.
    static const float threshold = ConstantFloat(ConstantId::StrokeDistanceSquared);
    const float dx = x - lastStrokeX_;
    const float dy = y - lastStrokeY_;
    const bool canCuddle = target_->CandBeCuddled();
    if (dx * dx + dy * dy > threshold &&
        (canCuddle || touchCount_ < constantInt(ConstantId::BoredTouchCount))) {
        // Only an accepted stroke moves this point, so the small steps of a slow drag add up until
        // they pass the threshold.
        lastStrokeX_ = x;
        lastStrokeY_ = y;
        ++touchCount_;
        PlayOnce(ANIM_CUDDLE, &MonsterCloseUpController::OnCuddleEnd);
        SpawnFxAtTarget(int32_t(ConstantId::PokeFx));
        if (IsBaby(*target_)) postAt("EVT_BABY_ANIM_CUDDLE", *target_);
        sendVisitGesture(kVisitCuddle, *target_);
    } else if (!canCuddle) {
        ShowBoredom();
    }
}

void MonsterCloseUpController::Shake(const twf::SensorEvent& reading) {
    if (!target_ || IsBusy()) return;
    const float x = reading.values[0];
    const float y = reading.values[1];
    const float z = reading.values[2];
    if (std::fabs(z) > kStrongShake || std::fabs(x) > kStrongShake)
        PlayOnce(ANIM_SHAKE_BACK_AND_FORTH, &MonsterCloseUpController::OnShakeEnd);
    else if (std::fabs(y) > kSideShake)
        PlayOnce(ANIM_SHAKE_SIDE, &MonsterCloseUpController::OnShakeEnd);
    else
        return;
    // Reached only when a reading was strong enough. OnShakeEnd expands the shop again if a need
    // is still waiting.
    PostCommand(uicommand::CollapseMiniShop{});
    postAt("EVT_MONSTER_WOBBLE", *target_);
    if (IsVisitState())
        sendVisitGesture(kVisitShake, *target_);
    else
        RequirementEvent::Send(kShakenRequirement, closeUpTemplateId(*target_));
}

bool MonsterCloseUpController::OnPokeEnd(int32_t clip) {
    if (clip == ANIM_PLAY) CountDown();
    return true;
}

bool MonsterCloseUpController::OnCuddleEnd(int32_t clip) {
    if (clip != ANIM_CUDDLE) return true;
    const bool rewarded = CountDown();
    // Exit may have moved the monster to lastTarget_ while the clip was playing.
    MonsterInstance* monster = target_ ? target_.get() : lastTarget_.get();
    // The goals hear of a cuddle only when it paid a reward, not at each stroke.
    if (rewarded && monster) {
        RequirementEvent::Send(kCuddledRequirement, closeUpTemplateId(*monster));
        RequirementEvent::Send(kCuddledElementRequirement, elementOf(*monster));
    }
    return true;
}

bool MonsterCloseUpController::OnShakeEnd(int32_t) {
    if (target_) {
        auto* need = behaviourOf<NeedBehaviour>(*target_, BT_NEED);
        if (need && !target_->FindBehaviour(BT_LEVEL_UP) && !need->IsStarted())
            PostCommand(uicommand::ExpandMiniShop{});
    }
    // Counted without a target too, so a shake that outlasts the close-up still moves the
    // countdown.
    CountDown();
    return true;
}

// True only when a reward was released. With an interval of 3, the first clip after Enter pays,
// the next two only count, and the third pays again.
bool MonsterCloseUpController::CountDown() {
    if (--rewardCountdown_ != 0) return false;
    bool rewarded = false;
    if (!IsVisitState()) {
        rewarded = RewardCuddle();
    } else if (screens().RegisterVisitHelp()) {
        // On a friend's island only the interactions the friend still counts are rewarded.
        showVisitorCount(screens().GetVisitHelpCount());
        rewarded = RewardCuddle();
    }
    // Restarts even when no reward was given, so a refused one is not tried again at the very next
    // clip.
    rewardCountdown_ = int32_t(constantInt(ConstantId::CuddleRewardInterval));
    return rewarded;
}

bool MonsterCloseUpController::RewardCuddle() {
    const MonsterPtr monster = target_ ? target_ : lastTarget_;
    if (!monster || !monster->CandBeCuddled()) return false;
    ConstantId amounts[] = {ConstantId::CuddleRewardFirst, ConstantId::CuddleRewardSecond,
                            ConstantId::CuddleRewardThird};
    const uint32_t cuddles = monster->GetCuddleCount();
    // Counts 0, 1 and 2 pick the first, second and third amount; from 3 on the amount is 0.
    const int32_t amount = cuddles < std::size(amounts) ? int32_t(constantInt(amounts[cuddles])) : 0;
    if (pickups_) pickups_->SpawnAtTarget(monster, GAME_NEW SoftCurrencyReward(pickups_, uint32_t(amount)));
    // Comes after the amount was picked, which depends on the cuddles before this one.
    monster->Cuddle();
    postAt("EVT_REWARD_RELEASED", *monster);
    return true;
}
