/*
 * Runs the edit of one item at a time, from BeginEdit to a commit, a revert or a removal.
 * BeginEdit frees the cells of a moved item, creates the markers and lifts the item; DragTo then
 * moves node and markers, while Update turns the item, places the buttons and plays the cell
 * sounds. OnControlButton reads a button's index according to the current action. Apart from the
 * destructor, each way out of an edit goes through ClearSelection, which empties selectedItem_ and
 * action_, so steps that read these two must run before it.
 */
#include "game/modes/EditModeController.h"

#include "core/audio/AudioEvent.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/GameSceneManager.h"
#include "engine/scene/RenderLayers.h"
#include "engine/scene/SceneNodes.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemEvent.h"
#include "game/data/items/ItemTemplate.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/PurchaseTracking.h"
#include "game/economy/Shop.h"
#include "game/modes/EditControls.h"
#include "game/modes/GameMode.h"
#include "game/uilink/UiCommands.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/SceneCollider.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kQuarterTurn = kTwoPi / 4.0f;
constexpr float kYawSettled = 0.01f;
constexpr float kTurnSeconds = 0.08f;
constexpr float kQuaternionAxisEpsilon = 1e-6f;
constexpr int32_t kMarkerLayer = 12;
constexpr int32_t kEditSearchRings = 10;
constexpr uint32_t kSellTextId = TextId(kMenusTexts, 198);
constexpr int32_t kSoftCurrency = 1;
constexpr int32_t kHardCurrency = 2;

// Button meanings of a new item and of a move.
enum NewItemButton : int32_t { kCancel = 0, kNewRotate = 1, kNewConfirm = 2 };
enum MoveButton : int32_t { kMoveRotate = 0, kStore = 1, kSell = 2, kMoveConfirm = 3 };
// Icon frames of the buttons.
enum ButtonIcon : int32_t {
    kIconConfirm = 0,
    kIconCancel = 1,
    kIconStore = 2,
    kIconSell = 3,
    kIconRotate = 4
};

void playSound(const char* name) {
    core::audio::AudioEvent(name).Post();
}

// Tracking and requirement value of an item category; 0 for one without.
int32_t categoryCode(int32_t category) {
    switch (category) {
    case IC_HABITAT:
        return 24882;
    case IC_DECORATION:
        return 24883;
    case IC_COIN_MAKER:
        return 24884;
    default:
        return 0;
    }
}

// Brings the angle into the range from 0 to a full turn, both ends included: -1.0 becomes about
// 5.28, and 7.0 about 0.72.
float wrapYaw(float yaw) {
    while (yaw < 0.0f)
        yaw += kTwoPi;
    while (yaw > kTwoPi)
        yaw -= kTwoPi;
    return yaw;
}

lumora::core::quaternion yawRotation(float yaw) {
    // A unit quaternion holds half the angle: a quarter turn gives Y and W of about 0.707 each.
    return lumora::core::quaternion(0.0f, std::sin(yaw / 2.0f), 0.0f, std::cos(yaw / 2.0f));
}

// The heading of a rotation about y: 2 acos(w), signed by y.
float yawOf(const lumora::core::quaternion& rotation) {
    const float axis = std::sqrt(rotation.X * rotation.X + rotation.Y * rotation.Y + rotation.Z * rotation.Z);
    // Without an axis there is no heading, and acos has no result outside -1 to 1, where rounding
    // can push W; both cases give 0.
    if (axis <= kQuaternionAxisEpsilon || rotation.W < -1.0f || rotation.W > 1.0f) return 0.0f;
    const float yaw = 2.0f * std::acos(rotation.W);
    return rotation.Y / axis < 0.0f ? -yaw : yaw;
}

const ShopItem* shopItemOf(const ItemInstance& item) {
    GameServices* game = GameServices::Get();
    const Shop* shop = game ? game->GetShop() : nullptr;
    // Items are looked up in the shop by their template's name. Null means there is no price to
    // work with, and callers then skip the prices or stop.
    return shop && item.GetTemplate() ? shop->FindItem(item.GetTemplate()->GetName()) : nullptr;
}

game::player::PlayerProfile* profile() {
    GameServices* game = GameServices::Get();
    return game ? game->GetPlayerProfile() : nullptr;
}

} // namespace

EditModeController::EditModeController(lumora::scene::CSceneCollider* collider, WorldGrid* grid,
                                       LandTileMap* tiles)
    : GridInteractionController(collider, grid, tiles), lastOrigin_(0, 0, 0) {}

EditModeController::~EditModeController() {
    // The static batch goes with the world mode that owns this controller, or was never touched by a
    // passing one: no copy to show again.
    DropSelection();
}

lumora::scene::ISceneNode* EditModeController::ItemNode() const {
    return selectedItem_ ? selectedItem_->GetSceneNode().get() : nullptr;
}

float EditModeController::ItemYaw() const {
    return ItemNode() ? selectedItem_->GetYaw() : 0.0f;
}

void EditModeController::BeginEdit(const boost::intrusive_ptr<ItemInstance>& item, EditAction action) {
    // Closes the former edit first, so even a call with no usable item ends it.
    EndEdit();
    if (!item || !item->GetTemplate() || !item->GetSceneNode()) return;
    TakeIslandBounds();
    selectedItem_ = item;
    item->SetStaticPose(true);
    lumora::scene::ISceneNode* node = ItemNode();
    shownYaw_ = targetYaw_ = yawOf(node->getRotation());
    action_ = action;
    // The absolute transform must be fresh before it is saved: EndEdit puts an invalid move back
    // to exactly this place.
    node->updateAbsoluteTransformation();
    startTransform_ = node->getAbsoluteTransformation();
    startPosition_ = startTransform_.getTranslation();
    item->HoldForEdit(startTransform_, action_ == EA_BUY || action_ == EA_FROM_BAG);
    footprint_ = item->GetTemplate()->GetLayout();
    lastOrigin_ = FootprintOrigin(startPosition_, ItemYaw());
    SetupControlButtons();
    CreateMarkers();
    // A moved item frees its own cells first, or it would block itself at its starting place. A
    // new item has not occupied any yet.
    if (action_ == EA_MOVE) MarkFootprint(startPosition_, false);
    DragTo(startPosition_);
    // DragTo has just hidden the buttons and started the delay; clearing it lets the buttons show
    // at once for a fresh edit.
    controlButtonDelay_ = 0.0f;
    PostCommand(uicommand::ShowControlButtons{});
    playSound("EVT_EDIT_OPEN");
}

void EditModeController::SetupControlButtons() {
    const bool newItem = action_ == EA_BUY || action_ == EA_FROM_BAG;
    // The slots must keep the order of NewItemButton and MoveButton, since OnControlButton reads
    // the index through those: slot 1 turns a new item but stores a moved one.
    PostCommand(uicommand::SetControlButtonsFrame{newItem ? 0 : 1});
    if (newItem) {
        PostCommand(uicommand::SetControlButtonIcon{0, kIconCancel});
        PostCommand(uicommand::SetControlButtonIcon{1, kIconRotate});
        PostCommand(uicommand::SetControlButtonIcon{2, kIconConfirm});
    } else {
        PostCommand(uicommand::SetControlButtonIcon{0, kIconRotate});
        PostCommand(uicommand::SetControlButtonIcon{1, kIconStore});
        PostCommand(uicommand::SetControlButtonIcon{2, kIconSell});
        PostCommand(uicommand::SetControlButtonIcon{3, kIconConfirm});
    }
}

void EditModeController::CreateMarkers() {
    GameServices* game = GameServices::Get();
    lumora::scene::ISceneNode* root = SceneRoot();
    std::vector<NodePtr> valid;
    std::vector<NodePtr> invalid;
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    for (size_t i = 0; i < footprint_.GetCells().size(); ++i) {
        for (auto [list, model] : {std::make_pair(&valid, ConstantId::ValidCellMarkerModel),
                                   std::make_pair(&invalid, ConstantId::InvalidCellMarkerModel)}) {
            NodePtr marker;
            if (game)
                marker = LoadColladaSceneWithLayers(game->GetSceneLoader(),
                                                    constants.Get(model).GetString().c_str(), kMarkerLayer)
                             .get();
            // A marker whose model does not load becomes an empty node, so that both lists keep
            // one entry per cell.
            if (!marker) marker = MakeEmptyNode();
            if (root) root->addChild(marker);
            list->push_back(marker);
        }
    }
    // All valid markers come first, then the invalid ones in the same cell order: with 4 cells,
    // cell 1 owns markers 1 and 5.
    markers_ = valid;
    markers_.insert(markers_.end(), invalid.begin(), invalid.end());
}

void EditModeController::DragTo(const lumora::core::vector3df& point) {
    lumora::scene::ISceneNode* node = ItemNode();
    if (!node) return;
    // The markers get the point itself, while the node is raised above it by the carry height for
    // as long as it is dragged.
    UpdateMarkers(point);
    const float lift = ConstantFloat(ConstantId::CarryLiftHeight);
    node->setPosition(lumora::core::vector3df(point.X, point.Y + lift, point.Z));
    UpdateTree(*node);
    PostCommand(uicommand::HideControlButtons{});
    controlButtonDelay_ = kControlButtonDelay;
}

void EditModeController::Drop(const lumora::core::vector3df&, const lumora::core::vector3df& point) {
    DragTo(point);
}

void EditModeController::Update(float seconds) {
    lumora::scene::ISceneNode* node = ItemNode();
    if (!node) return;
    ShowBatchCopy(false);
    AnimateRotation(seconds);
    // While the view scrolls at the edge the delay stands still. Otherwise the buttons return 0.3
    // seconds after the last drag: with frames of 0.2 seconds, on the second one.
    if (IsCameraEdgeScrolling()) {
        if (FollowEdgeScroll()) PostCommand(uicommand::HideControlButtons{});
    } else {
        if (controlButtonDelay_ > 0.0f) controlButtonDelay_ -= seconds;
        if (controlButtonDelay_ <= 0.0f) PostCommand(uicommand::ShowControlButtons{});
    }
    PlaceControlButtons();
    PlayCellChangeSound();
}

void EditModeController::AnimateRotation(float seconds) {
    lumora::scene::ISceneNode* node = ItemNode();
    float d = targetYaw_ - shownYaw_;
    // Turns run one way only, towards a growing angle: from 6.0 to 1.5 the difference of -4.5
    // becomes about 1.78.
    while (d < 0.0f)
        d += kTwoPi;
    if (std::fabs(d) <= kYawSettled) {
        shownYaw_ = targetYaw_;
        return;
    }
    // Covers a share of the remaining angle, so the turn slows towards its end: 0.02 seconds do a
    // quarter of it. The cap at 1 keeps a frame longer than 0.08 seconds from overshooting.
    shownYaw_ = wrapYaw(shownYaw_ + d * std::min(1.0f, seconds / kTurnSeconds));
    node->setRotation(yawRotation(shownYaw_));
    UpdateTree(*node);
    UpdateMarkers(node->getAbsolutePosition());
}

void EditModeController::PlaceControlButtons() {
    lumora::scene::CSceneCollider* collider = Collider();
    if (!collider) return;
    // Needs a selected node, which Update has checked before it calls this.
    lumora::core::vector3df above = ItemNode()->getAbsolutePosition();
    above.Y += ConstantFloat(ConstantId::ControlButtonsHeight);
    const lumora::core::vector2di pixel = collider->projectToScreen(above, nullptr);
    MoveControlButtonsTo(pixel.X, pixel.Y);
}

void EditModeController::PlayCellChangeSound() {
    const lumora::core::vector3df origin = FootprintOrigin(ItemNode()->getAbsolutePosition(), ItemYaw());
    GameServices* game = GameServices::Get();
    // Compares cells, not positions, so moving within one cell stays silent. The origin is
    // remembered on each call, also where no sound plays.
    if (GetCell(origin) != GetCell(lastOrigin_) && game && game->GetGameStateKind() == kHomeIslandState)
        playSound(IsPlacementValid() ? "EVT_EDIT_GREEN" : "EVT_EDIT_RED");
    lastOrigin_ = origin;
}

void EditModeController::OnControlButton(int32_t index) {
    if (action_ == EA_BUY || action_ == EA_FROM_BAG) {
        switch (index) {
        case kCancel: {
            RemoveSelectedItem();
            PostCommand(uicommand::SetHudEditMode{false});
            playSound("EVT_EDIT_CANCEL");
            break;
        }
        case kNewRotate:
            Rotate();
            break;
        case kNewConfirm:
            ConfirmNewItem();
            break;
        default:
            break;
        }
        return;
    }
    switch (index) {
    case kMoveRotate:
        Rotate();
        break;
    case kStore:
        StoreInBag();
        break;
    case kSell:
        OfferSale();
        break;
    case kMoveConfirm:
        ConfirmMove();
        break;
    default:
        break;
    }
}

void EditModeController::Rotate() {
    if (selectedItem_) {
        // Only the target changes; AnimateRotation turns the node over the next frames, and
        // CommitPlacement sets the rest if the edit ends sooner.
        targetYaw_ += kQuarterTurn;
        while (targetYaw_ > kTwoPi)
            targetYaw_ -= kTwoPi;
    }
    playSound("EVT_EDIT_ROTATE");
}

void EditModeController::ConfirmNewItem() {
    // A balance that fell since the purchase must not get the item for free.
    if (!IsPlacementValid() || !CanPayForPlacement()) {
        playSound("EVT_EDIT_FAIL");
        return;
    }
    // Paying reads the selection and the action, which CommitPlacement clears at its end, so it
    // has to come first. The save waits until both are done.
    PayForPlacement();
    playSound("EVT_EDIT_SUCCESS");
    SnapToOrigin();
    CommitPlacement();
    PostCommand(uicommand::SetHudEditMode{false});
    if (GameServices* game = GameServices::Get()) game->SaveGame(false, false);
}

void EditModeController::ConfirmMove() {
    if (!IsPlacementValid()) {
        playSound("EVT_EDIT_FAIL");
        return;
    }
    SnapToOrigin();
    playSound("EVT_EDIT_SUCCESS");
    CommitPlacement();
    if (GameServices* game = GameServices::Get()) game->SaveGame(false, false);
}

bool EditModeController::CanPayForPlacement() const {
    // Items from the bag cost nothing here, and an item the shop does not list has no price.
    // Otherwise both balances must suffice: prices of 100 soft and 5 hard are refused with 150 and
    // 4.
    if (action_ != EA_BUY) return true;
    const ShopItem* shopItem = shopItemOf(*selectedItem_);
    if (!shopItem) return true;
    game::player::PlayerProfile* player = profile();
    if (!player) return false;
    return player->softAccount.GetBalance() >= shopItem->GetSoftPrice() &&
           player->hardAccount.GetBalance() >= shopItem->GetHardPrice();
}

void EditModeController::PayForPlacement() {
    const ShopItem* shopItem = shopItemOf(*selectedItem_);
    game::player::PlayerProfile* player = profile();
    const ItemTemplate& itemTemplate = *selectedItem_->GetTemplate();
    const int32_t code = categoryCode(itemTemplate.GetCategory());
    if (action_ == EA_FROM_BAG) {
        // The bag gives up its copy only now; an edit that is cancelled leaves it there.
        if (shopItem && player) player->GetInventory().Remove(shopItem->GetId(), 1);
        if (code) TrackingEvents::TrackItemAcquired(itemTemplate.GetNumericId(), code, false, 0, 0);
    } else if (action_ == EA_BUY && shopItem && player) {
        // Spend refuses 0, so a free price is not spent at all.
        if (shopItem->GetSoftPrice() > 0) player->softAccount.Spend(shopItem->GetSoftPrice());
        if (shopItem->GetHardPrice() > 0) player->hardAccount.Spend(shopItem->GetHardPrice());
        if (code)
            TrackPaidPrices(itemTemplate.GetNumericId(), code, TakePurchaseOrigin(), shopItem->GetSoftPrice(),
                            shopItem->GetHardPrice());
    }
    if (selectedItem_->GetGenerators().empty()) selectedItem_->CreateGenerator();
}

void EditModeController::SnapToOrigin() {
    lumora::scene::ISceneNode* node = ItemNode();
    node->setPosition(FootprintOrigin(node->getAbsolutePosition(), ItemYaw()));
    UpdateTree(*node);
}

void EditModeController::CommitPlacement() {
    const boost::intrusive_ptr<ItemInstance> item = selectedItem_;
    lumora::scene::ISceneNode* node = ItemNode();
    shownYaw_ = targetYaw_;
    // The animation may still be under way, or have stopped up to 0.01 radians short, so the exact
    // angle is set here.
    node->setRotation(yawRotation(targetYaw_));
    UpdateTree(*node);
    ItemEvent::Send(item.get(), ItemEvent::PLACED);
    if (action_ == EA_MOVE) {
        // The old cells are freed before the new ones are taken. When an item moves by one cell
        // the two areas can overlap, and the other order would leave the shared cells free.
        MarkFootprint(startPosition_, false);
        RequirementEvent(kItemMovedRequirement).Send();
    }
    MarkFootprint(node->getAbsolutePosition(), true);
    const int32_t category = item->GetTemplate()->GetCategory();
    if (category == IC_HABITAT) AdoptMonstersUnder(node->getAbsolutePosition());
    const std::string& templateId = item->GetTemplate()->GetName();
    // A bought item reports both its purchase and its placement, one from the bag only its
    // placement.
    if (action_ == EA_BUY) RequirementEvent::Send(kItemBoughtRequirement, templateId);
    if (action_ == EA_BUY || action_ == EA_FROM_BAG) {
        RequirementEvent::Send(kItemPlacedRequirement, templateId);
        RequirementEvent::Send(kPlacedFromStockRequirement, categoryCode(category));
    }
    if (action_ == EA_BUY) playSound("EVT_SPEND_CONFIRM");
    item->SetStaticPose(false);
    ClearSelection();
    if (IsStaticBatchingOn()) RequestBatchUpdate();
}

void EditModeController::EndEdit() {
    if (!selectedItem_) return;
    if (action_ == EA_BUY || action_ == EA_FROM_BAG) {
        // Nothing has to be refunded or put back: payment and removal from the bag happen only in
        // ConfirmNewItem.
        RemoveSelectedItem();
    } else if (action_ == EA_MOVE) {
        if (IsPlacementValid()) {
            SnapToOrigin();
            CommitPlacement();
        } else {
            SetTransform(*ItemNode(), startTransform_);
            // Takes back the cells that BeginEdit freed.
            MarkFootprint(startPosition_, true);
        }
    }
    // After a commit or a removal the selection is already empty, and this call finds no item to
    // release; for a reverted move it closes the edit.
    ClearSelection();
}

void EditModeController::StoreInBag() {
    if (!selectedItem_) return;
    const ShopItem* shopItem = shopItemOf(*selectedItem_);
    game::player::PlayerProfile* player = profile();
    // Without a shop item there is nothing to put in the bag: the item stays.
    if (!shopItem || !player) return;
    player->GetInventory().Add(shopItem->GetId(), 1);
    // Read now because RemoveSelectedItem drops the selection, while the event after it still
    // needs the category.
    const int32_t category = selectedItem_->GetTemplate()->GetCategory();
    TrackingEvents::TrackItemAcquired(selectedItem_->GetTemplate()->GetNumericId(), categoryCode(category),
                                      true, 0, 0);
    RemoveSelectedItem();
    RequirementEvent::Send(kStoredInBagRequirement, categoryCode(category));
    playSound("EVT_EDIT_BOX");
}

void EditModeController::OfferSale() {
    if (!selectedItem_) return;
    const ShopItem* shopItem = shopItemOf(*selectedItem_);
    if (!shopItem) return;
    const float factor = ConstantFloat(ConstantId::SellPriceFactor);
    const bool soft = shopItem->GetSoftPrice() != 0;
    // Cut down to a whole amount: a price of 25 with a factor of 0.5 offers 12. The soft price
    // counts when there is one, else the hard price.
    const int32_t refund = int32_t((soft ? shopItem->GetSoftPrice() : shopItem->GetHardPrice()) * factor);
    GameServices* game = GameServices::Get();
    const LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    // Only asks; the item and the balances stay as they are until SellSelectedItem.
    PostCommand(uicommand::ShowShopConfirm{texts ? texts->GetString(kSellTextId) : std::string(), refund,
                                           soft ? kSoftCurrency : kHardCurrency, shopItem->GetId(),
                                           "SELL_ITEM"});
}

void EditModeController::SellSelectedItem() {
    if (!selectedItem_) return;
    const ShopItem* shopItem = shopItemOf(*selectedItem_);
    if (!shopItem) return;
    const float factor = ConstantFloat(ConstantId::SellPriceFactor);
    const int32_t softRefund = int32_t(shopItem->GetSoftPrice() * factor);
    const int32_t hardRefund = int32_t(shopItem->GetHardPrice() * factor);
    if (game::player::PlayerProfile* player = profile()) {
        player->softAccount.Add(softRefund, false);
        player->hardAccount.Add(hardRefund, false);
    }
    const int32_t category = selectedItem_->GetTemplate()->GetCategory();
    TrackingEvents::TrackSale(selectedItem_->GetTemplate()->GetNumericId(), categoryCode(category),
                              softRefund, hardRefund);
    RemoveSelectedItem();
    RequirementEvent::Send(kItemSoldRequirement, categoryCode(category));
    playSound("EVT_EDIT_COIN");
}

void EditModeController::RemoveSelectedItem() {
    // Keeps the item alive while the manager and the selection let go of it; its node is still
    // read in between.
    const boost::intrusive_ptr<ItemInstance> item = selectedItem_;
    if (!item) return;
    // No cells are freed here: BeginEdit released those of a moved item, and a new one takes cells
    // only in CommitPlacement.
    EvictMonsters();
    if (GameServices* game = GameServices::Get())
        if (const auto items = game->GetManagers().GetItemManager()) items->RemoveInstance(item->GetName());
    if (item->GetSceneNode()) item->GetSceneNode()->remove();
    ClearSelection();
    if (IsStaticBatchingOn()) RequestBatchUpdate();
}

// The static batch keeps a copy of the item where its last rebuild found it: hidden while the item is
// carried (every frame, since a rebuild brings it back), shown again when the edit ends. A commit or a
// removal rebuilds the batch before the next picture anyway.
void EditModeController::ShowBatchCopy(bool shown) const {
    GameServices* game = GameServices::Get();
    auto* batched = game ? dynamic_cast<GameSceneManager*>(game->GetSceneManager()) : nullptr;
    if (batched && ItemNode()) batched->SetBatchedNodeVisible(ItemNode(), shown);
}

void EditModeController::ClearSelection() {
    // Must come before DropSelection, since the copy is found through the selected item's node.
    ShowBatchCopy(true);
    DropSelection();
}

void EditModeController::DropSelection() {
    if (selectedItem_) selectedItem_->ReleaseFromEdit();
    selectedItem_.reset();
    // Each marker leaves the scene before the list forgets it; clearing the list alone would leave
    // them under the scene root.
    for (const NodePtr& marker : markers_)
        marker->remove();
    markers_.clear();
    PostCommand(uicommand::HideControlButtons{});
    action_ = EA_NONE;
}

void EditModeController::SettleItem(const boost::intrusive_ptr<ItemInstance>& item) {
    EndEdit();
    if (!item || !item->GetTemplate() || !item->GetSceneNode()) return;
    selectedItem_ = item;
    item->HoldForEdit(startTransform_, false);
    item->SetStaticPose(true);
    shownYaw_ = targetYaw_ = item->GetYaw();
    // With EA_NONE, CommitPlacement frees no start cells and sends no requirement for a move, a
    // purchase or a placement from stock.
    action_ = EA_NONE;
    footprint_ = item->GetTemplate()->GetLayout();
    if (!IsPlacementValid()) return;
    SnapToOrigin();
    CommitPlacement();
}
