/*
 * Builds configured requirement objects from a table that pairs each database name with a creator
 * function. A row passes its class, event kind, visit rule, locate action and extra kinds as
 * template arguments, so the compiler generates a plain function for each distinct combination and
 * the table stores just its address. Looking up a name and calling its function gives a new
 * object; setting the parameters, the owner and the queue is left to the caller. The table is
 * built at the first lookup and shared by all factories from then on.
 */
#include "game/goals/RequirementFactory.h"

#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementIds.h"
#include "game/goals/CountingRequirements.h"
#include "game/goals/LocateActions.h"
#include "game/goals/MatchRequirements.h"
#include "game/goals/SocialActionRequirement.h"
#include "game/goals/SubjectRequirements.h"

namespace {

using Registry = std::map<std::string, RequirementFactory::RequirementCreator>;

// Maker for classes that can be constructed from the event kind alone. Create asks no more of a
// maker than a static New(int32_t), so a class with further constructor arguments gets a maker of
// its own, as SocialAction shows.
template <typename Class> struct Make {
    static std::unique_ptr<RequirementBase> New(int32_t kind) { return std::make_unique<Class>(kind); }
};

// Fixes the constructor's second argument at compile time, because Create hands New nothing but
// the kind. The neighbour rows of the table use false, the stranger rows true.
template <bool NamesMonster> struct SocialAction {
    static std::unique_ptr<RequirementBase> New(int32_t kind) {
        return std::make_unique<SocialActionRequirement>(kind, NamesMonster);
    }
};

// The null result makes Create skip SetLocateAction, so HasLocateAction stays false and Locate
// returns before it would close the goal dialog.
struct NoAction {
    static std::unique_ptr<LocateAction> New() { return nullptr; }
};

// Makes a new action at each call, since a requirement owns its action through a unique_ptr; two
// requirements made from one name never share it.
template <typename ActionClass> struct Action {
    static std::unique_ptr<LocateAction> New() { return std::make_unique<ActionClass>(); }
};

// The help page's two numbers are read when the requirement is made: entries N and N + 1.
template <size_t FirstEntry> struct HelpPage {
    // FirstEntry is a place in the constants table, not a value: HelpPage<558> passes on the
    // integers held in entries 558 and 559. Since a page takes two neighbouring entries, the rows
    // use even first entries; one starting at 559 would share entries with the pages at 558 and
    // 560. The cast to ConstantId checks nothing, so renumbering the constants would silently make
    // the pages read other values.
    static std::unique_ptr<LocateAction> New() {
        const ConstantsTable& constants = ConstantsTable::GetInstance();
        return std::make_unique<HelpPageLocateAction>(constants.Get(ConstantId(FirstEntry)).GetInt(),
                                                      constants.Get(ConstantId(FirstEntry + 1)).GetInt());
    }
};

// The creator behind every row. ExtraKinds stands last because it is a pack of any length: the
// comma fold calls AddKind once for each kind, in order, and does nothing when the pack is empty.
// The main kind goes to the constructor and need not be repeated among the extras, as ListensTo
// checks both places.
template <typename Maker, int32_t Kind, bool OnVisits, typename ActionMaker, int32_t... ExtraKinds>
std::unique_ptr<RequirementBase> Create() {
    std::unique_ptr<RequirementBase> requirement = Maker::New(Kind);
    (requirement->AddKind(ExtraKinds), ...);
    // A requirement starts out home-only, so just the rows that count on visits have to change it;
    // onEvent then skips its island check.
    if (OnVisits) requirement->SetHomeOnly(false);
    if (std::unique_ptr<LocateAction> action = ActionMaker::New())
        requirement->SetLocateAction(std::move(action));
    return requirement;
}

template <typename Maker, int32_t Kind, bool OnVisits, typename ActionMaker, int32_t... ExtraKinds>
void Register(Registry& names, const char* name) {
    // Assigning through operator[] means that a name registered twice keeps the later creator
    // without any error, so a new row needs a name that is not yet in the table.
    names[name] = &Create<Maker, Kind, OnVisits, ActionMaker, ExtraKinds...>;
}

// A row reads: maker, main kind, whether it counts on visits, locate action, then any extra kinds.
// Row order has no effect, as the map sorts by name. The names mix spellings such as GoalStart_,
// Goalstart_, Gamestart_ and Goal_start_; lookup is exact, so evening them out here alone would
// make Create return null for data that uses the present spelling. No requirement is made and no
// constant read while the table is filled, because a row only takes a function's address.
Registry registered() {
    Registry names;
    Register<Make<CountRequirement>, kNoEventRequirement, false, NoAction>(names, "Temporary");
    // A plain RequirementBase completes on its first matching event, ignores its parameters and
    // has target 0, which leaves its progress text empty. The other rows that use it behave the
    // same way and differ in kind and locate action.
    Register<Make<RequirementBase>, kStoredInBagRequirement, false, Action<BagLocateAction>>(
        names, "GoalStart_Building_Inventory");
    // Shares its kind with GoalStart_Collect_X_CoinMaker. CountRequirement looks at nothing inside
    // the event, so here each one received adds 1, whichever coin maker it concerns.
    Register<Make<CountRequirement>, kCoinsCollectedRequirement, false, Action<CoinMakerLocateAction>>(
        names, "GoalStart_Collect_Coinmaker_Xtimes");
    Register<Make<OwnBuildingRequirement>, kItemBoughtRequirement, false, Action<ShopItemLocateAction>>(
        names, "GameStart_Own_BuildingID");
    Register<Make<LandExpansionRequirement>, kTilesBoughtRequirement, false,
             Action<LandExpansionLocateAction>>(names, "GameStart_TerrainExtension");
    // The trailing kinds bring stored and sold events to the class besides placed ones. ListensTo
    // treats main and extra kinds alike, so telling them apart is left to the class's own OnMatch.
    Register<Make<BuildingCollectionRequirement>, kItemPlacedRequirement, false,
             Action<ShopButtonLocateAction>, kStoredInBagRequirement, kItemSoldRequirement>(
        names, "GameStart_BuildingCollection");
    Register<Make<DecorationTypeRequirement>, kItemPlacedRequirement, false,
             Action<DecorationShopLocateAction>, kStoredInBagRequirement, kItemSoldRequirement>(
        names, "GameStart_DecoType_Building");
    // Unlike the two rows above, its main kind is kPlacedFromStockRequirement rather than
    // kItemPlacedRequirement; the stored and sold extras are the same.
    Register<Make<BuildingCategoryRequirement>, kPlacedFromStockRequirement, false,
             Action<BuildingCategoryShopLocateAction>, kStoredInBagRequirement, kItemSoldRequirement>(
        names, "GoalStart_Place_X_BuildingCategory");
    Register<Make<CoinMakerCollectRequirement>, kCoinsCollectedRequirement, false,
             Action<CoinMakerByIdLocateAction>>(names, "GoalStart_Collect_X_CoinMaker");
    Register<Make<RequirementBase>, kItemMovedRequirement, false, HelpPage<558>>(
        names, "GoalStart_CheckBuildingMoved");
    Register<Make<EvolvedMonstersRequirement>, kEvolvedRequirement, false, HelpPage<514>>(
        names, "GoalStart_Monsters_Evolution_X");
    // SubjectCountRequirement serves many rows that vary only in kind, visit rule and locate
    // action, so a change to that class reaches care, combat, shop info, visit and gift goals
    // together.
    Register<Make<SubjectCountRequirement>, kCuddledRequirement, false, Action<MonsterLocateAction>>(
        names, "GoalStart_Monster_Petcare");
    Register<Make<SubjectCountRequirement>, kQuickTimeDoneRequirement, false, Action<MonsterLocateAction>>(
        names, "GoalStart_Monster_CrystalGift_Xtimes");
    // kCareDoneRequirement feeds three rows through three classes: this one,
    // GoalStart_FeedMonsterwhileDecoOnField and GoalStart_MonsterName_X_Needs. A kind therefore
    // does not identify a requirement, and one care event may be offered to several active ones;
    // an OnMatch that returned true would keep it from those after it.
    Register<Make<MonsterNeedRequirement>, kCareDoneRequirement, false, Action<MonsterLocateAction>>(
        names, "GoalStart_MonsterName_SpecificNeed_Xtimes");
    Register<Make<FeedNearDecorationRequirement>, kCareDoneRequirement, false, Action<ItemByIdLocateAction>>(
        names, "GoalStart_FeedMonsterwhileDecoOnField");
    Register<Make<NeedOnHabitatRequirement>, kCareInHabitatRequirement, false, Action<MonsterLocateAction>>(
        names, "GoalStart_SatisfyMonsterWhileOnHabitat");
    Register<Make<NeedXpRequirement>, kNeedExperienceRequirement, false, NoAction>(names,
                                                                                   "Gamestart_NeedXPs");
    Register<Make<MonsterNumberRequirement>, kEggPlacedRequirement, false, Action<MonsterShopLocateAction>>(
        names, "GameStart_MonsterNumber");
    Register<Make<MonstersOnHabitatRequirement>, kNearHabitatRequirement, false,
             Action<ItemByIdLocateAction>>(names, "GoalStart_Monsters_on_Habitat");
    Register<Make<MonsterOnHabitatRequirement>, kNearHabitatRequirement, false, Action<MonsterLocateAction>>(
        names, "GoalStart_MonsterName_On_HabitatName");
    Register<Make<EggWarmTouchRequirement>, kEggDoneRequirement, false, Action<MonsterLocateAction>>(
        names, "GoalStart_MonsterEgg_WarmTouch");
    Register<Make<RequirementBase>, kMonsterCarriedRequirement, false, NoAction>(names, "Monsterselect");
    Register<Make<SubjectRequirement>, kMonsterPlacedRequirement, false, Action<MonsterLocateAction>>(
        names, "GoalStart_MonsterName_Select");
    Register<Make<SubjectRequirement>, kZoomedInRequirement, false, Action<MonsterCloseUpLocateAction>>(
        names, "GoalStart_MonsterName_CareMode");
    Register<Make<SubjectRequirement>, kCareDoneRequirement, false, Action<MonsterLocateAction>>(
        names, "GoalStart_MonsterName_X_Needs");
    Register<Make<MonsterEvolutionRequirement>, kEvolvedRequirement, false, Action<MonsterLocateAction>>(
        names, "GameStart_MonsterName_Evolution_X");
    Register<Make<ElementCountRequirement>, kCuddledElementRequirement, false, HelpPage<516>>(
        names, "GoalStart_Monster_ElementCare");
    Register<Make<SubjectRequirement>, kMonsterInfoRequirement, false, Action<MonsterCloseUpLocateAction>>(
        names, "GoalStart_Monster_Info");
    Register<Make<SubjectCountRequirement>, kShakenRequirement, false, Action<MonsterCloseUpLocateAction>>(
        names, "GoalStart_MonsterShake");
    Register<Make<SubjectCountRequirement>, kEnemyBeatenRequirement, false, Action<StoryButtonLocateAction>>(
        names, "GoalStart_MonsterID_Victorious_Xtimes");
    Register<Make<MonsterVersusMonsterRequirement>, kTeamMatchupRequirement, false, HelpPage<560>>(
        names, "GoalStart_PlaceMonsterIDvsMonsterID");
    Register<Make<SuccessiveVictoriesRequirement>, kMissionEndedRequirement, false,
             Action<StoryButtonLocateAction>>(names, "GoalStart_SuccessiveVictories");
    Register<Make<TeamElementVictoryRequirement>, kOneElementTeamWonRequirement, false, HelpPage<518>>(
        names, "GoalStart_Victory_TeamElement");
    Register<Make<SubjectCountRequirement>, kMissionEndedRequirement, false, Action<MissionLocateAction>>(
        names, "GoalStart_EncounterStart");
    Register<Make<SubjectCountRequirement>, kMissionWonRequirement, false, Action<MissionLocateAction>>(
        names, "GoalStart_EncounterWin");
    Register<Make<MissionWinRequirement>, kMissionWonRequirement, false, Action<LatestMissionLocateAction>>(
        names, "GoalStart_MissionWin");
    Register<Make<StoryMissionRequirement>, kMissionWonRequirement, false, Action<StoryButtonLocateAction>>(
        names, "Goalstart_Mission_Unlocked");
    Register<Make<MonsterVersusElementRequirement>, kEnemyBeatenRequirement, false, HelpPage<520>>(
        names, "GoalStart_MonsterID_vsELEMENT");
    Register<Make<ElementVersusElementRequirement>, kEnemyBeatenRequirement, false, HelpPage<522>>(
        names, "GoalStart_MonsterElement_vsElement");
    Register<Make<SubjectCountRequirement>, kEncounterWonRequirement, false, Action<EncounterLocateAction>>(
        names, "GoalStart_Win_Versus_Character");
    Register<Make<LocationWinRequirement>, kMissionWonRequirement, false, Action<MapLocationLocateAction>>(
        names, "GoalStart_LocationWin");
    Register<Make<CountRequirement>, kRecoveryBoughtRequirement, false, NoAction>(names, "GoalStart_Recover");
    Register<Make<CountRequirement>, kPowerupUsedRequirement, false, HelpPage<524>>(names,
                                                                                    "GoalStart_Powerup");
    Register<Make<CountRequirement>, kCombatRunningRequirement, false, HelpPage<526>>(names,
                                                                                      "GoalStart_InCombat");
    Register<Make<CountRequirement>, kRevivedRequirement, false, NoAction>(names, "GoalStart_Revive");
    // Uses the same kind as GoalStart_EncounterWin, GoalStart_MissionWin,
    // Goalstart_Mission_Unlocked and GoalStart_LocationWin, but with a class that applies no test
    // of its own: with target 3, any three such events that pass onEvent complete it.
    Register<Make<CountRequirement>, kMissionWonRequirement, false, Action<StoryButtonLocateAction>>(
        names, "Goal_start_winbattle");
    Register<Make<CountRequirement>, kCriticalHitRequirement, false, HelpPage<562>>(names,
                                                                                    "Goalstart_criticalhits");
    Register<Make<SubjectCountRequirement>, kFightStartedRequirement, false, Action<MonsterLocateAction>>(
        names, "GoalStart_MonsterName_InBattle_X_Times");
    // The three gold rows count on visits as well, so their events are accepted away from the home
    // island. Balance, earned and spent each have their own kind and class.
    Register<Make<SoftCurrencyBalanceRequirement>, kCurrencyBalanceRequirement, true, NoAction>(
        names, "GameStart_GoldAccumulated");
    Register<Make<SoftCurrencyEarnedRequirement>, kCurrencyAddedRequirement, true, NoAction>(
        names, "GameStart_GoldEarned");
    Register<Make<SoftCurrencySpentRequirement>, kCurrencySpentRequirement, true, NoAction>(
        names, "GameStart_GoldSpent");
    Register<Make<ElementCountRequirement>, kMonsterElementRequirement, false,
             Action<MonsterElementLocateAction>>(names, "GoalStart_ShopInfo_MonsterElement");
    Register<Make<SubjectCountRequirement>, kShopInfoRequirement, false,
             Action<ShopCategoryInfoLocateAction>>(names, "GoalStart_ShopInfo");
    Register<Make<SubjectRequirement>, kShopPurchaseRequirement, false, NoAction>(names,
                                                                                  "Goal_start_buy_shopitem");
    Register<Make<RequirementBase>, kEditModeRequirement, false, Action<EditButtonLocateAction>>(
        names, "GoalStart_EditMode");
    Register<Make<RequirementBase>, kBagButtonRequirement, false, NoAction>(names, "GoalStart_Bagbutton");
    Register<Make<RequirementBase>, kMenuButtonRequirement, false, Action<MenuButtonLocateAction>>(
        names, "Touch_Menubutton");
    Register<Make<RequirementBase>, kShopButtonRequirement, false, Action<ShopButtonLocateAction>>(
        names, "Touch_Shopbutton");
    Register<Make<CloseDialogRequirement>, kNoEventRequirement, false, NoAction>(names, "Closedialog");
    // In these rows the kind, not the name, decides what completes the step: Exitcare waits for
    // kZoomedOutRequirement, Touch_Missionnext for kCombatStartedRequirement and
    // Touch_Battle_Monsterselect for kTeamMemberAddedRequirement. To find out what a step is
    // waiting for, search for where its kind is sent.
    Register<Make<RequirementBase>, kZoomedOutRequirement, false, NoAction>(names, "Exitcare");
    Register<Make<RequirementBase>, kCampaignMapOpenedRequirement, false, Action<StoryButtonLocateAction>>(
        names, "Touch_Worldbutton");
    Register<Make<RequirementBase>, kFirstMissionButtonRequirement, false, NoAction>(
        names, "Touch_Mission_001Button");
    Register<Make<RequirementBase>, kCombatStartedRequirement, false, NoAction>(names, "Touch_Missionnext");
    Register<Make<RequirementBase>, kTeamMemberAddedRequirement, false, NoAction>(
        names, "Touch_Battle_Monsterselect");
    Register<Make<RequirementBase>, kCombatActionRequirement, false, NoAction>(names, "Touch_CombatAction");
    Register<Make<RequirementBase>, kTutorialFightRequirement, false, NoAction>(names, "Graphml_Call");
    Register<Make<RequirementBase>, kLeftMapRequirement, false, NoAction>(names, "Campaignmapclose");
    Register<Make<RequirementBase>, kExitCombatRequirement, false, NoAction>(names, "ExitCombat");
    Register<Make<RequirementBase>, kGoalButtonRequirement, false, NoAction>(names, "Touch_GoalButton");
    Register<Make<CinematicRequirement>, kAnimationEndedRequirement, false, NoAction>(names,
                                                                                      "Cinematic_Finished");
    Register<Make<RequirementBase>, kNoPickupsLeftRequirement, false, NoAction>(names,
                                                                                "WaitForNoPickableRewards");
    Register<Make<RequirementBase>, kPinLandedRequirement, false, NoAction>(names,
                                                                            "CampaignMapPinAnimationEnded");
    Register<Make<RequirementBase>, kPushPromptClosedRequirement, false, NoAction>(names,
                                                                                   "PushNotificationClosed");
    // The tutorial dialog's button: the flash event's own name, so a step can wait for the click.
    Register<Make<RequirementBase>, kTutorialClickedRequirement, false, NoAction>(names, "DialogTutoClicked");
    Register<Make<CountRequirement>, kNewFriendRequirement, false, NoAction>(names, "GameStart_Friends");
    // The six social rows come as two sets of three, cuddle, shake and tap: first for neighbours
    // with false, then for strangers with true. Each has its own kind and help page, and all count
    // on visits, since their events would otherwise be dropped away from the home island.
    Register<SocialAction<false>, kCuddledNeighbourRequirement, true, HelpPage<528>>(
        names, "GoalStart_CuddleNeighbors");
    Register<SocialAction<false>, kShookNeighbourRequirement, true, HelpPage<530>>(
        names, "GoalStart_ShakeNeighbors");
    Register<SocialAction<false>, kTappedNeighbourRequirement, true, HelpPage<532>>(names,
                                                                                    "GoalStart_TapNeighbors");
    Register<SocialAction<true>, kCuddledStrangerRequirement, true, HelpPage<534>>(names,
                                                                                   "GoalStart_CuddleRandom");
    Register<SocialAction<true>, kShookStrangerRequirement, true, HelpPage<536>>(names,
                                                                                 "GoalStart_ShakeRandom");
    Register<SocialAction<true>, kTappedStrangerRequirement, true, HelpPage<538>>(names,
                                                                                  "GoalStart_TapRandom");
    Register<Make<CountRequirement>, kFirstShareRequirement, false, HelpPage<540>>(names, "GoalStart_Share");
    // For visits and for gifts, the neighbour row uses SubjectCountRequirement while the stranger
    // row uses plain CountRequirement, which takes its target from the first parameter and ignores
    // the other two.
    Register<Make<SubjectCountRequirement>, kNeighbourVisitedRequirement, true,
             Action<NeighboursLocateAction>>(names, "GoalStart_VisitNPC");
    Register<Make<CountRequirement>, kStrangerVisitedRequirement, true, Action<NeighboursLocateAction>>(
        names, "GoalStart_VisitRandom");
    Register<Make<CountRequirement>, kLikedNeighbourRequirement, true, HelpPage<542>>(
        names, "GoalStart_Likes_Given_Neighbors");
    Register<Make<CountRequirement>, kLikedStrangerRequirement, true, HelpPage<544>>(
        names, "GoalStart_Likes_Given_Random");
    Register<Make<SubjectCountRequirement>, kNeighbourGiftRequirement, true, HelpPage<546>>(
        names, "GoalStart_Gift_Sent_Neighbors");
    Register<Make<CountRequirement>, kStrangerGiftRequirement, true, HelpPage<548>>(
        names, "GoalStart_Gift_Sent_Random");
    // Attack, shield and heal are told apart by kind alone, because CountRequirement does not look
    // into the event. Another powerup counted this way would need a kind of its own.
    Register<Make<CountRequirement>, kAttackPowerupRequirement, false, HelpPage<550>>(
        names, "GoalStart_Powerup_Attack");
    Register<Make<CountRequirement>, kShieldPowerupRequirement, false, HelpPage<552>>(
        names, "GoalStart_Powerup_Defense");
    Register<Make<CountRequirement>, kHealPowerupRequirement, false, HelpPage<554>>(names,
                                                                                    "GoalStart_Powerup_Heal");
    Register<Make<CountRequirement>, kNeighboursOpenedRequirement, false, Action<FriendsButtonLocateAction>>(
        names, "GoalStart_SocialList");
    Register<Make<CountRequirement>, kLotteryWinRequirement, false, NoAction>(names, "GoalStart_Lottery_Win");
    Register<Make<RequirementBase>, kLotteryZoomInRequirement, false, Action<LotteryLocateAction>>(
        names, "GoalStart_LotteryZoomIn");
    Register<Make<LotteryPlayRequirement>, kLotteryPlayRequirement, false, Action<LotteryLocateAction>>(
        names, "GoalStart_Lottery_Play");
    // Like GameStart_GoalsCompleted below, this counts on visits: a home-only requirement would
    // lose an event that arrives while the player is away, as onEvent keeps nothing back.
    Register<Make<PlayerLevelRequirement>, kLevelReachedRequirement, true, NoAction>(names,
                                                                                     "GoalStart_Level");
    Register<Make<CountRequirement>, kGoalCollectedRequirement, true, NoAction>(names,
                                                                                "GameStart_GoalsCompleted");
    // Gets the same kCurrencyAddedRequirement events as GameStart_GoldEarned, so the difference
    // between the two goals lies in their classes, not in what they listen to.
    Register<Make<FriendCurrencyEarnedRequirement>, kCurrencyAddedRequirement, true, HelpPage<556>>(
        names, "GoalStart_EarnFriendstones");
    // Joins both gift kinds in one count: with target 5, three gifts to neighbours and two to
    // strangers complete it. Create passes kNeighbourGiftRequirement to the constructor, adds
    // kStrangerGiftRequirement, lifts the home-only rule and attaches the help page from entries
    // 546 and 547, the same page as GoalStart_Gift_Sent_Neighbors.
    Register<Make<CountRequirement>, kNeighbourGiftRequirement, true, HelpPage<546>,
             kStrangerGiftRequirement>(names, "GoalStart_Gift_Sent");
    return names;
}

// Filled once, on first use, and never changed.
const Registry& Names() {
    // A local static is built at the first call, and the language guarantees that concurrent first
    // calls build it just once. It also avoids depending on the initialization order between
    // source files, so a lookup made during another static's construction finds a full table.
    static const Registry registry = registered();
    return registry;
}

} // namespace

// Callers must check for null, the result for an unregistered name. Each successful call gives a
// new requirement that the caller owns. A counting one starts with target 0, so its target has to
// be set before it begins to listen; otherwise the first match raises progress to 1, which is >=
// 0, and completes it.
std::unique_ptr<RequirementBase> RequirementFactory::Create(const std::string& name) const {
    const auto found = Names().find(name);
    return found == Names().end() ? nullptr : found->second();
}

// Hands out the table itself, so names can be listed or checked without making a requirement.
// Calling a creator taken from it makes a new object, just as Create does.
const std::map<std::string, RequirementFactory::RequirementCreator>& RequirementFactory::GetRegistry() {
    return Names();
}
