// The natives of the menu buttons, the banner, the texts the movies ask for and the screen size.
#include "TextTables.h"
#include "support/game/ContractHud.h"
#include "support/game/EconomyFixture.h"

#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/MenuManager.h"
#include "game/economy/CampaignProgress.h"
#include "game/economy/MissionRecord.h"
#include "game/social/NetworkStatus.h"
#include "game/ui/combat/CombatNatives.h"
#include "game/ui/common/MenuNatives.h"
#include "game/ui/common/UiNatives.h"
#include "platform/apple/AdBanner.h"
#include "support/LogCapture.h"
#include "support/MovieObjectFixture.h"
#include "support/NativeCalls.h"
#include "support/ScriptCommandCatcher.h"
#include "support/ScriptMembers.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::contractClip;

// These table numbers matter just inside the test: Name ties a number to the name a lookup uses,
// so 1 answers to Menus, and Add files a row under that number with its text and its symbol.
constexpr int32_t kMenuTable = 1;
constexpr int32_t kStoryTable = 2;
constexpr int32_t kEncounterTable = 3;
// The tracking test filters on this event number and takes the first value of the event as the
// action, which it compares with kOnlineButtonAction.
constexpr int32_t kUiActionEvent = 23030;
constexpr int32_t kOnlineButtonAction = 35370;

// Runs the natives as a movie would, through Call, against a game whose menu and HUD movies record
// the script calls they receive. A native's answer is read from Call.result, which the next call
// reuses, so a test must check it before calling again.
class MenuNativesTest : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        testsupport::ContractClip root = contractClip("");
        // The root clip has the empty path. PopMenu and ResizeMenus have to be among its methods,
        // because the tests expect those calls in the record of this movie.
        root.methods = {"PushMenu", "PopMenu", "PopTopMenu", "ResizeMenus", "RootLoadSwf", "RootUnLoadSwf"};
        game_->menuManager = contractHud_.MakeMenus({root, contractClip("menu_Bag")});
        texts_.Name(kMenuTable, "Menus");
        texts_.Add(kMenuTable, 0, "You won", "WinLose_Details_Win");
        texts_.Add(kMenuTable, 1, "You lost", "WinLose_Details_Lose");
        texts_.Name(kStoryTable, "StoryMode");
        // The symbol is the mission's id with an ending for the outcome: m7 has a victory text and
        // no defeat text, while e2 in the encounter table has a defeat text. The uneven rows let a
        // test tell a mission's own text from a missing one.
        texts_.Add(kStoryTable, 0, "The bridge is yours", "m7_VICT");
        texts_.Name(kEncounterTable, "Encounter");
        texts_.Add(kEncounterTable, 0, "The wolves won", "e2_DEF");
        texts_.Load();
        game_->SetLocalizationService(texts_.Get());
    }
    void TearDown() override {
        // The game lets go of the tables here, while texts_ still exists; the member is destroyed
        // after TearDown has returned.
        game_->SetLocalizationService(nullptr);
        // The banner and the network status are reached through GetInstance and outlive the
        // fixture, so a waiting request or a probe left behind would change the outcome of a later
        // test.
        NativeHideBanner(Call({}));
        NetworkStatus::GetInstance()->SetProbe(nullptr);
        EconomyFixture::TearDown();
    }
    // Gives the native's answer as text: the native writes it into Call.result, and that is read
    // before another call can overwrite it.
    std::string Text(std::vector<plume::ASValue> arguments) {
        NativeGetString(Call(arguments));
        return testsupport::scriptText(Call.result);
    }
    // Files a mission or an encounter and selects it. Selection goes by node id, while the texts
    // go by mission id: m7 is selected as m7_node, yet its victory text is looked up as m7_VICT.
    void SelectMission(const std::string& id, bool encounter) {
        auto mission = boost::make_shared<MissionRecord>();
        mission->id = id;
        mission->nodeId = id + "_node";
        mission->isEncounter = encounter;
        CampaignProgress& campaign = game_->campaign;
        if (encounter)
            campaign.AddEncounter(mission);
        else
            campaign.AddMission(mission);
        campaign.SelectMission(mission->nodeId);
    }
    // Counts the entries of standard output that equal the text as a whole, so the closing line
    // break has to be part of the text. The count covers the capture's whole life and does not
    // start again between two checks.
    static size_t Lines(const testsupport::LogCapture& log, const std::string& text) {
        const std::vector<std::string> texts = log.textsOf(twf::kStandardOutput);
        return size_t(std::count(texts.begin(), texts.end(), text));
    }
    std::vector<std::string> MenuCalls() const {
        return testsupport::contractCalls(*game_->GetMenuManager()->GetMovie());
    }

    gametest::TextTables texts_;
    testsupport::NativeCalls Call;
};

TEST_F(MenuNativesTest, ATextWithoutItsTableOrKeyIsNotAStringAndSaysSo) {
    testsupport::LogCapture log;
    EXPECT_EQ(Text({plume::ASValue("Menus")}), "NAS");
    // The absent second argument reads as an empty symbol, which is why two spaces stand before
    // the word failed.
    EXPECT_EQ(Lines(log, "The string with tableSymbol Menus and stringSymbol  failed...\n"), 1u);
    EXPECT_EQ(Text({}), "NAS");
    // No mission is selected here, so the details symbol is read from the Menus table like an
    // ordinary text.
    EXPECT_EQ(Text({plume::ASValue("Menus"), plume::ASValue("WinLose_Details_Lose")}), "You lost");
}

TEST_F(MenuNativesTest, TheWinOrLoseDetailsOfASelectedMissionAreTheMissionsOwnTexts) {
    const plume::ASValue menus("Menus");
    EXPECT_EQ(Text({menus, plume::ASValue("WinLose_Details_Win")}), "You won") << "no mission selected";
    SelectMission("m7", false);
    EXPECT_EQ(Text({menus, plume::ASValue("WinLose_Details_Win")}), "The bridge is yours");
    // With a mission selected, a text it lacks comes back empty: neither the NAS of a failed plain
    // lookup nor the general You lost from the Menus table.
    EXPECT_EQ(Text({menus, plume::ASValue("WinLose_Details_Lose")}), "") << "m7_DEF is not there";
    // Selecting an encounter moves the lookup to the Encounter table: e2 and the losing outcome
    // give e2_DEF.
    SelectMission("e2", true);
    EXPECT_EQ(Text({menus, plume::ASValue("WinLose_Details_Lose")}), "The wolves won");
}

TEST_F(MenuNativesTest, AWideScreenIsLaidOutOnAStageOfTheSameShape) {
    // The metrics have to be set before the two natives run, since neither is given a size. Both
    // must then report the same pair, one to the menus and one to the HUD, or the two layers would
    // be laid out differently.
    game_->setWindowMetrics(2048, 1536, 1.0f);
    NativeUpdateMenusResolution(Call({}));
    NativeUpdateHUDResolution(Call({}));
    EXPECT_EQ(MenuCalls().back(), "ResizeMenus(2048, 769)");
    EXPECT_EQ(gametest::ContractHud::Calls(hud()).back(), "containerCare.resizeHUD(2048, 769)");
}

// Without a network a request waits; the second call does not even ask again.
TEST_F(MenuNativesTest, TheBannerIsShownOnceUntilItIsHidden) {
    NetworkStatus::GetInstance()->SetProbe([] { return false; });
    NetworkStatus::GetInstance()->IsReachable(true);
    testsupport::LogCapture log;
    NativeShowBanner(Call({}));
    NativeShowBanner(Call({}));
    // Two calls have been made but one line was logged: the second call found the request still
    // waiting and returned before the network check.
    EXPECT_EQ(Lines(log, "ShowBanner: no network\n"), 1u);
    EXPECT_TRUE(AdBanner::GetInstance()->HasPendingRequest());
    NativeHideBanner(Call({}));
    EXPECT_FALSE(AdBanner::GetInstance()->HasPendingRequest());
    // Hiding dropped the request, so this call goes through the network check again. The log
    // counts from the start of the test, hence two lines in total.
    NativeShowBanner(Call({}));
    EXPECT_EQ(Lines(log, "ShowBanner: no network\n"), 2u);
}

TEST_F(MenuNativesTest, AMenuIsPoppedByNameOrTheTopOneWithoutAName) {
    NativePopMenu(Call({plume::ASValue("menu_Bag")}));
    NativePopMenu(Call({}));
    NativePopMenu(Call({plume::ASValue(3.0)}));
    // The record tells a call without an argument from one with an empty text. The number 3 is not
    // converted to a name: it reads as an empty text and is still passed on, so it must not be
    // mistaken for a request to pop the top menu.
    EXPECT_EQ(MenuCalls(), (std::vector<std::string>{"PopMenu(menu_Bag)", "PopMenu()", "PopMenu(\"\")"}))
        << "without an argument the top one; a number names no menu";
}

TEST_F(MenuNativesTest, AnUnknownGameModeIsRefusedWithAWarning) {
    testsupport::LogCapture log;
    NativeChangeGameMode(Call({plume::ASValue(1.0)}));
    EXPECT_EQ(Lines(log, "WARNING!! NativeChangeGameMode called with an unknown mode!!\n"), 1u);
    // Mode 0 is accepted: the count stays at the one line that mode 1 caused.
    NativeChangeGameMode(Call({plume::ASValue(0.0)}));
    EXPECT_EQ(Lines(log, "WARNING!! NativeChangeGameMode called with an unknown mode!!\n"), 1u);
}

TEST_F(MenuNativesTest, TheResourcePathIsKindZerosAlone) {
    setString(ConstantId::ResourcePath, "data/menus/");
    NativeGetPathToResource(Call({plume::ASValue(0.0)}));
    EXPECT_EQ(testsupport::scriptText(Call.result), "data/menus/");
    // Call.result still holds the path from the call before, so the empty text shows that the
    // native writes an answer for other kinds too and does not leave the old one standing.
    NativeGetPathToResource(Call({plume::ASValue(1.0)}));
    EXPECT_EQ(testsupport::scriptText(Call.result), "");
}

// The language changes at once; the save waits for the frame's end.
TEST_F(MenuNativesTest, ChoosingALanguageLoadsItAndSavesAtTheFramesEnd) {
    // The count is compared with its value before the call, so saves already waiting after the
    // set-up do not matter.
    const int32_t saves = pendingSaves();
    NativeSetLocal(Call({plume::ASValue(0.0)}));
    EXPECT_EQ(texts_.Get()->GetCurrentLanguage(), 0);
    EXPECT_EQ(pendingSaves(), saves + 1);
}

TEST_F(MenuNativesTest, TheWinOrLoseScreensCloseIsHeardAtOnce) {
    testsupport::ScriptCommandCatcher catcher;
    catcher.type = engine::swf::FlashScriptCommandEvent::GetType(game_->getEventManager());
    game_->getEventManager().addEventReceiver(&catcher, 1, {});
    // The queue is not dispatched between this call and the check, so the catcher can have heard
    // the command only if it was sent during the call itself.
    NativeWinLoseScreenClosed(Call({}));
    // The manager was given the address of a local object, so the catcher has to be taken off
    // before the test returns.
    game_->getEventManager().removeEventReceiver(&catcher);
    EXPECT_EQ(catcher.seen, std::vector<std::string>{"WinLoseDialog/closed"});
}

TEST_F(MenuNativesTest, AHiddenMenuClearsEveryBottomBarHighlight) {
    testsupport::ScriptCommandCatcher catcher;
    catcher.type = engine::swf::FlashScriptCommandEvent::GetType(game_->getEventManager());
    game_->getEventManager().addEventReceiver(&catcher, 1, {});
    // The HUD may already have recorded calls during the set-up; remembering their number lets the
    // check look at what came after.
    const size_t before = gametest::ContractHud::Calls(hud()).size();
    NativeMenuOnHide(Call({}));
    // The queue is emptied while the catcher is still registered, so a command that was posted
    // rather than sent at once is heard as well.
    game_->getEventManager().dispatchQueuedEvents();
    game_->getEventManager().removeEventReceiver(&catcher);
    EXPECT_EQ(catcher.seen, std::vector<std::string>{"Menu/closed"});
    std::vector<std::string> cleared;
    // The whole list is compared, so the order of the names counts, and an extra or a missing
    // highlight call fails the test.
    for (const char* name : {"options", "friends", "story", "shop", "edit", "bag", "tarnwick"})
        cleared.push_back(std::string("bottomBar.menuHighlight(") + name + ", false)");
    const std::vector<std::string> calls = gametest::ContractHud::Calls(hud());
    EXPECT_EQ(std::vector<std::string>(calls.begin() + std::ptrdiff_t(before), calls.end()), cleared);
}

TEST_F(MenuNativesTest, TheOnlineButtonBringsTheMenuButtonBackAndIsTracked) {
    // The observer is a lambda without captures, so it can reach the vector only because it is
    // static. A static vector keeps its content from one run of the test to the next, hence the
    // clear.
    static std::vector<int32_t> actions;
    actions.clear();
    TrackingEvents::SetEnabled(true);
    TrackingEvents::SetObserver([](int32_t id, const std::vector<int32_t>& values) {
        if (id == kUiActionEvent && !values.empty()) actions.push_back(values[0]);
    });
    // The button is hidden first; otherwise its being visible at the end would prove nothing about
    // the native.
    hud().SetClipVisible("bottomBar.btn_menu", false);
    NativeMenuOnlineOnUp(Call({}));
    // The observer is set on the class, not on the fixture, so it would go on collecting in later
    // tests if it stayed.
    TrackingEvents::SetObserver(nullptr);
    EXPECT_EQ(actions, std::vector<int32_t>{kOnlineButtonAction});
    const std::vector<std::string> calls = gametest::ContractHud::Calls(hud());
    // Searched for rather than compared with the last call, because the native may make other
    // calls on the HUD around it.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "bottomBar.checkForClosingMenu(true)"), calls.end());
    EXPECT_TRUE(hud().IsClipVisible("bottomBar.btn_menu")) << "shown after its reset";
}

} // namespace
