/*
 * Runs the home island's care view. HandleInput sends records that aren't touches to the cameras
 * and routes touches through dragging first, then through hold, tap or pickup handling, passing
 * along whether the touch was used. Taps can lead on to the owner mode, a coin maker or a land
 * offer, and a hold pushes the monster mover as a layer on top. Enter and Exit mirror each other
 * for widgets and bell, and FocusOn pairs with OnFocusArrived to switch camera control off and on.
 */
#include "game/modes/CareMode.h"

#include "game/data/ModeId.h"
#include "game/economy/LotteryBell.h"
#include "game/goals/GoalProgress.h"

#include "core/audio/GameAudio.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/input/TouchGesture.h"
#include "core/services/GameServices.h"
#include "core/strings/SharedStrings.h"
#include "engine/anim/MoveToAnimator.h"
#include "engine/camera/CameraEvent.h"
#include "engine/camera/CameraManager.h"
#include "engine/camera/ZoomCamera.h"
#include "game/behaviors/GeneratorBehavior.h"
#include "game/data/CharacterInstance.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/data/WorldEffects.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/world/LandExpansionPrices.h"
#include "game/data/world/LandTileMap.h"
#include "game/economy/PickupObjectManager.h"
#include "game/modes/EditControls.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/modes/MoveMonsterController.h"
#include "game/monsters/MonsterInstance.h"
#include "game/uilink/UiCommands.h"
#include "lumora/scene/EmptySceneNode.h"

namespace {

// Items are left out on purpose: OnTap looks for them in a second pick, so these targets win over
// a building at the same spot.
constexpr int32_t kCareTapMask = WorldInteractionMode::kPickMonster | WorldInteractionMode::kPickAnyPickup |
                                 WorldInteractionMode::kPickLandSign | WorldInteractionMode::kPickBell;
// The focus glide looks this far along the view line on either side of the point.
constexpr float kFocusReach = 20.0f;
constexpr float kFocusStartSpeed = 0.0f;
constexpr float kFocusTopSpeed = 100.0f;
constexpr float kFocusAcceleration = 50.0f;
constexpr float kFocusBraking = -50.0f;
constexpr float kMarkerDrop = 1.0f;
constexpr float kFullZoomLevel = 1.0f;

} // namespace

// The glide's end, cut loose when the mode goes first.
class CareMode::FocusArrival : public NodeCallback {
public:
    // Shared by the mode and the animator, so it can outlive the mode. The back pointer is set to
    // null to silence it, both when the mode is destroyed and when a new glide replaces the old
    // one.
    explicit FocusArrival(CareMode* mode) : mode(mode) {}
    void OnArrived(const boost::intrusive_ptr<lumora::scene::ISceneNode>&) override {
        if (mode) mode->OnFocusArrived();
    }
    CareMode* mode;
};

CareMode::CareMode(GameServices& game, MainWorldGameMode& owner, std::shared_ptr<CameraManager> cameras,
                   PickupObjectManager* pickups, LandTileMap* tiles, MoveMonsterController& mover)
    : WorldInteractionMode(game, std::move(cameras)), owner_(owner), pickups_(pickups), tiles_(tiles),
      mover_(mover) {}

CareMode::~CareMode() {
    if (focusArrival_) focusArrival_->mode = nullptr;
}

void CareMode::Enter() {
    PostCommand(uicommand::ShowMenuButton{});
    PostCommand(uicommand::ShowGoalButton{});
    SetCharacterWidgetsVisible(true);
    SetCollectWidgetsVisible(true);
    if (lotteryEnabled_) game_.GetLotteryBell().SetBellIconHidden(false);
    ResetCamera();
    game_.GetGoals().ShowRewardsOfDoneGoal();
    SendZoomChanged();
    if (GameAudio* audio = game_.GetGameAudio(); audio && audio->AreEffectsEnabled())
        audio->GetMusicPlayer().Play(strings::EVT_MUSIC_CARE);
}

void CareMode::Exit() {
    SetCharacterWidgetsVisible(false);
    SetCollectWidgetsVisible(false);
    game_.GetLotteryBell().SetBellIconHidden(true);
    // Hiding the icons also stops the character updates in Update, so leaving the mode resets it
    // and the next visit starts with both running.
    careIconsShown_ = true;
    PostCommand(uicommand::CloseGoalDialog{});
    ClearLocateMarkers();
    game_.GetEffects().UpdateVisibility(kFullZoomLevel);
}

void CareMode::Update(float seconds) {
    // The level falls as the zoom share grows: a share of 0.25 gives 0.75.
    game_.GetEffects().UpdateVisibility(kFullZoomLevel - ZoomShare());
    if (careIconsShown_) game_.GetCharacterUpdater().Update(seconds);
    mover_.Update();
}

bool CareMode::HandleInput(twf::CoreEvent* record) {
    if (!record) return false;
    // The range test relies on began, moved and ended being neighbours in the event enum; it also
    // guards the cast below.
    if (record->type < twf::IET_TOUCHPAD_BEGAN || record->type > twf::IET_TOUCHPAD_ENDED)
        return ToCameras(record) != 0;
    const auto& touch = *static_cast<const TouchGesture*>(record);
    int32_t used = touch.dragging ? RouteDrag(record, touch, pickups_) : 0;
    if (touch.kind == TouchGesture::HOLD) {
        used = OnHold(touch, used);
    } else if (touch.kind == TouchGesture::TAP) {
        used = OnTap(touch, used);
    } else if (record->type == twf::IET_TOUCHPAD_BEGAN) {
        used = CollectPickupUnder(touch, pickups_) ? 1 : used;
    }
    return used != 0;
}

int32_t CareMode::OnHold(const TouchGesture& touch, int32_t used) {
    if (!moveMonsterEnabled_) return used;
    // A hold without a monster that may be carried keeps the drag's result.
    const boost::intrusive_ptr<MonsterInstance> monster = MonsterAt(Pick(touch.x, touch.y, kPickMonster));
    if (!monster || !MayBeCarried(*monster)) return used;
    mover_.PickUp(monster.get());
    PushLayer(&mover_);
    RequirementEvent::Send(kMonsterCarriedRequirement, RequirementParam());
    return 1;
}

int32_t CareMode::OnTap(const TouchGesture& touch, int32_t used) {
    NodePtr node = Pick(touch.x, touch.y, kCareTapMask);
    if (!node) node = Pick(touch.x, touch.y, kPickItem);
    if (!node) return used;
    const int32_t id = node->getID();
    if (id & kPickMonster) {
        if (!game_.GetCharacterUpdater().IsPaused() && zoomEnabled_)
            if (const boost::intrusive_ptr<MonsterInstance> monster = MonsterAt(node))
                owner_.ZoomOnMonster(monster);
        // A tapped monster uses up the touch even when zooming is off or the characters are
        // paused. The other targets return the value handed in.
        return 1;
    }
    // A tapped pickup has no branch here, since pickups are collected when the touch begins.
    // Finding one still skips the item pick, so the building behind it isn't collected.
    if (id & kPickLandSign) {
        if (landPurchaseEnabled_) OfferLandTile(node);
    } else if (id & kPickItem) {
        if (const boost::intrusive_ptr<ItemInstance> item = FindTappedItem(touch)) item->CollectProduction();
    } else if (id & kPickBell) {
        if (lotteryEnabled_) owner_.ChangeMode(kLotteryMode);
    }
    return used;
}

// The step's prices stay as they were when the step lies outside a price list.
void CareMode::OfferLandTile(const NodePtr& sign) {
    if (!tiles_) return;
    PendingLandPurchase& purchase = owner_.GetPendingLandPurchase();
    const LandExpansionPrices& prices = game_.GetLandPrices();
    // Tiles bought beyond the starting ones index the price lists: with two bought, step 2 reads
    // the third price. Each list is checked separately because their lengths may differ.
    const int32_t step = tiles_->CountPurchasedTiles() - LandTileMap::kStartingTileCount;
    if (step >= 0 && size_t(step) < prices.soft.size()) purchase.softPrice = prices.soft[size_t(step)];
    if (step >= 0 && size_t(step) < prices.friendPoints.size())
        purchase.friendPrice = prices.friendPoints[size_t(step)];
    const LandTile* tile = tiles_->FindAt(sign->getAbsolutePosition());
    if (!tile) return;
    purchase.tileX = tile->x;
    purchase.tileZ = tile->z;
    // The command below carries just the prices; the chosen tile travels in the pending purchase,
    // so it must be filled in before posting.
    purchase.tiles = tiles_;
    ClearLocateMarkers();
    PostCommand(uicommand::ShowLandExpansionPurchase{purchase.softPrice, purchase.friendPrice});
}

void CareMode::FocusOn(const lumora::core::vector3df& point) {
    using lumora::core::vector3df;
    // From here on, each early return must switch control back on; otherwise the arrival callback
    // does it.
    SetCameraControlEnabled(false);
    ZoomCamera* camera = cameras_ ? cameras_->GetZoomCamera() : nullptr;
    const NodePtr target = camera ? camera->GetTarget() : nullptr;
    if (!target) {
        SetCameraControlEnabled(true);
        return;
    }
    target->updateAbsoluteTransformation();
    camera->updateAbsoluteTransformation();
    vector3df d = target->getAbsolutePosition() - camera->getAbsolutePosition();
    // A zero vector is left as it is; the line then has no height difference and the glide is
    // given up below.
    if (d.getLength() != 0.0f) d.normalize();
    const vector3df a = point - d * kFocusReach;
    const vector3df b = point + d * kFocusReach;
    const vector3df along = b - a;
    bool found = along.Y != 0.0f;
    vector3df ground;
    if (found) {
        // Solves for height 0 on the line from a to b. For point (0, 5, 0) and direction (0, -0.6,
        // 0.8), a is (0, 17, -16) and b is (0, -7, 16). The factor is 17/24, so the ground point
        // is about (0, 0, 6.67).
        ground = a + along * (-a.Y / along.Y);
        const float reach = along.getLengthSQ();
        // On the line, being no farther from either end than its full length means lying between
        // the ends. With the direction above, a point at height 13 is too high, since 20 units
        // along the view descend only 12.
        found = ground.getDistanceFromSQ(a) <= reach && ground.getDistanceFromSQ(b) <= reach;
    }
    if (!found) {
        SetCameraControlEnabled(true);
        return;
    }
    // The old callback is cut loose before its animator goes, so an interrupted glide can't give
    // control back during the new one.
    if (focusArrival_) focusArrival_->mode = nullptr;
    focusArrival_ = std::make_shared<FocusArrival>(this);
    target->removeAnimators();
    target->addAnimator(new MoveToAnimator(target->getAbsolutePosition(), ground, kFocusStartSpeed,
                                           kFocusTopSpeed, kFocusAcceleration, kFocusBraking, focusArrival_));
}

void CareMode::OnFocusArrived() {
    SetCameraControlEnabled(true);
}

void CareMode::AddLocateMarker(const NodePtr& node) {
    if (!node) return;
    const float top = node->getBoundingBox().MaxEdge.Y;
    NodePtr marker = new lumora::scene::CEmptySceneNode(0);
    // The position is relative to the node, as the marker becomes its child: a box top of 6 puts
    // the marker at 5.
    marker->setPosition(lumora::core::vector3df(0.0f, top - kMarkerDrop, 0.0f));
    node->addChild(marker);
    // Brings the marker's world position up to date before the effect is spawned on it.
    marker->updateAbsoluteTransformation();
    game_.GetEffects().SpawnAtNode(ConstantsTable::GetInstance().Get(ConstantId::LocateMarkerFx).GetString(),
                                   marker);
    markers_.push_back(marker);
}

void CareMode::ClearLocateMarkers() {
    // Detaches each marker from its object before the list lets go of it.
    for (const NodePtr& marker : markers_)
        marker->remove();
    markers_.clear();
}
