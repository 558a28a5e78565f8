// The developer menu's object as its clip reads it, and its buttons as the clip presses them.
#include "game/WorldModesFixture.h"
#include "support/game/EconomyFixture.h"
#include "support/game/GameDoubles.h"

#include "engine/ui/MovieRecord.h"
#include "game/economy/CampaignProgress.h"
#include "game/economy/Lottery.h"
#include "game/goals/AchievementList.h"
#include "game/goals/GoalManager.h"
#include "game/tutorial/TutorialSequence.h"
#include "game/ui/common/NativeRegistration.h"
#include "game/ui/debug/DebugNatives.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/script/ASObject.h"
#include "plume/script/CallMethod.h"
#include "support/NativeCalls.h"
#include "support/TutorialSteps.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using plume::ASValue;
// Button natives are called directly with an argument list, and their effects are read back from
// the game: time scale, accounts, gifts, campaign index, saves and the menu clip's visibility.
// Most tests run on an economy fixture with a recording game mode, where there is neither a
// close-up nor a combat. The monster button needs the real home island and has a fixture of its
// own. Both fixtures swap in a HUD that contains the menu clip, since several buttons are judged
// by whether they close it.
constexpr char kDebugMenu[] = "debug_menu";

class DebugNativesTest : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The base fixture's HUD is freed before its pointer is overwritten. The new one adds the
        // menu clip that OpenMenu and MenuShown address by name.
        delete game_->hud;
        game_->hud = contractHud_.Make(gametest::gameHudClipsWith({testsupport::contractClip(kDebugMenu)}));
        // The mode notes the seconds it is advanced by in lastSeconds, which is how a time skip is
        // seen.
        mode_ = new gametest::RecordingGameMode(*game_, log_);
        game_->SetGameMode(mode_);
        game_->SetTimeScale(1.0f);
        // The currency and lottery tests go through game_->playerProfile, so a profile has to
        // exist.
        makeProfile();
    }
    void TearDown() override {
        // What skipping the tutorial and the mission buttons leave behind.
        game_->tutorialSequence.Clear();
        game_->goals.Clear();
        game_->achievements.Clear();
        // The mode refers to log_, a member of this fixture, so it is detached while the log still
        // exists.
        game_->SetGameMode(nullptr);
        game_->SetTimeScale(1.0f);
        EconomyFixture::TearDown();
    }
    // The clip is shown directly and not by a native, so a menu found closed later was closed by
    // the button under test.
    void OpenMenu() { hud().SetClipVisible(kDebugMenu, true); }
    bool MenuShown() { return hud().IsClipVisible(kDebugMenu); }

    gametest::CallLog log_;
    gametest::RecordingGameMode* mode_ = nullptr;
    testsupport::NativeCalls Call;
};

TEST_F(DebugNativesTest, TheMenusObjectHoldsEveryMemberInOrderWithTheBuildsVersion) {
    const std::vector<std::string> expected{
        "debugTitle",         "version",           "skipTuto",           "giveHardCurrency",
        "giveFriendCurrency", "giveSoftCurrency",  "leakMemory",         "playerLevelUp",
        "unlockMission",      "unlockAllMissions", "normalAcceleration", "firstAcceleration",
        "secondAcceleration", "thirdAcceleration", "fourthAcceleration", "showMonsterLevelUp",
        "monsterLevelUp",     "monsterLevel",      "inCombat",           "winCombat",
        "loseCombat",         "resetGame",         "restartGame",        "resetGameWithSave",
        "winSpecialLottery"};
    const MovieRecord built = BuildDebugMenu();
    std::vector<std::string> order;
    for (const auto& member : built.GetMembers())
        order.push_back(member.first);
    EXPECT_EQ(order, expected);

    // The object the clip gets has each of them with its value (its table keeps an order of its own).
    plume::smart_ptr<plume::Player> player(new plume::Player);
    // This helper has a player behind it because the native answers with a script object; the
    // fixture's own Call has none.
    testsupport::NativeCalls call(player.get());
    NativeGetDebugInfo(call({}));
    plume::ASObject* menu = call.result.toObject();
    ASSERT_TRUE(menu);
    for (const auto& member : built.GetMembers()) {
        ASValue value;
        ASSERT_TRUE(menu->getMemberByName(plume::String(member.first.c_str()), &value)) << member.first;
        EXPECT_EQ(std::string(value.toString()), std::string(ASValue(member.second).toString()))
            << member.first;
        // Equal strings are not enough, as the number 1 and the text "1" read alike, so the types
        // are compared too.
        EXPECT_EQ(value.getType(), member.second.getType()) << member.first;
    }
    EXPECT_EQ(std::string(built.Get("version").toString()), "1.0.0 sample");
    EXPECT_EQ(std::string(built.Get("debugTitle").toString()), "Horrible Debug Menu");
    // An undefined value also converts to false, so the type is checked before the value.
    EXPECT_EQ(built.Get("showMonsterLevelUp").getType(), ASValue::BOOLEAN);
    EXPECT_FALSE(built.Get("showMonsterLevelUp").toBool()) << "no zoom mode";
    EXPECT_FALSE(built.Get("inCombat").toBool()) << "no combat mode";
}

TEST_F(DebugNativesTest, AnAccelerationChoiceSetsTheSpeedOrSkipsTimeAndAlwaysClosesTheMenu) {
    // Choices 0 to 2 set the time scale to 1, 60 or 3600. Choices 3 and 4 keep the scale and
    // advance the state by 3600 or 21600 seconds, one or six hours. The values 5 and -1 lie
    // outside the choices and change neither.
    struct Case {
        int choice;
        float scale;
        float skipped; // -1: the state did not advance
    } const cases[] = {
        {0, 1.0f, -1.0f},    {1, 60.0f, -1.0f}, {2, 3600.0f, -1.0f}, {3, 7.0f, 3600.0f},
        {4, 7.0f, 21600.0f}, {5, 7.0f, -1.0f},  {-1, 7.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // No choice sets a scale of 7, so finding it afterwards proves the scale was left alone.
        game_->SetTimeScale(7.0f);
        mode_->lastSeconds = -1.0f;
        // Every choice closes the menu, so each round has to open it again.
        OpenMenu();
        NativeAccelerationButton(Call({ASValue(c.choice)}));
        EXPECT_FLOAT_EQ(game_->GetTimeScale(), c.scale);
        EXPECT_FLOAT_EQ(mode_->lastSeconds, c.skipped);
        EXPECT_FALSE(MenuShown());
    }
    game_->SetTimeScale(60.0f);
    NativeCheatAccelerateTime(Call({}));
    EXPECT_FLOAT_EQ(game_->GetTimeScale(), 1.0f);
}

// The name the developer menu calls reaches the function that sets the normal speed.
TEST_F(DebugNativesTest, TheRegisteredCheatAccelerateTimeReturnsTheGameToNormalSpeed) {
    // The variable is set just around the registration and removed at once, so later tests in the
    // same process do not inherit it.
    setenv("FABLEMOOR_DEVELOPMENT", "1", 1);
    RegisterHudNatives();
    unsetenv("FABLEMOOR_DEVELOPMENT");
    ASValue native;
    // The native is looked up by its script name among the built-in members of Object, so a
    // missing or misspelled registration stops the test here.
    ASSERT_TRUE(
        plume::getBuiltinMember(plume::BUILTIN_OBJECT, plume::String("NativeCheatAccelerateTime"), &native));
    game_->SetTimeScale(60.0f);
    ASValue result;
    plume::ASEnvironment env(nullptr);
    // The call takes the script route with no arguments. A name bound to some other function would
    // leave the scale at 60.
    plume::call_method(&result, native, &env, ASValue(), 0, env.stackSize() - 1, "NativeCheatAccelerateTime");
    EXPECT_FLOAT_EQ(game_->GetTimeScale(), 1.0f);
}

TEST_F(DebugNativesTest, TheCurrencyButtonsAddTheConstantsAmountsToTheirAccounts) {
    // Three different amounts, so a gift paid into the wrong account cannot pass unnoticed.
    setInt(ConstantId::DebugHardCurrencyGift, 10000);
    setInt(ConstantId::DebugSoftCurrencyGift, 20000);
    setInt(ConstantId::DebugFriendCurrencyGift, 30000);
    game::player::PlayerProfile& player = *game_->playerProfile;
    const int32_t hard = player.hardAccount.GetBalance();
    const int32_t soft = player.softAccount.GetBalance();
    const int32_t friends = player.friendAccount.GetBalance();
    NativeGiveHardCurrencyButton(Call({}));
    NativeGiveSoftCurrencyButton(Call({}));
    // The second press shows that the gift is added and not set: 2 × 20000 gives the 40000
    // expected below.
    NativeGiveSoftCurrencyButton(Call({}));
    NativeGiveFriendCurrencyButton(Call({}));
    EXPECT_EQ(player.hardAccount.GetBalance(), hard + 10000);
    EXPECT_EQ(player.softAccount.GetBalance(), soft + 40000);
    EXPECT_EQ(player.friendAccount.GetBalance(), friends + 30000);
}

TEST_F(DebugNativesTest, TwoPressesOfTheSpecialLotteryGiveOnePrize) {
    constexpr char kSpecial[] = "special_prize";
    setString(ConstantId::SpecialGift, kSpecial);
    Lottery& lottery = game_->lottery;
    // With the gifts cleared, the draws below can find only what the two presses left.
    lottery.ClearGifts();
    NativeWinSpecialLottery(Call({}));
    NativeWinSpecialLottery(Call({}));
    EXPECT_EQ(lottery.PickGift(1), kSpecial);
    EXPECT_EQ(lottery.PickGift(1), "") << "no gift is left to draw";
    // Two presses and two draws still leave a single unit in the inventory.
    EXPECT_EQ(game_->playerProfile->GetInventory().GetCount(kSpecial), 1);
}

TEST_F(DebugNativesTest, TheSkipTutorialButtonEndsTheTutorialSavesAtOnceAndClosesTheMenu) {
    game_->lastSaveTime = 0;
    // This save is only queued, as the next check confirms. The button must then both write a save
    // and leave none waiting.
    game_->SaveGame(false, false);
    ASSERT_EQ(pendingSaves(), 1);
    // The step keeps the tutorial from finishing by itself, so its end is the button's doing.
    testsupport::AddWaitingStep(game_->tutorialSequence);
    game_->tutorialSequence.Start();
    ASSERT_TRUE(game_->tutorialSequence.IsRunning());
    OpenMenu();
    NativeSkipTutorialButton(Call({}));
    EXPECT_FALSE(game_->tutorialSequence.IsRunning());
    EXPECT_TRUE(game_->goals.IsStarted()) << "the goals follow";
    EXPECT_NE(game_->lastSaveTime, 0) << "saved now";
    EXPECT_EQ(pendingSaves(), 0);
    EXPECT_FALSE(MenuShown());
}

TEST_F(DebugNativesTest, TheMissionButtonsUnlockTheNextMissionUpToTheLastOrAllAtOnce) {
    CampaignProgress& campaign = game_->campaign;
    for (const char* id : {"M1", "M2", "M3"}) {
        auto mission = boost::make_shared<MissionRecord>();
        mission->id = id;
        campaign.AddMission(mission);
    }
    // With three missions the index climbs to 3, one past the last mission's index of 2, and a
    // fourth press leaves it there.
    const int32_t unlocked[] = {1, 2, 3, 3};
    for (const int32_t expected : unlocked) {
        NativeUnlockMission(Call({}));
        EXPECT_EQ(campaign.GetUnlockedIndex(), expected);
    }
    campaign.SetUnlockedIndex(0);
    NativeUnlockAllMissions(Call({}));
    // Unlocking all stops at index 2 instead: M3 is current and the missions before it count as
    // completed.
    EXPECT_EQ(campaign.GetUnlockedIndex(), 2) << "the last mission current";
    EXPECT_TRUE(campaign.IsMissionCompleted("M2"));
    EXPECT_TRUE(campaign.IsCurrentMission("M3"));
}

TEST_F(DebugNativesTest, TheMonsterAndCombatButtonsDoNothingOutsideTheirModes) {
    OpenMenu();
    // Each of the three buttons would have something to act on only in its own mode, so the menu
    // staying open is the sign that they did nothing.
    NativeMonsterLevelUpButton(Call({}));
    NativeWinCombatButton(Call({}));
    NativeLoseCombatButton(Call({}));
    EXPECT_TRUE(MenuShown()) << "no zoom view, no combat: the menu stays";
}

// The monster button in the home island's close-up.
class DebugZoomNativesTest : public gametest::WorldModesFixture {
protected:
    void SetUp() override {
        WorldModesFixture::SetUp();
        delete game_->hud;
        game_->hud = contractHud_.Make(gametest::gameHudClipsWith({testsupport::contractClip(kDebugMenu)}));
    }
    void TearDown() override {
        // The test ends in the close-up, so the island returns to the care view before the base
        // fixture tears down.
        home_->ChangeMode(kCareMode);
        WorldModesFixture::TearDown();
    }
    static constexpr uint32_t kCareMode = 1;
    testsupport::NativeCalls Call;
};

TEST_F(DebugZoomNativesTest, InTheCloseUpTheMonsterButtonShowsAndRaisesTheMonsterALevel) {
    const boost::intrusive_ptr<MonsterInstance> monster = pickableMonster(vector3df(3, 0, 3), 2);
    // Being on the home island is not enough: the flag is false in the care view and turns true
    // only after the zoom.
    EXPECT_FALSE(BuildDebugMenu().Get("showMonsterLevelUp").toBool()) << "the care view";
    home_->ZoomOnMonster(monster);
    EXPECT_TRUE(BuildDebugMenu().Get("showMonsterLevelUp").toBool());
    EXPECT_FALSE(BuildDebugMenu().Get("inCombat").toBool());
    hud().SetClipVisible(kDebugMenu, true);
    NativeMonsterLevelUpButton(Call({}));
    // One press takes the monster from level 2 to 3, and this time the menu closes, unlike outside
    // the close-up.
    EXPECT_EQ(monster->GetEvolutionLevel(), 3u);
    EXPECT_FALSE(hud().IsClipVisible(kDebugMenu));
}

} // namespace
