#include "game/goals/RequirementFactory.h"

#include "core/constants/ConstantsTable.h"
#include "game/goals/CountingRequirements.h"
#include "game/goals/LocateActions.h"
#include "game/goals/MatchRequirements.h"
#include "game/goals/SocialActionRequirement.h"
#include "game/goals/SubjectRequirements.h"

namespace {

using Registry = std::map<std::string, RequirementFactory::RequirementCreator>;

Registry& Names() {
    static Registry registry;
    return registry;
}

template <typename Class> struct Make {
    static std::unique_ptr<RequirementBase> New(int32_t kind) { return std::make_unique<Class>(kind); }
};

template <bool NamesMonster> struct SocialAction {
    static std::unique_ptr<RequirementBase> New(int32_t kind) {
        return std::make_unique<SocialActionRequirement>(kind, NamesMonster);
    }
};

struct NoAction {
    static std::unique_ptr<LocateAction> New() { return nullptr; }
};

template <typename ActionClass> struct Action {
    static std::unique_ptr<LocateAction> New() { return std::make_unique<ActionClass>(); }
};

// The help page's two numbers are read when the requirement is made: entries N and N + 1.
template <size_t FirstEntry> struct HelpPage {
    static std::unique_ptr<LocateAction> New() {
        const ConstantsTable& constants = ConstantsTable::GetInstance();
        return std::make_unique<HelpPageLocateAction>(constants.Get(ConstantId(FirstEntry)).GetInt(),
                                                      constants.Get(ConstantId(FirstEntry + 1)).GetInt());
    }
};

template <typename Maker, int32_t Kind, bool OnVisits, typename ActionMaker, int32_t... ExtraKinds>
std::unique_ptr<RequirementBase> Create() {
    std::unique_ptr<RequirementBase> requirement = Maker::New(Kind);
    (requirement->AddKind(ExtraKinds), ...);
    if (OnVisits) requirement->SetHomeOnly(false);
    if (std::unique_ptr<LocateAction> action = ActionMaker::New())
        requirement->SetLocateAction(std::move(action));
    return requirement;
}

template <typename Maker, int32_t Kind, bool OnVisits, typename ActionMaker, int32_t... ExtraKinds>
void Register(const char* name) {
    Names()[name] = &Create<Maker, Kind, OnVisits, ActionMaker, ExtraKinds...>;
}

} // namespace

RequirementFactory& RequirementFactory::GetInstance() {
    static RequirementFactory factory;
    return factory;
}

RequirementFactory::RequirementFactory() {
    RegisterAll();
}

std::unique_ptr<RequirementBase> RequirementFactory::Create(const std::string& name) const {
    const auto found = Names().find(name);
    return found == Names().end() ? nullptr : found->second();
}

const std::map<std::string, RequirementFactory::RequirementCreator>& RequirementFactory::GetRegistry() {
    return Names();
}

void RequirementFactory::RegisterAll() {
    Register<Make<CountRequirement>, 0, false, NoAction>("Temporary");
    Register<Make<RequirementBase>, 25, false, Action<BagLocateAction>>("GoalStart_Building_Inventory");
    Register<Make<CountRequirement>, 28, false, Action<CoinMakerLocateAction>>(
        "GoalStart_Collect_Coinmaker_Xtimes");
    Register<Make<OwnBuildingRequirement>, 24, false, Action<ShopItemLocateAction>>(
        "GameStart_Own_BuildingID");
    Register<Make<LandExpansionRequirement>, 33, false, Action<LandExpansionLocateAction>>(
        "GameStart_TerrainExtension");
    Register<Make<BuildingCollectionRequirement>, 23, false, Action<ShopButtonLocateAction>, 25, 26>(
        "GameStart_BuildingCollection");
    Register<Make<DecorationTypeRequirement>, 23, false, Action<DecorationShopLocateAction>, 25, 26>(
        "GameStart_DecoType_Building");
    Register<Make<BuildingCategoryRequirement>, 22, false, Action<BuildingCategoryShopLocateAction>, 25, 26>(
        "GoalStart_Place_X_BuildingCategory");
    Register<Make<CoinMakerCollectRequirement>, 28, false, Action<CoinMakerByIdLocateAction>>(
        "GoalStart_Collect_X_CoinMaker");
    Register<Make<RequirementBase>, 27, false, HelpPage<558>>("GoalStart_CheckBuildingMoved");
    Register<Make<EvolvedMonstersRequirement>, 1, false, HelpPage<514>>("GoalStart_Monsters_Evolution_X");
    Register<Make<SubjectCountRequirement>, 11, false, Action<MonsterLocateAction>>(
        "GoalStart_Monster_Petcare");
    Register<Make<SubjectCountRequirement>, 13, false, Action<MonsterLocateAction>>(
        "GoalStart_Monster_CrystalGift_Xtimes");
    Register<Make<MonsterNeedRequirement>, 3, false, Action<MonsterLocateAction>>(
        "GoalStart_MonsterName_SpecificNeed_Xtimes");
    Register<Make<FeedNearDecorationRequirement>, 3, false, Action<ItemByIdLocateAction>>(
        "GoalStart_FeedMonsterwhileDecoOnField");
    Register<Make<NeedOnHabitatRequirement>, 4, false, Action<MonsterLocateAction>>(
        "GoalStart_SatisfyMonsterWhileOnHabitat");
    Register<Make<NeedXpRequirement>, 18, false, NoAction>("Gamestart_NeedXPs");
    Register<Make<MonsterNumberRequirement>, 14, false, Action<MonsterShopLocateAction>>(
        "GameStart_MonsterNumber");
    Register<Make<MonstersOnHabitatRequirement>, 7, false, Action<ItemByIdLocateAction>>(
        "GoalStart_Monsters_on_Habitat");
    Register<Make<MonsterOnHabitatRequirement>, 7, false, Action<MonsterLocateAction>>(
        "GoalStart_MonsterName_On_HabitatName");
    Register<Make<EggWarmTouchRequirement>, 5, false, Action<MonsterLocateAction>>(
        "GoalStart_MonsterEgg_WarmTouch");
    Register<Make<RequirementBase>, 6, false, NoAction>("Monsterselect");
    Register<Make<SubjectRequirement>, 8, false, Action<MonsterLocateAction>>("GoalStart_MonsterName_Select");
    Register<Make<SubjectRequirement>, 19, false, Action<MonsterCloseUpLocateAction>>(
        "GoalStart_MonsterName_CareMode");
    Register<Make<SubjectRequirement>, 3, false, Action<MonsterLocateAction>>(
        "GoalStart_MonsterName_X_Needs");
    Register<Make<MonsterEvolutionRequirement>, 1, false, Action<MonsterLocateAction>>(
        "GameStart_MonsterName_Evolution_X");
    Register<Make<ElementCountRequirement>, 12, false, HelpPage<516>>("GoalStart_Monster_ElementCare");
    Register<Make<SubjectRequirement>, 56, false, Action<MonsterCloseUpLocateAction>>(
        "GoalStart_Monster_Info");
    Register<Make<SubjectCountRequirement>, 17, false, Action<MonsterCloseUpLocateAction>>(
        "GoalStart_MonsterShake");
    Register<Make<SubjectCountRequirement>, 15, false, Action<StoryButtonLocateAction>>(
        "GoalStart_MonsterID_Victorious_Xtimes");
    Register<Make<MonsterVersusMonsterRequirement>, 44, false, HelpPage<560>>(
        "GoalStart_PlaceMonsterIDvsMonsterID");
    Register<Make<SuccessiveVictoriesRequirement>, 38, false, Action<StoryButtonLocateAction>>(
        "GoalStart_SuccessiveVictories");
    Register<Make<TeamElementVictoryRequirement>, 36, false, HelpPage<518>>("GoalStart_Victory_TeamElement");
    Register<Make<SubjectCountRequirement>, 38, false, Action<MissionLocateAction>>(
        "GoalStart_EncounterStart");
    Register<Make<SubjectCountRequirement>, 35, false, Action<MissionLocateAction>>("GoalStart_EncounterWin");
    Register<Make<MissionWinRequirement>, 35, false, Action<LatestMissionLocateAction>>(
        "GoalStart_MissionWin");
    Register<Make<StoryMissionRequirement>, 35, false, Action<StoryButtonLocateAction>>(
        "Goalstart_Mission_Unlocked");
    Register<Make<MonsterVersusElementRequirement>, 15, false, HelpPage<520>>(
        "GoalStart_MonsterID_vsELEMENT");
    Register<Make<ElementVersusElementRequirement>, 15, false, HelpPage<522>>(
        "GoalStart_MonsterElement_vsElement");
    Register<Make<SubjectCountRequirement>, 39, false, Action<EncounterLocateAction>>(
        "GoalStart_Win_Versus_Character");
    Register<Make<LocationWinRequirement>, 35, false, Action<MapLocationLocateAction>>(
        "GoalStart_LocationWin");
    Register<Make<CountRequirement>, 16, false, NoAction>("GoalStart_Recover");
    Register<Make<CountRequirement>, 40, false, HelpPage<524>>("GoalStart_Powerup");
    Register<Make<CountRequirement>, 34, false, HelpPage<526>>("GoalStart_InCombat");
    Register<Make<CountRequirement>, 9, false, NoAction>("GoalStart_Revive");
    Register<Make<CountRequirement>, 35, false, Action<StoryButtonLocateAction>>("Goal_start_winbattle");
    Register<Make<CountRequirement>, 37, false, HelpPage<562>>("Goalstart_criticalhits");
    Register<Make<SubjectCountRequirement>, 2, false, Action<MonsterLocateAction>>(
        "GoalStart_MonsterName_InBattle_X_Times");
    Register<Make<SoftCurrencyBalanceRequirement>, 31, true, NoAction>("GameStart_GoldAccumulated");
    Register<Make<SoftCurrencyEarnedRequirement>, 29, true, NoAction>("GameStart_GoldEarned");
    Register<Make<SoftCurrencySpentRequirement>, 30, true, NoAction>("GameStart_GoldSpent");
    Register<Make<ElementCountRequirement>, 55, false, Action<MonsterElementLocateAction>>(
        "GoalStart_ShopInfo_MonsterElement");
    Register<Make<SubjectCountRequirement>, 57, false, Action<ShopCategoryInfoLocateAction>>(
        "GoalStart_ShopInfo");
    Register<Make<SubjectRequirement>, 59, false, NoAction>("Goal_start_buy_shopitem");
    Register<Make<RequirementBase>, 50, false, Action<EditButtonLocateAction>>("GoalStart_EditMode");
    Register<Make<RequirementBase>, 47, false, NoAction>("GoalStart_Bagbutton");
    Register<Make<RequirementBase>, 45, false, Action<MenuButtonLocateAction>>("Touch_Menubutton");
    Register<Make<RequirementBase>, 46, false, Action<ShopButtonLocateAction>>("Touch_Shopbutton");
    Register<Make<CloseDialogRequirement>, 0, false, NoAction>("Closedialog");
    Register<Make<RequirementBase>, 20, false, NoAction>("Exitcare");
    Register<Make<RequirementBase>, 48, false, Action<StoryButtonLocateAction>>("Touch_Worldbutton");
    Register<Make<RequirementBase>, 51, false, NoAction>("Touch_Mission_001Button");
    Register<Make<RequirementBase>, 49, false, NoAction>("Touch_Missionnext");
    Register<Make<RequirementBase>, 10, false, NoAction>("Touch_Battle_Monsterselect");
    Register<Make<RequirementBase>, 53, false, NoAction>("Touch_CombatAction");
    Register<Make<RequirementBase>, 60, false, NoAction>("Graphml_Call");
    Register<Make<RequirementBase>, 58, false, NoAction>("Campaignmapclose");
    Register<Make<RequirementBase>, 21, false, NoAction>("ExitCombat");
    Register<Make<RequirementBase>, 52, false, NoAction>("Touch_GoalButton");
    Register<Make<CinematicRequirement>, 61, false, NoAction>("Cinematic_Finished");
    Register<Make<RequirementBase>, 67, false, NoAction>("WaitForNoPickableRewards");
    Register<Make<RequirementBase>, 62, false, NoAction>("CampaignMapPinAnimationEnded");
    Register<Make<RequirementBase>, 83, false, NoAction>("PushNotificationClosed");
    // The tutorial dialog's button: the flash event's own name, so a step can wait for the click.
    Register<Make<RequirementBase>, 54, false, NoAction>("DialogTutoClicked");
    Register<Make<CountRequirement>, 68, false, NoAction>("GameStart_Friends");
    Register<SocialAction<false>, 69, true, HelpPage<528>>("GoalStart_CuddleNeighbors");
    Register<SocialAction<false>, 70, true, HelpPage<530>>("GoalStart_ShakeNeighbors");
    Register<SocialAction<false>, 71, true, HelpPage<532>>("GoalStart_TapNeighbors");
    Register<SocialAction<true>, 72, true, HelpPage<534>>("GoalStart_CuddleRandom");
    Register<SocialAction<true>, 73, true, HelpPage<536>>("GoalStart_ShakeRandom");
    Register<SocialAction<true>, 74, true, HelpPage<538>>("GoalStart_TapRandom");
    Register<Make<CountRequirement>, 75, false, HelpPage<540>>("GoalStart_Share");
    Register<Make<SubjectCountRequirement>, 76, true, Action<NeighboursLocateAction>>("GoalStart_VisitNPC");
    Register<Make<CountRequirement>, 77, true, Action<NeighboursLocateAction>>("GoalStart_VisitRandom");
    Register<Make<CountRequirement>, 80, true, HelpPage<542>>("GoalStart_Likes_Given_Neighbors");
    Register<Make<CountRequirement>, 81, true, HelpPage<544>>("GoalStart_Likes_Given_Random");
    Register<Make<SubjectCountRequirement>, 78, true, HelpPage<546>>("GoalStart_Gift_Sent_Neighbors");
    Register<Make<CountRequirement>, 79, true, HelpPage<548>>("GoalStart_Gift_Sent_Random");
    Register<Make<CountRequirement>, 41, false, HelpPage<550>>("GoalStart_Powerup_Attack");
    Register<Make<CountRequirement>, 42, false, HelpPage<552>>("GoalStart_Powerup_Defense");
    Register<Make<CountRequirement>, 43, false, HelpPage<554>>("GoalStart_Powerup_Heal");
    Register<Make<CountRequirement>, 82, false, Action<FriendsButtonLocateAction>>("GoalStart_SocialList");
    Register<Make<CountRequirement>, 63, false, NoAction>("GoalStart_Lottery_Win");
    Register<Make<RequirementBase>, 65, false, Action<LotteryLocateAction>>("GoalStart_LotteryZoomIn");
    Register<Make<LotteryPlayRequirement>, 64, false, Action<LotteryLocateAction>>("GoalStart_Lottery_Play");
    Register<Make<PlayerLevelRequirement>, 32, true, NoAction>("GoalStart_Level");
    Register<Make<CountRequirement>, 66, true, NoAction>("GameStart_GoalsCompleted");
    Register<Make<FriendCurrencyEarnedRequirement>, 29, true, HelpPage<556>>("GoalStart_EarnFriendstones");
    Register<Make<CountRequirement>, 78, true, HelpPage<546>, 79>("GoalStart_Gift_Sent");
}
