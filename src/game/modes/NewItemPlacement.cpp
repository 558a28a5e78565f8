/*
 * Turns a bought or bagged template id into something standing on the home island. PlaceNewItem
 * looks for the id among the monster templates first: a hit goes to PlaceNewMonster, which
 * finishes the whole job at once, while an item is only created here and then handed to the edit
 * controller. For a monster the order is check, spawn, charge, so each refusal comes before any
 * money or bag entry is touched. Nothing is remembered between calls: the free nest is searched in
 * the grid's cell flags each time.
 */
#include "game/modes/NewItemPlacement.h"

#include "core/audio/AudioEvent.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/log/Check.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "engine/camera/CameraManager.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/scene/GameSceneManager.h"
#include "engine/scene/SceneNodes.h"
#include "engine/ui/UsageTimers.h"
#include "game/behaviors/EggBehaviour.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/ModeId.h"
#include "game/data/MonsterManager.h"
#include "game/data/ScenePicking.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/items/WorldItems.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/PurchaseTracking.h"
#include "game/economy/Shop.h"
#include "game/modes/EditControls.h"
#include "game/modes/EditModeController.h"
#include "game/modes/GameMode.h"
#include "game/monsters/IslandMonsters.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterProps.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/uilink/UiCommands.h"
#include "lumora/scene/SceneManager.h"
#include "twf/app/App.h"
#include "twf/log/Log.h"

#include <optional>

namespace {

// The tracking code of a monster's purchase or acquisition.
constexpr int32_t kMonsterCode = 24881;
constexpr int32_t kNoEvolutionSteps = 0;
constexpr float kNoTurn = 0.0f;
constexpr int32_t kNoCombatRole = 0;

// Being a nest is a terrain flag and being occupied is a state flag, so both sets have to be
// asked; a nest stays a nest while a monster sits on it.
bool isNestFree(const GridCell& cell) {
    return cell.HasTerrainFlag(GTF_NEST) && !cell.HasStateFlag(GSF_MONSTER_HERE);
}

// The first match in the grid's own cell order wins, not the nest nearest the camera: with (3, 9)
// and (5, 2) both free the answer is (3, 9), as x is compared before z.
std::optional<WorldGrid::Key> firstFreeNest(const WorldGrid& grid) {
    for (const auto& [key, cell] : grid.GetCells())
        if (isNestFree(cell)) return key;
    return std::nullopt;
}

// A bought monster's prices are both covered; a short balance opens the hard-currency shop.
bool canPay(const ShopItem* shopItem) {
    GameServices* game = GameServices::Get();
    game::player::PlayerProfile* player = game ? game->GetPlayerProfile() : nullptr;
    // A template the shop does not list has no price, so it passes even without a player profile;
    // pay returns early for the same null.
    if (!shopItem) return true;
    if (!player) return false;
    // An exact balance is enough: 500 soft against a price of 500 passes, 499 does not. Both
    // currencies must pass, and a price of 0 is met by a balance of 0.
    if (player->softAccount.GetBalance() >= shopItem->GetSoftPrice() &&
        player->hardAccount.GetBalance() >= shopItem->GetHardPrice())
        return true;
    // The same shop opens whichever of the two balances was short.
    OpenHardCashShop(0, std::string());
    return false;
}

// Expects canPay to have passed for a bought monster, as it does not compare the balances again. A
// payment value other than the two kinds changes nothing and tracks nothing.
void pay(const ShopItem* shopItem, int32_t payment, int32_t monsterNumber) {
    GameServices* game = GameServices::Get();
    game::player::PlayerProfile* player = game ? game->GetPlayerProfile() : nullptr;
    if (!shopItem || !player) return;
    if (payment == NMP_BOUGHT) {
        // Spend refuses 0: a free price is not spent.
        if (shopItem->GetHardPrice() > 0) player->hardAccount.Spend(shopItem->GetHardPrice());
        if (shopItem->GetSoftPrice() > 0) player->softAccount.Spend(shopItem->GetSoftPrice());
        // Both prices are reported as listed, including a 0 that was not spent above.
        TrackPaidPrices(monsterNumber, kMonsterCode, TakePurchaseOrigin(), shopItem->GetSoftPrice(),
                        shopItem->GetHardPrice());
    } else if (payment == NMP_FROM_BAG) {
        // One piece leaves the inventory under the shop item's id, and the acquisition is tracked
        // with zero prices because no currency moved.
        player->GetInventory().Remove(shopItem->GetId(), 1);
        TrackingEvents::TrackItemAcquired(monsterNumber, kMonsterCode, false, 0, 0);
    }
}

// The spawned monster is announced as added, which marks its nest taken.
boost::intrusive_ptr<MonsterInstance> spawnEgg(const std::string& templateId,
                                               const lumora::core::vector3df& position, MonsterProps& props) {
    // SpawnMonster returns the new instance's id through its first argument, and the instance is
    // then looked up by it. A failed lookup gives null, which makes the caller stop before it
    // charges anything.
    std::string id;
    SpawnMonster(id, templateId, kNoEvolutionSteps, position.X, position.Y, position.Z, kNoTurn,
                 kNoCombatRole);
    boost::intrusive_ptr<MonsterInstance> monster = FindMonster(id);
    if (!monster) return nullptr;
    monster->LoadModel();
    // The node is asked for after LoadModel. If there is none, only the positioning is skipped:
    // the monster still gets its egg behaviour and its prop.
    if (const auto& node = monster->GetSceneNode()) {
        node->setPosition(position);
        UpdateTree(*node);
    }
    monster->AddBehaviour(GAME_NEW EggBehaviour(ConstantFloat(ConstantId::EggIncubationSeconds)));
    props.CreateProp(monster.get());
    return monster;
}

// A bought monster ends the time counted in the shop; bought from the close-up, that time counts on.
void switchUsageTimers(const GameMode& mode) {
    GameServices* game = GameServices::Get();
    if (!game) return;
    game->GetUsageTimers().Stop(kShopTimer);
    if (mode.GetActiveInteractionModeId() == kZoomMode) game->GetUsageTimers().Start(kCloseUpTimer);
}

} // namespace

// Uses the same search as PlaceNewMonster, so the two agree on what counts as free as long as the
// grid does not change in between.
bool HasNoFreeNest(const WorldGrid& grid) {
    return !firstFreeNest(grid);
}

// The checks run from cheap lookups to the balance check, which comes last because it can open a
// shop: a missing template or a full set of nests is refused without that side effect.
bool PlaceNewMonster(GameMode& mode, const std::string& templateId, int32_t payment) {
    GameServices* game = GameServices::Get();
    if (!game) return false;
    const auto monsters = game->GetManagers().GetMonsterManager();
    if (!monsters) return false;
    const auto found = monsters->templates.find(templateId);
    if (found == monsters->templates.end()) return false;
    // The manager's map holds a base type; a template that is not a MonsterTemplate gives null
    // here and is refused together with a missing nest.
    const auto kind = std::dynamic_pointer_cast<MonsterTemplate>(found->second);
    const std::optional<WorldGrid::Key> nest = firstFreeNest(mode.GetWorldGrid());
    if (!kind || !nest) return false;
    const ShopItem* shopItem = game->GetShop() ? game->GetShop()->FindItem(templateId) : nullptr;
    // Both balances are checked before the egg exists, so a fallen balance gets no free monster.
    if (payment == NMP_BOUGHT && !canPay(shopItem)) return false;

    // A grid key is used directly as the ground position, at height 0: key (12, 7) becomes (12, 0,
    // 7).
    const lumora::core::vector3df position(float(nest->first), 0.0f, float(nest->second));
    if (!spawnEgg(templateId, position, game->GetMonsterProps())) return false;
    core::audio::AudioEvent("EVT_EGG_ONMAP").PostAt(position.X, position.Y, position.Z);
    core::audio::AudioEvent("EVT_SPEND_CONFIRM").Post();
    // Charging waits until the egg exists, since a failed spawn has already returned above with
    // nothing spent.
    pay(shopItem, payment, kind->GetNumericId());
    if (payment == NMP_BOUGHT) switchUsageTimers(mode);

    // The zoom camera is aimed at a separate empty node on the nest rather than at the egg's own
    // node. It is positioned and its tree updated before the camera gets it, so the camera does
    // not start from the origin.
    const boost::intrusive_ptr<lumora::scene::ISceneNode> focus = MakeEmptyNode();
    if (lumora::scene::ISceneNode* root = SceneRoot()) root->addChild(focus);
    focus->setPosition(position);
    UpdateTree(*focus);
    if (CameraManager* cameras = mode.GetCameraManager().get()) {
        cameras->SetZoomCameraTarget(focus);
        cameras->FollowZoomCamera();
    }
    RequirementEvent(kEggPlacedRequirement).Send();
    RequirementEvent::Send(kEvolvedRequirement, templateId);
    return true;
}

// The result of a monster placement is dropped, so the caller is not told when there was no nest
// or too little money.
void PlaceNewItem(GameMode& mode, EditModeController& editor, const std::string& templateId, int32_t action) {
    GameServices* game = GameServices::Get();
    if (!game) return;
    const auto monsters = game->GetManagers().GetMonsterManager();
    if (monsters && monsters->templates.count(templateId)) {
        PlaceNewMonster(mode, templateId, action);
        return;
    }
    const auto items = game->GetManagers().GetItemManager();
    const std::shared_ptr<ItemTemplate> itemTemplate = items ? items->GetTemplate(templateId) : nullptr;
    GAME_CHECK(itemTemplate);
    int32_t width = 0;
    int32_t height = 0;
    if (twf::App* app = twf::App::getInstance()) app->getWindowSize(&width, &height, 0);
    lumora::core::vector3df cell(0, 0, 0);
    lumora::scene::CSceneManager* scene = game->GetSceneManager();
    // Picks at the middle of the window, for example (960, 540) in one of 1920 by 1080. Without a
    // scene or its collider the cell stays at the origin, and the item starts from there.
    if (scene && scene->getSceneCollisionManager())
        ScreenToGroundCell(*scene->getSceneCollisionManager(), width / 2, height / 2, cell);
    lumora::core::matrix4 transform;
    transform.setTranslation(itemTemplate->GetLayout().SnapToGrid(cell, 0.0f));
    const ItemManager::ItemPtr item = items->CreateInstance(templateId, transform);
    // An item whose model does not load is taken out of the manager again and editing does not
    // begin, so no invisible instance is left on the island.
    if (!LoadItemModel(*item, game->GetSceneLoader(), dynamic_cast<GameSceneManager*>(scene))) {
        items->RemoveInstance(item->GetName());
        return;
    }
    item->GetSceneNode()->setPosition(transform.getTranslation());
    UpdateTree(*item->GetSceneNode());
    // Nothing is charged or taken from the bag here; the action only tells the edit controller
    // which of the two applies.
    editor.BeginEdit(item,
                     action == NMP_BOUGHT ? EditModeController::EA_BUY : EditModeController::EA_FROM_BAG);
    // FindFreeSpot takes no item, so BeginEdit must have named the one being placed first.
    editor.FindFreeSpot();
    PostCommand(uicommand::SetHudEditMode{true});
    if (IsStaticBatchingOn()) RequestBatchUpdate();
}
