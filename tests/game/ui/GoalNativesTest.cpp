// The goal panel's and goal dialog's natives over the goal manager: the goals' records with their
// tasks, the task references "goal id:task index" and the panel's slots.
#include "game/GoalsFixture.h"
#include "game/WorldModesFixture.h"
#include "support/game/TestTexts.h"

#include "engine/ui/FloatingTextContainer.h"
#include "engine/ui/MovieRecord.h"
#include "game/behaviors/MonsterAIControllers.h"
#include "game/goals/Goal.h"
#include "game/ui/goals/GoalNatives.h"
#include "plume/player/Player.h"
#include "plume/script/ASArray.h"
#include "support/NativeCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t kGoalNativesBuildings = 0;
constexpr int32_t kGoalNativesMonsters = 1;
constexpr int32_t kGoalNativesCareDone = 3;
constexpr char kCareTwice[] = "GoalStart_MonsterName_SpecificNeed_Xtimes";

std::vector<sampledata::LangTable> goalTexts(int32_t) {
    return {{"Goals_Buildings",
             {{"G1_TITLE", "Build up"},
              {"G1_DESC", "Make the island grow"},
              {"G1_DONE", "Grown"},
              {"G1_REQA", "first"},
              {"G1_REQB", "second"},
              {"G1_REQC", "third"},
              {"G1", "the key alone"}}}};
}

std::vector<std::string> names(const MovieRecord& record) {
    std::vector<std::string> listed;
    for (const auto& member : record.GetMembers())
        listed.push_back(member.first);
    return listed;
}

std::string text(const MovieRecord& record, const char* name) {
    return record.Get(name).toString();
}

class GoalNativesTest : public gametest::GoalsFixture {
protected:
    // A goal of the category with tasks of two care actions each at the skip prices.
    Goal* addGoal(const std::string& id, int32_t category, std::vector<int32_t> prices) {
        auto goal = std::make_unique<Goal>(id, "G1", 1, "", id + ".png", 1, category, &manager());
        for (const int32_t price : prices)
            goal->AddTask(kCareTwice, "ANY", "ANY", "2", price, 0, "");
        goal->SetRewards(1500, 25);
        Goal* added = goal.get();
        manager().AddGoal(std::move(goal));
        return added;
    }
    GoalManager& manager() { return game_->goals; }
    int32_t hardBalance() const { return game_->playerProfile->hardAccount.GetBalance(); }
    std::vector<std::string> hudCallsWith(const std::string& part) const {
        std::vector<std::string> found;
        for (const std::string& call : gametest::ContractHud::Calls(*game_->GetHud()))
            if (call.find(part) != std::string::npos) found.push_back(call);
        return found;
    }

    testsupport::NativeCalls call;
};

TEST_F(GoalNativesTest, AGoalsRecordHoldsItsTextsItsTasksInOrderAndItsRewards) {
    gametest::TestTexts texts(&goalTexts);
    ASSERT_TRUE(texts.service()->LoadLanguage(0));
    game_->SetLocalizationService(texts.service());
    Goal* goal = addGoal("g1", kGoalNativesBuildings, {5, 0, 1200, 3});
    manager().StartGoals();
    update();
    send(kGoalNativesCareDone, "mon_a", "eat");

    const MovieRecord record = BuildGoalRecord(*goal);
    game_->SetLocalizationService(nullptr);
    EXPECT_EQ(names(record), (std::vector<std::string>{"id", "icon", "name", "message", "rewardMsg",
                                                       "completed", "subs", "rewards"}));
    EXPECT_EQ(text(record, "id"), "g1");
    EXPECT_EQ(text(record, "icon"), "g1.png");
    EXPECT_EQ(text(record, "name"), "Build up");
    EXPECT_EQ(text(record, "message"), "Make the island grow");
    EXPECT_EQ(text(record, "rewardMsg"), "Grown");
    EXPECT_FALSE(record.Get("completed").toBool());

    const std::vector<MovieRecord>* tasks = record.GetList("subs");
    ASSERT_TRUE(tasks);
    ASSERT_EQ(tasks->size(), 4u);
    EXPECT_EQ(names((*tasks)[0]), (std::vector<std::string>{"uid", "details", "completed", "showMeVisible",
                                                            "completionStatus", "coins", "skipVisible"}));
    struct Expected {
        const char* uid;
        const char* details;
        const char* status;
        const char* coins;
        bool skipVisible;
    } const expected[] = {{"g1:0", "first", "1/2", "5", true},
                          {"g1:1", "second", "1/2", "0", false},
                          {"g1:2", "third", "1/2", "1,200", true},
                          {"g1:3", "the key alone", "1/2", "3", true}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const MovieRecord& task = (*tasks)[i];
        EXPECT_EQ(text(task, "uid"), expected[i].uid);
        EXPECT_EQ(text(task, "details"), expected[i].details);
        EXPECT_FALSE(task.Get("completed").toBool());
        EXPECT_TRUE(task.Get("showMeVisible").toBool()) << "a care action points at a monster";
        EXPECT_EQ(text(task, "completionStatus"), expected[i].status);
        EXPECT_EQ(text(task, "coins"), expected[i].coins);
        EXPECT_EQ(task.Get("skipVisible").toBool(), expected[i].skipVisible);
    }
    const std::vector<MovieRecord>* rewards = record.GetList("rewards");
    ASSERT_TRUE(rewards);
    ASSERT_EQ(rewards->size(), 2u);
    EXPECT_EQ((*rewards)[0].Get("icon").toNumber(), 1);
    EXPECT_EQ(text((*rewards)[0], "quantity"), "1,500");
    EXPECT_EQ((*rewards)[1].Get("icon").toNumber(), 3);
    EXPECT_EQ(text((*rewards)[1], "quantity"), "25");
}

// The movie's array keeps what it held: a second call lists every goal again after the first.
TEST_F(GoalNativesTest, TheGoalsAreAppendedToTheGivenArrayWhichIsTheAnswer) {
    addGoal("g1", kGoalNativesBuildings, {5});
    addGoal("g2", kGoalNativesMonsters, {5});
    manager().StartGoals();
    plume::smart_ptr<plume::Player> player(new plume::Player);
    testsupport::NativeCalls calls(player.get());
    plume::ASArray* list = plume::ASArray::create(player.get());
    const plume::ASValue given(list);
    list->push(plume::ASValue("kept"));

    NativeGetGoals(calls({given}));
    EXPECT_EQ(calls.result.toObject(), list);
    EXPECT_FALSE(hudCallsWith("menuHighlight").empty()) << "the bottom bar's highlights are cleared";
    NativeGetGoals(calls({given}));
    ASSERT_EQ(list->size(), 5);
    std::vector<std::string> ids;
    for (int i = 1; i < list->size(); ++i) {
        plume::ASValue element, id;
        ASSERT_TRUE(list->getMember(plume::ASValue(i), &element));
        ASSERT_TRUE(element.toObject() && element.toObject()->getMemberByName(plume::String("id"), &id));
        ids.push_back(id.toString());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"g2", "g1", "g2", "g1"})) << "in the manager's order";

    testsupport::NativeCalls other(player.get());
    NativeGetGoals(other({plume::ASValue(3)}));
    NativeGetGoals(other({plume::ASValue(new plume::ASObject(player.get()))}));
    EXPECT_TRUE(other.result.isUndefined()) << "no array, no answer";
}

// Only "goal id:task index" names a task; the goal is looked up among all goals.
TEST_F(GoalNativesTest, OnlyAReferenceWithOneColonToAKnownTaskSkipsIt) {
    Goal* goal = addGoal("id", kGoalNativesBuildings, {5, 7});
    addGoal("later", kGoalNativesBuildings, {2});
    manager().StartGoals();
    update();
    game_->playerProfile->hardAccount.SetBalance(100);
    for (const char* reference : {"a:b:c", "id:1:0", "id", "nosuch:1", "id:7", "", ":1"}) {
        NativeOnSubGoalSkip(call({plume::ASValue(reference)}));
        EXPECT_EQ(hardBalance(), 100) << reference;
    }
    NativeOnSubGoalSkip(call({plume::ASValue(5.0)}));
    EXPECT_EQ(hardBalance(), 100) << "a number is no reference";
    NativeOnSubGoalSkip(call({plume::ASValue("id:1")}));
    EXPECT_EQ(hardBalance(), 93);
    EXPECT_TRUE(goal->GetTaskRequirement(1)->IsCompleted());
    EXPECT_FALSE(goal->GetTaskRequirement(0)->IsCompleted());
    NativeOnSubGoalSkip(call({plume::ASValue("later:0")}));
    EXPECT_EQ(hardBalance(), 91) << "a goal that is not current yet";
}

TEST_F(GoalNativesTest, ASlotOpensItsGoalsDialogOrTheRewardsOfADoneGoal) {
    addGoal("g1", kGoalNativesBuildings, {5});
    addGoal("g2", kGoalNativesMonsters, {5});
    manager().StartGoals();
    Goal* first = manager().GetCurrentGoals().at(0);
    first->SetNew(true);
    for (const double slot : {0.0, 3.0, -1.0})
        NativeSpecificGoalOnUp(call({plume::ASValue(slot)}));
    EXPECT_TRUE(hudCallsWith("onPopulate").empty());
    EXPECT_TRUE(first->IsNew());

    NativeSpecificGoalOnUp(call({plume::ASValue(1.0)}));
    EXPECT_EQ(hudCallsWith("onPopulate"), std::vector<std::string>{"DialogGoal.goals.onPopulate()"});
    EXPECT_FALSE(first->IsNew());

    update();
    game_->playerProfile->hardAccount.SetBalance(100);
    manager().SkipTask(first->GetId(), 0);
    ASSERT_TRUE(first->IsDone());
    NativeSpecificGoalOnUp(call({plume::ASValue(1.0)}));
    EXPECT_EQ(hudCallsWith("onPopulate").back(), "DialogRewards.rewards.onPopulate()");
}

constexpr int32_t kPaidShortcut = 24850;
constexpr int32_t kSkipWait = 35399;
constexpr int32_t kStateVisit = 1;

std::vector<sampledata::LangTable> skipTexts(int32_t) {
    constexpr int32_t kShopTexts = 19;
    constexpr int32_t kMissingForSkip = 14;
    return gametest::NumberedTables(kShopTexts, kMissingForSkip, {{"MISSING_FOR_SKIP", "%d gems short"}});
}

// The close-up of an adult whose next need is 30 s of 60 away: its wait costs 5 at 10 a level.
class SkipWaitNativeTest : public gametest::WorldModesFixture {
protected:
    void SetUp() override {
        WorldModesFixture::SetUp();
        setInt(ConstantId::SkipWaitPriceLevel2, 10);
        drake_->SetNeedInterval(2, 60.0f);
        monster_ = addMonster(drake_, vector3df(3, 0, 3));
        controller_ = AdultAIControllerBehaviour::Create();
        monster_->AddBehaviour(controller_);
        controller_->Update(30.0f);
        zoom().SetCloseUpTarget(monster_);
        TrackingEvents::SetEnabled(true); // as at start: an island left loading turns it off
        skips().clear();
        TrackingEvents::SetObserver([](int32_t id, const std::vector<int32_t>& values) {
            if (id == kPaidShortcut && values.at(0) == kSkipWait) skips().push_back(values.back());
        });
    }
    void TearDown() override {
        TrackingEvents::SetObserver(nullptr);
        game_->SetLocalizationService(nullptr);
        monster_->RemoveAllBehaviours();
        WorldModesFixture::TearDown();
    }
    static std::vector<int32_t>& skips() {
        static std::vector<int32_t> prices;
        return prices;
    }
    int32_t hard() const { return game_->playerProfile->hardAccount.GetBalance(); }

    boost::intrusive_ptr<MonsterInstance> monster_;
    boost::intrusive_ptr<AdultAIControllerBehaviour> controller_;
    testsupport::NativeCalls call;
};

TEST_F(SkipWaitNativeTest, ASkipThePlayerCannotPayOpensTheCashShopAndChangesNoWait) {
    gametest::TestTexts texts(&skipTexts);
    ASSERT_TRUE(texts.service()->LoadLanguage(0));
    game_->SetLocalizationService(texts.service());
    ASSERT_EQ(monster_->GetSkipCost(), 5);
    game_->playerProfile->hardAccount.SetBalance(3);
    NativeSkipWaitTimeOnUp(call({}));
    EXPECT_EQ(hard(), 3);
    EXPECT_EQ(game_->shop->requestedCurrency, 1);
    EXPECT_EQ(game_->shop->hardCashShopDescription, "2 gems short");
    EXPECT_GT(controller_->GetCountdown(), 0.0f);
    EXPECT_TRUE(skips().empty());
    EXPECT_TRUE(hud().GetFloatingTexts().GetEntries().empty());
    EXPECT_EQ(soundsAmong({"EVT_GOALS_SKIP"}).size(), 1u);
}

TEST_F(SkipWaitNativeTest, APaidSkipEndsTheWaitAndIsTrackedAndAVisitPaysNothing) {
    game_->playerProfile->hardAccount.SetBalance(10);
    game_->gameStateKind = kStateVisit;
    NativeSkipWaitTimeOnUp(call({}));
    EXPECT_EQ(hard(), 10) << "visiting";
    EXPECT_GT(controller_->GetCountdown(), 0.0f);

    game_->gameStateKind = 0;
    NativeSkipWaitTimeOnUp(call({}));
    EXPECT_EQ(hard(), 5);
    EXPECT_EQ(controller_->GetCountdown(), 0.0f);
    EXPECT_EQ(skips(), std::vector<int32_t>{5});
    ASSERT_FALSE(hud().GetFloatingTexts().GetEntries().empty());
    const FloatingTextContainer::Entry& shown = hud().GetFloatingTexts().GetEntries().back();
    EXPECT_EQ(shown.kind, FloatingTextKind::HardCurrency);
    EXPECT_EQ(shown.value, -5);
    EXPECT_EQ(shown.position, vector3df(3, 0, 3)) << "over the monster";
    EXPECT_EQ(soundsAmong({"EVT_GOALS_SKIP"}).size(), 2u);
}

} // namespace
