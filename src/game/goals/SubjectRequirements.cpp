/*
 * Goal requirements that follow a subject, in two styles. Some build progress from the events
 * passed to OnMatch, by adding, keeping a maximum or completing at once. Others recount the
 * island's items in Refresh or Recount and overwrite their progress, so repeated calls don't count
 * an item twice. Counting classes end each update with CompleteWhenReached, which compares nothing
 * here but relies on the progress set just before it.
 */
#include "game/goals/SubjectRequirements.h"

#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/services/GameServices.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/economy/CampaignMissions.h"
#include "game/goals/IslandQueries.h"
#include "game/goals/RequirementParameters.h"
#include "lumora/scene/ISceneNode.h"

#include <algorithm>

namespace {

constexpr int32_t kHabitat = 1;
constexpr int32_t kCoinMaker = 2;
constexpr int32_t kDecoration = 4;
constexpr const char* kEatNeed = "eat";

bool IsPlaced(const ItemInstance& item, int32_t category) {
    return island::CategoryOf(item) == category;
}

bool IsBuilding(const ItemInstance& item) {
    const int32_t category = island::CategoryOf(item);
    return category == kHabitat || category == kDecoration || category == kCoinMaker;
}

// Counts the slot nodes, found under either of two configured names, that have at least one child.
// An item without a scene node has none occupied. Four slots of which two have children give 2.
int32_t OccupiedSlots(const ItemInstance& item) {
    const auto& node = const_cast<ItemInstance&>(item).GetSceneNodeRef();
    if (!node) return 0;
    lumora::scene::ISceneNode::NodeList slots;
    for (const ConstantId name : {ConstantId::HabitatSlotNodeA, ConstantId::HabitatSlotNodeB})
        node->getSceneNodesFromName(ConstantsTable::GetInstance().Get(name).GetString().c_str(), slots);
    return int32_t(std::count_if(slots.begin(), slots.end(),
                                 [](const auto& slot) { return slot && !slot->getChildren().empty(); }));
}

} // namespace

void SubjectCountRequirement::SetParameters(const std::string& p1, const std::string& p2,
                                            const std::string&) {
    subject_ = p1;
    // The base reads its target from its first parameter, so p2 is moved to the front.
    CountRequirement::SetParameters(p2, {}, {});
    any_ = requirements::IsAny(p1);
}

bool SubjectCountRequirement::Matches(const RequirementEvent& event) const {
    return any_ || event.param1.text == subject_;
}

bool SubjectCountRequirement::OnMatch(const RequirementEvent& event) {
    if (Matches(event)) AddProgress(1);
    CompleteWhenReached();
    return false;
}

void SubjectRequirement::SetParameters(const std::string& p1, const std::string&, const std::string&) {
    subject_ = p1;
    any_ = requirements::IsAny(p1);
}

bool SubjectRequirement::OnMatch(const RequirementEvent& event) {
    if (any_ || event.param1.text == subject_) Complete();
    return false;
}

bool CoinMakerCollectRequirement::OnMatch(const RequirementEvent& event) {
    // Adds the event's amount, not 1: collecting 50 and then 70 gives 120.
    if (Matches(event)) AddProgress(event.param2.number);
    CompleteWhenReached();
    return false;
}

bool NeedXpRequirement::OnMatch(const RequirementEvent& event) {
    // Gains are not summed: 30, 50 and 20 leave the progress at 50, so a target of 60 is still
    // open.
    if (Matches(event) && event.param2.number > GetProgress()) SetProgress(event.param2.number);
    CompleteWhenReached();
    return false;
}

bool LocationWinRequirement::OnMatch(const RequirementEvent& event) {
    const std::string subject = GetSubject();
    // A prefix test on the second parameter, not Matches on the first. Subject "cave_1" accepts
    // "cave_1" and also "cave_12"; a text shorter than the subject fails.
    if (event.param2.text.compare(0, subject.size(), subject) == 0) AddProgress(1);
    CompleteWhenReached();
    return false;
}

void OwnBuildingRequirement::Refresh() {
    const std::string subject = GetSubject();
    const bool any = IsAnySubject();
    // Replaces whatever events have added with the number of items now on the island.
    SetProgress(island::CountItems(
        [&](const ItemInstance& item) { return any || island::TemplateIdOf(item) == subject; }));
    CompleteWhenReached();
}

void BuildingCategoryRequirement::SetParameters(const std::string& p1, const std::string& p2,
                                                const std::string& p3) {
    SubjectCountRequirement::SetParameters(p1, p2, p3);
    // With "ANY" the category stays 0, and the other methods must test IsAnySubject before relying
    // on it.
    if (!IsAnySubject()) category_ = ParseBuildingCategory(p1);
}

bool BuildingCategoryRequirement::OnMatch(const RequirementEvent& event) {
    if (IsAnySubject() || event.param1.number == category_) Recount();
    return false;
}

void BuildingCategoryRequirement::Refresh() {
    Recount();
}

void BuildingCategoryRequirement::Recount() {
    if (IsAnySubject()) {
        // "ANY" takes in habitats, coin makers and decorations; items of another category are left
        // out. Two habitats, one coin maker and three decorations give 6.
        SetProgress(island::CountItems(IsBuilding));
    } else {
        // Anything but a decoration or habitat is counted as a coin maker, the same fallback
        // GetShopCategory uses.
        const int32_t listed = category_ == kDecoration || category_ == kHabitat ? category_ : kCoinMaker;
        SetProgress(island::CountItems([&](const ItemInstance& item) { return IsPlaced(item, listed); }));
    }
    CompleteWhenReached();
}

std::string BuildingCategoryRequirement::GetShopCategory() const {
    const ConstantId entry = category_ == kHabitat      ? ConstantId::HabitatShopCategory
                             : category_ == kDecoration ? ConstantId::DecorationShopCategory
                                                        : ConstantId::CoinMakerShopCategory;
    return ConstantsTable::GetInstance().Get(entry).GetString();
}

bool DecorationTypeRequirement::OnMatch(const RequirementEvent&) {
    Recount();
    return false;
}

void DecorationTypeRequirement::Refresh() {
    Recount();
}

void DecorationTypeRequirement::Recount() {
    const std::string subject = GetSubject();
    const bool any = IsAnySubject();
    SetProgress(island::CountItems([&](const ItemInstance& item) {
        if (!IsPlaced(item, kDecoration)) return false;
        if (any) return true;
        const auto& bonuses = item.GetTemplate()->GetDecorationBonuses();
        // A decoration counts once, however many of its bonuses carry the name.
        return std::any_of(bonuses.begin(), bonuses.end(),
                           [&](const DecorationBonus& bonus) { return bonus.name == subject; });
    }));
    CompleteWhenReached();
}

bool MonstersOnHabitatRequirement::OnMatch(const RequirementEvent&) {
    Recount();
    return false;
}

void MonstersOnHabitatRequirement::Refresh() {
    Recount();
}

void MonstersOnHabitatRequirement::Recount() {
    const std::string subject = GetSubject();
    const bool any = IsAnySubject();
    // Starts from zero so that the maximum reflects the present occupants and not an earlier,
    // fuller state.
    SetProgress(0);
    // CountItems serves as a plain loop here: the predicate returns false and the count is
    // dropped, while the maximum is kept in the progress. Habitats with 1, 3 and 2 occupied slots
    // give 3, not 6.
    island::CountItems([&](const ItemInstance& item) {
        if (any || island::TemplateIdOf(item) == subject)
            SetProgress(std::max(GetProgress(), OccupiedSlots(item)));
        return false;
    });
    CompleteWhenReached();
}

// Completes from the campaign's record, so a mission passed before the goal began needs no new
// event.
void MissionWinRequirement::Refresh() {
    GameServices* game = GameServices::Get();
    if (game && game->GetCampaign().IsMissionCompleted(GetSubject())) Complete();
}

bool FeedNearDecorationRequirement::OnMatch(const RequirementEvent& event) {
    if (event.param2.text != kEatNeed) return false;
    const std::string subject = GetSubject();
    const bool any = IsAnySubject();
    // No distance is measured: one fitting decoration anywhere on the island is enough.
    if (island::FirstItem([&](const ItemInstance& item) {
            return IsPlaced(item, kDecoration) && (any || island::TemplateIdOf(item) == subject);
        }))
        Complete();
    return false;
}
