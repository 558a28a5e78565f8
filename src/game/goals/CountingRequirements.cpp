/*
 * Turns game events and the present game state into progress towards a target. Some requirements
 * add up what events report, others set their progress to a total taken from the event, the island
 * or the profile. Refresh lets the state-based ones catch up with what the player already has,
 * without waiting for an event. Each OnMatch here returns false and leaves completion to
 * CompleteWhenReached.
 */
#include "game/goals/CountingRequirements.h"

#include "core/events/RequirementEvent.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "game/data/GameplayState.h"
#include "game/data/world/LandTileMap.h"
#include "game/economy/CampaignMissions.h"
#include "game/economy/PlayerProfile.h"
#include "game/goals/IslandQueries.h"
#include "game/goals/RequirementParameters.h"
#include "game/monsters/MonsterInstance.h"

namespace {

// Compared with the results of island::CategoryOf, so the values must agree with its numbering.
constexpr int32_t kHabitat = 1;
constexpr int32_t kCoinMaker = 2;
constexpr int32_t kDecoration = 4;
constexpr const char* kStoryMission = "STORY";

} // namespace

bool BuildingCollectionRequirement::OnMatch(const RequirementEvent&) {
    Recount();
    return false;
}

void BuildingCollectionRequirement::Refresh() {
    Recount();
}

void BuildingCollectionRequirement::Recount() {
    // The island is counted afresh and the progress replaced, so a repeated event cannot count a
    // building twice.
    SetProgress(island::CountItems([](const ItemInstance& item) {
        const int32_t category = island::CategoryOf(item);
        return category == kHabitat || category == kDecoration || category == kCoinMaker;
    }));
    CompleteWhenReached();
}

bool CurrencyAmountRequirement::OnMatch(const RequirementEvent& event) {
    // An amount in another currency leaves the progress as it was.
    if (event.param1.number == currency_) AddProgress(event.param2.number);
    CompleteWhenReached();
    return false;
}

SoftCurrencyEarnedRequirement::SoftCurrencyEarnedRequirement(int32_t kind)
    : CurrencyAmountRequirement(kind, int32_t(AccountKind::SoftCurrency)) {}

// Same currency as for earning; only the kind passed in tells the two requirements apart.
SoftCurrencySpentRequirement::SoftCurrencySpentRequirement(int32_t kind)
    : CurrencyAmountRequirement(kind, int32_t(AccountKind::SoftCurrency)) {}

FriendCurrencyEarnedRequirement::FriendCurrencyEarnedRequirement(int32_t kind)
    : CurrencyAmountRequirement(kind, int32_t(AccountKind::FriendCurrency)) {}

bool SoftCurrencyBalanceRequirement::OnMatch(const RequirementEvent& event) {
    if (event.param1.number != int32_t(AccountKind::SoftCurrency)) return false;
    // The event's second parameter is taken as the whole balance, so it replaces the progress
    // instead of adding to it.
    SetProgress(event.param2.number);
    CompleteWhenReached();
    return false;
}

void SoftCurrencyBalanceRequirement::Refresh() {
    CountRequirement::Refresh();
    if (game::player::PlayerProfile* profile = game::player::CurrentProfile())
        if (profile->softAccount.GetBalance() >= GetTarget()) Complete();
}

bool StoryMissionRequirement::OnMatch(const RequirementEvent& event) {
    // The text may hold "STORY" at any position, but in capitals.
    if (event.param1.text.find(kStoryMission) != std::string::npos) AddProgress(1);
    CompleteWhenReached();
    return false;
}

void StoryMissionRequirement::Refresh() {
    CountRequirement::Refresh();
    GameServices* game = GameServices::Get();
    // Completes when too few missions remain to reach the target. With target 5 and progress 2,
    // three are still needed: 2 remaining complete it, 3 leave it open.
    if (game && game->GetCampaign().GetRemainingCount() < GetTarget() - GetProgress()) Complete();
}

void MonsterNumberRequirement::Refresh() {
    CountRequirement::Refresh();
    // The predicate accepts every monster, so the progress is the full number that CountMonsters
    // visits.
    SetProgress(island::CountMonsters([](const MonsterInstance&) { return true; }));
    CompleteWhenReached();
}

bool PlayerLevelRequirement::OnMatch(const RequirementEvent& event) {
    SetProgress(event.param1.number);
    CompleteWhenReached();
    return false;
}

void PlayerLevelRequirement::Refresh() {
    CountRequirement::Refresh();
    if (game::player::PlayerProfile* profile = game::player::CurrentProfile()) {
        // The level is taken from the profile because a level gained earlier sends no new event.
        // Without a profile this step is left out.
        SetProgress(int32_t(profile->GetLevel()));
        CompleteWhenReached();
    }
}

bool SuccessiveVictoriesRequirement::OnMatch(const RequirementEvent& event) {
    // A nonzero second parameter counts as a win: win, win, loss, win leaves the progress at 1.
    if (event.param2.number != 0)
        AddProgress(1);
    else
        SetProgress(0);
    CompleteWhenReached();
    return false;
}

bool LandExpansionRequirement::OnMatch(const RequirementEvent& event) {
    SetProgress(event.param1.number);
    CompleteWhenReached();
    return false;
}

void LandExpansionRequirement::Refresh() {
    CountRequirement::Refresh();
    GameServices* game = GameServices::Get();
    GameplayState* mode = game ? game->GetGameplayState() : nullptr;
    // The land tiles are read only in the home island state; elsewhere the count is not updated.
    if (!mode || mode->GetKind() != kHomeIslandState) return;
    // The starting tiles are included in the purchased count and are taken off: 6 tiles with 4
    // starting ones give 2.
    SetProgress(mode->GetLandTiles().CountPurchasedTiles() - LandTileMap::kStartingTileCount);
    CompleteWhenReached();
}

void EvolvedMonstersRequirement::SetParameters(const std::string& p1, const std::string& p2,
                                               const std::string& p3) {
    CountRequirement::SetParameters(p1, p2, p3);
    // The second parameter is the stage; all three also go to the base class.
    stage_ = requirements::ReadInt(p2);
}

bool EvolvedMonstersRequirement::OnMatch(const RequirementEvent&) {
    Recount();
    return false;
}

void EvolvedMonstersRequirement::Refresh() {
    Recount();
}

void EvolvedMonstersRequirement::Recount() {
    SetProgress(island::CountMonsters(
        [&](const MonsterInstance& monster) { return int32_t(monster.GetEvolutionLevel()) + 1 >= stage_; }));
    CompleteWhenReached();
}

void ElementCountRequirement::SetParameters(const std::string& p1, const std::string& p2,
                                            const std::string&) {
    // The first parameter is kept as text for GetSubject and as a number for matching events.
    subject_ = p1;
    element_ = requirements::ReadInt(p1);
    // The count comes second here, but the base class is given it as its first parameter.
    CountRequirement::SetParameters(p2, {}, {});
}

bool ElementCountRequirement::OnMatch(const RequirementEvent& event) {
    if (event.param1.number == element_) AddProgress(1);
    CompleteWhenReached();
    return false;
}

void MonsterNeedRequirement::SetParameters(const std::string& p1, const std::string& p2,
                                           const std::string& p3) {
    monster_ = p1;
    need_ = p2;
    // The wildcards are worked out once here, so OnMatch has only flags and texts to compare.
    anyMonster_ = requirements::IsAny(p1);
    anyNeed_ = requirements::IsAny(p2);
    // The count is the third parameter, after the monster and the need.
    CountRequirement::SetParameters(p3, {}, {});
}

bool MonsterNeedRequirement::OnMatch(const RequirementEvent& event) {
    // Both halves must hold: with "ANY" as the monster, the need named in the event must still
    // equal need_ unless that is "ANY" too.
    if ((anyMonster_ || event.param1.text == monster_) && (anyNeed_ || event.param2.text == need_))
        AddProgress(1);
    CompleteWhenReached();
    return false;
}
