/*
 * Takes the player from a requirement to a place that helps fulfil it: a menu, the shop, an object
 * on the island or the campaign map. Where an action needs a target it reads the requirement's
 * subject, then follows a shared route: OpenShopAtCategory for the shop, MarkAndFocus for monsters
 * and items, SelectOnCampaignMap for missions. Several actions search the island first and turn to
 * the shop when nothing matches. Those that change the mode or use the map start from Home() and
 * do nothing when it is null.
 */
#include "game/goals/LocateActions.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "game/data/GameplayState.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/ModeId.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/world/LandTileMap.h"
#include "game/economy/CampaignMissions.h"
#include "game/goals/GoalScreens.h"
#include "game/goals/IslandQueries.h"
#include "game/goals/RequirementParameters.h"
#include "game/goals/ShopAccess.h"
#include "game/goals/SubjectRequirements.h"
#include "game/monsters/MonsterInstance.h"
#include "lumora/scene/ISceneNode.h"

namespace {

constexpr int32_t kBagTab = 0;

// Null unless the home island is the current state, so an action that starts here has no effect in
// any other state.
HomeIslandControls* Home() {
    GameServices* game = GameServices::Get();
    if (!game || game->GetGameStateKind() != kHomeIslandState) return nullptr;
    GameplayState* state = game->GetGameplayState();
    return state ? state->GetHomeIslandControls() : nullptr;
}

// Asked only once Home() found the island, so with a Game.
CampaignMissions& Campaign() {
    return GameServices::Get()->GetCampaign();
}

// The camera moves only when the object has a scene node, since the position is read from the
// node.
void MarkAndFocus(GameObject3D& object) {
    const auto& node = object.GetSceneNodeRef();
    goalscreens::AddCareHighlight(node);
    if (node) goalscreens::FocusCareCamera(node->getAbsolutePosition());
}

// Null without a Game.
ShopAccess* GameShopAccess() {
    GameServices* game = GameServices::Get();
    return game ? &game->GetShopAccess() : nullptr;
}

// The shop routes here all end in this call, so each one also records that a locate action opened
// the shop. Without a Game only that record is skipped.
void OpenShopAtCategory(const std::string& category, int32_t index) {
    goalscreens::OpenShopMenu(category, index);
    if (ShopAccess* shop = GameShopAccess()) shop->SetOpenedFrom(ShopAccess::kOpenedByLocate);
}

// An id the shop doesn't know opens nothing. The entry's order counts from 1 and the start index
// from 0, so an item with order 5 opens the shop at index 4.
void OpenShopAtItem(const std::string& contentId) {
    ShopAccess* shop = GameShopAccess();
    ShopEntry item;
    if (!shop || !shop->FindItem(contentId, item)) return;
    shop->SetItemHighlight(item.id, true);
    OpenShopAtCategory(shop->FindCategoryOfItem(item.id), item.order - 1);
}

// With the wildcard subject the first monster on the island matches, whatever its template.
island::MonsterPtr FindMonster(const std::string& subject) {
    const bool any = requirements::IsAny(subject);
    return island::FirstMonster(
        [&](const MonsterInstance& monster) { return any || island::TemplateIdOf(monster) == subject; });
}

// A shop item selling a known monster template: its id, or empty.
std::string MonsterTemplateOf(const ShopEntry& item) {
    // Only the first content of a shop item decides. An element of 0 or more shows that the
    // manager knows the id as a monster template; TemplateElement gives -1 otherwise.
    if (item.contents.empty()) return {};
    const std::string& id = item.contents.front();
    return island::TemplateElement(id) >= 0 ? id : std::string();
}

bool IsMissionUnlocked(const std::string& mapNodeName) {
    const CampaignMissions& campaign = Campaign();
    const auto& missions = campaign.GetMissions();
    // The unlocked index itself is excluded: with an index of 3, missions 0, 1 and 2 are searched.
    // The size test comes first, so an index past the end of the list is harmless.
    for (int32_t i = 0; i < int32_t(missions.size()) && i < campaign.GetUnlockedIndex(); ++i)
        if (missions[size_t(i)] && missions[size_t(i)]->nodeId == mapNodeName) return true;
    return false;
}

std::string UnlockedMissionNode() {
    const CampaignMissions::MissionPtr mission = Campaign().GetUnlockedMission();
    return mission ? mission->nodeId : std::string();
}

void ShowCampaignMap(HomeIslandControls& home) {
    goalscreens::SetHudMapMode();
    home.ChangeMode(kCampaignMapMode);
}

// Selects the node (when there is one) and shows the map.
void SelectOnCampaignMap(HomeIslandControls& home, const std::string& node) {
    // An empty node leaves the selection as it was. Otherwise both the campaign data and the
    // island's controls are told, before the mode changes to the map.
    if (!node.empty()) {
        Campaign().SelectMission(node);
        home.SelectCampaignMission(node);
    }
    ShowCampaignMap(home);
}

// Goes through the encounters in their listed order and stops at the first one accepted; the
// result is empty when none is.
template <typename Accept> std::string FirstMapMissionNode(Accept accept) {
    for (const CampaignMissions::MissionPtr& mission : Campaign().GetEncounters())
        if (mission && accept(*mission)) return mission->nodeId;
    return {};
}

} // namespace

void HelpPageLocateAction::Run(RequirementBase&) {
    goalscreens::OpenOptionsMenu(helpArg1, helpArg2);
}

void BottomBarLocateAction::Run(RequirementBase&) {
    goalscreens::OpenBottomBarMenu();
    goalscreens::HighlightBottomBarButton(button_, true);
}

StoryButtonLocateAction::StoryButtonLocateAction() : BottomBarLocateAction(goalscreens::kStoryButton) {}
ShopButtonLocateAction::ShopButtonLocateAction() : BottomBarLocateAction(goalscreens::kShopButton) {}
EditButtonLocateAction::EditButtonLocateAction() : BottomBarLocateAction(goalscreens::kEditButton) {}
FriendsButtonLocateAction::FriendsButtonLocateAction() : BottomBarLocateAction(goalscreens::kFriendsButton) {}

void MenuButtonLocateAction::Run(RequirementBase&) {
    goalscreens::HighlightMenuButton(true);
}

void BagLocateAction::Run(RequirementBase&) {
    goalscreens::OpenBagMenu(kBagTab);
}

void NeighboursLocateAction::Run(RequirementBase&) {
    if (Home()) goalscreens::LoginForNeighboursMenu();
}

void LotteryLocateAction::Run(RequirementBase&) {
    if (HomeIslandControls* home = Home()) home->ChangeMode(kLotteryMode);
}

void MonsterShopLocateAction::Run(RequirementBase&) {
    OpenShopAtCategory(ConstantText(ConstantId::MonsterShopCategory), 0);
}

void DecorationShopLocateAction::Run(RequirementBase&) {
    OpenShopAtCategory(ConstantText(ConstantId::DecorationShopCategory), 0);
}

// A requirement of another type has no shop category to offer, so the coin maker category is used
// instead.
void BuildingCategoryShopLocateAction::Run(RequirementBase& requirement) {
    const auto* building = dynamic_cast<const BuildingCategoryRequirement*>(&requirement);
    OpenShopAtCategory(
        building ? building->GetShopCategory() : ConstantText(ConstantId::CoinMakerShopCategory), 0);
}

void ShopItemLocateAction::Run(RequirementBase& requirement) {
    OpenShopAtItem(requirement.GetSubject());
}

// Marks the items of the category before the shop opens, and opens it from the start of the
// listing.
void ShopCategoryInfoLocateAction::Run(RequirementBase& requirement) {
    const std::string category = requirement.GetSubject();
    if (ShopAccess* shop = GameShopAccess())
        for (const ShopEntry& item : shop->GetItemsOfSubcategories(category))
            shop->SetItemInfoHighlight(item.id, true);
    OpenShopAtCategory(category, 0);
}

// Prefers a shop monster of the element that the player doesn't own yet. When the listing has
// none, it shows the first monster of that element on the island, and does nothing if there isn't
// one.
void MonsterElementLocateAction::Run(RequirementBase& requirement) {
    ShopAccess* shop = GameShopAccess();
    if (!shop) return;
    const int32_t element = requirements::ReadInt(requirement.GetSubject());
    const std::string monsterCategory = ConstantText(ConstantId::MonsterShopCategory);
    const std::vector<ShopEntry> listed = shop->GetItemsOfSubcategories(monsterCategory);
    const auto ofElement = [&](const ShopEntry& item) {
        const std::string id = MonsterTemplateOf(item);
        return !id.empty() && island::TemplateElement(id) == element;
    };
    // Stops at the first listed item that has the element and whose template is not on the island.
    auto wanted = listed.begin();
    while (wanted != listed.end() &&
           !(ofElement(*wanted) && !island::HasMonsterOfTemplate(MonsterTemplateOf(*wanted))))
        ++wanted;
    if (wanted != listed.end()) {
        // Marks start at that item and cover each later one of the element, owned or not. If the
        // listing is owned match, new match, other element, owned match, the second and fourth are
        // marked.
        for (auto item = wanted; item != listed.end(); ++item)
            if (ofElement(*item)) shop->SetItemInfoHighlight(item->id, true);
        OpenShopAtCategory(monsterCategory, 0);
        return;
    }
    if (island::MonsterPtr monster = island::FirstMonster([&](const MonsterInstance& candidate) {
            return island::TemplateElement(island::TemplateIdOf(candidate)) == element;
        }))
        MarkAndFocus(*monster);
}

// A coin maker already on the island comes before the shop, and any template of that category will
// do.
void CoinMakerLocateAction::Run(RequirementBase&) {
    if (island::ItemPtr item = island::FirstItem(
            [](const ItemInstance& candidate) { return island::CategoryOf(candidate) == IC_COIN_MAKER; }))
        MarkAndFocus(*item);
    else
        OpenShopAtCategory(ConstantText(ConstantId::CoinMakerShopCategory), 0);
}

void CoinMakerByIdLocateAction::Run(RequirementBase& requirement) {
    const std::string subject = requirement.GetSubject();
    const bool any = requirements::IsAny(subject);
    if (island::ItemPtr item = island::FirstItem([&](const ItemInstance& candidate) {
            // The wildcard still demands the coin maker category, while a named template is
            // matched by its id alone.
            return any ? island::CategoryOf(candidate) == IC_COIN_MAKER
                       : island::TemplateIdOf(candidate) == subject;
        }))
        MarkAndFocus(*item);
    else
        OpenShopAtItem(subject);
}

// Unlike the coin maker search, the wildcard here accepts an item of any category.
void ItemByIdLocateAction::Run(RequirementBase& requirement) {
    const std::string subject = requirement.GetSubject();
    const bool any = requirements::IsAny(subject);
    if (island::ItemPtr item = island::FirstItem(
            [&](const ItemInstance& candidate) { return any || island::TemplateIdOf(candidate) == subject; }))
        MarkAndFocus(*item);
    else
        OpenShopAtItem(subject);
}

void LandExpansionLocateAction::Run(RequirementBase&) {
    HomeIslandControls* home = Home();
    if (!home) return;
    for (const LandTile& tile : home->GetLandTiles().GetTiles()) {
        // Only a locked tile with a sign can be shown, because the sign is the node that gets the
        // marker. The return below ends the search after the first such tile, so a single sign is
        // marked.
        if (!tile.locked || !tile.sign) continue;
        goalscreens::AddCareHighlight(tile.sign);
        goalscreens::FocusCareCamera(tile.sign->getAbsolutePosition());
        return;
    }
}

void MonsterLocateAction::Run(RequirementBase& requirement) {
    if (island::MonsterPtr monster = FindMonster(requirement.GetSubject()))
        MarkAndFocus(*monster);
    else
        locate::OpenMonsterShopAtItem(requirement.GetSubject());
}

// The shop fallback works without the home island, but the zoom needs its controls, so a monster
// found elsewhere changes nothing.
void MonsterCloseUpLocateAction::Run(RequirementBase& requirement) {
    island::MonsterPtr monster = FindMonster(requirement.GetSubject());
    if (!monster) {
        locate::OpenMonsterShopAtItem(requirement.GetSubject());
        return;
    }
    if (HomeIslandControls* home = Home()) home->ZoomOnMonster(monster);
}

void MissionLocateAction::Run(RequirementBase& requirement) {
    HomeIslandControls* home = Home();
    if (!home) return;
    const std::string subject = requirement.GetSubject();
    std::string node =
        FirstMapMissionNode([&](const MissionRecord& mission) { return mission.id == subject; });
    // A mission that isn't on the map or is still locked can't be played yet, so the player is
    // sent to the currently unlocked mission.
    if (node.empty() || !IsMissionUnlocked(node)) node = UnlockedMissionNode();
    SelectOnCampaignMap(*home, node);
}

void EncounterLocateAction::Run(RequirementBase& requirement) {
    HomeIslandControls* home = Home();
    if (!home) return;
    const std::string subject = requirement.GetSubject();
    // The unlock test is part of the search, so a locked mission with this encounter is passed
    // over and a later unlocked one can still be found. MissionLocateAction tests the lock only
    // after its search.
    std::string node = FirstMapMissionNode([&](const MissionRecord& mission) {
        return mission.encounterId == subject && IsMissionUnlocked(mission.nodeId);
    });
    if (node.empty()) node = UnlockedMissionNode();
    SelectOnCampaignMap(*home, node);
}

void LatestMissionLocateAction::Run(RequirementBase&) {
    if (HomeIslandControls* home = Home()) SelectOnCampaignMap(*home, UnlockedMissionNode());
}

// Sets a marker on the subject's node and leaves the selected mission alone, so a locked place can
// be shown too.
void MapLocationLocateAction::Run(RequirementBase& requirement) {
    HomeIslandControls* home = Home();
    if (!home) return;
    home->SetCampaignMarkerNode(requirement.GetSubject());
    ShowCampaignMap(*home);
}

namespace locate {

// The listing leaves out owned monsters, so the item's order alone would start too far along. With
// order 6 and owned monsters at orders 2 and 4, hidden is 2 and the start index is 6 - 1 - 2 = 3.
void OpenMonsterShopAtItem(const std::string& contentId) {
    ShopAccess* shop = GameShopAccess();
    ShopEntry item;
    if (!shop || !shop->FindItem(contentId, item)) return;
    const int32_t position = item.order;
    int32_t hidden = 0;
    for (const ShopEntry& listed : shop->GetItemsOfSubcategory(kMonsterSubcategory)) {
        const std::string id = MonsterTemplateOf(listed);
        // The strict comparison keeps the wanted item itself out of the count, even when its
        // monster is owned. Items that don't sell a known monster aren't counted.
        if (!id.empty() && island::HasMonsterOfTemplate(id) && listed.order < position) ++hidden;
    }
    shop->SetItemHighlight(item.id, true);
    OpenShopAtCategory(ConstantText(ConstantId::MonsterShopCategory), position - 1 - hidden);
}

} // namespace locate
