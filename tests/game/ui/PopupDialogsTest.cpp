// Dialogs go through the one pop-up queue: one on screen at a time, the next when it closes, and an
// achievement's pop-up only while the island's care view is up.
#include "game/GameSceneFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/gameLoader/GenericPromptShowEvent.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/UiFlags.h"
#include "game/goals/Achievement.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/social/PopupQueue.h"
#include "game/ui/common/PopupDialogs.h"
#include "plume/fx/FlashFX.h"
#include "plume/player/Init.h"
#include "plume/render/RenderHandlerLumora.h"
#include "support/AudioEventRecorder.h"
#include "support/MovieObjectFixture.h"
#include "support/ScriptCommandCatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
using testsupport::contractClip;

// The constants table names the movies and the host serves the stubs under the same names, so both
// sides share these strings.
constexpr char kHudFile[] = "hud.swf";
constexpr char kMenuFile[] = "menu.swf";
// Mode ids as ChangeMode takes them. An achievement shows in the care view; the other two are
// views in which it has to wait.
constexpr uint32_t kCareView = 1, kEditView = 3, kCampaignMap = 5;
constexpr char kShade[] = "menus_Prompt.shade";
constexpr char kMonsterLevelUp[] = "LevelUpDialogMonster";

// Takes the clip by value and returns it, so a clip and its methods can be written in one
// expression inside a movie's list.
testsupport::ContractClip withMethods(testsupport::ContractClip clip, std::vector<std::string> methods) {
    clip.methods = std::move(methods);
    return clip;
}

class PopupDialogsTest : public gametest::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // The movie names and the stub files are put in place before the menu manager and the HUD
        // are created, since the tests read their calls and clips from the movies those two hold.
        ConstantsTable& constants = ConstantsTable::GetInstance();
        constants.GetMutable(ConstantId::HudMovie)->SetString(kHudFile);
        constants.GetMutable(ConstantId::RootMenuMovie)->SetString(kMenuFile);
        plume::InitializationParameters params;
        // The player keeps using this host until it is shut down, so the host is a member of the
        // fixture and outlives each test body.
        params.host = &host_;
        plume::init(params);
        // The unnamed clip is the movie's root, which is why its calls are recorded without a
        // path, as in "PushMenu(menu_prompt)".
        host_.addFile(kMenuFile, testsupport::contractMovie(
                                     {withMethods(contractClip(""), {"PushMenu", "PopMenu"}),
                                      withMethods(contractClip("menu_prompt"), {"fillPrompt", "setUid"}),
                                      contractClip(kShade)}));
        // The frame labels matter as much as the methods: a dialog is opened and closed by moving
        // its clip to a label, and the tests read which label it rests on.
        host_.addFile(kHudFile, testsupport::contractMovie(
                                    {contractClip("DialogGoal", {"idle", "activated", "disabled"}),
                                     withMethods(contractClip("DialogGoal.goals"), {"onPopulate"}),
                                     contractClip("DialogRewards", {"idle", "activated", "disabled"}),
                                     withMethods(contractClip("DialogRewards.rewards"), {"onPopulate"}),
                                     contractClip(kMonsterLevelUp),
                                     withMethods(contractClip("achievementShare", {"idle", "show", "hide"}),
                                                 {"enableShare"})}));
        game_->menuManager = new MenuManager();
        game_->hud = new Hud();
        home_ = new MainWorldGameMode(*game_);
        home_->CreateCameras();
        home_->CreateModes();
        game_->SetGameMode(home_);
        // Each test counts entries from an empty queue, whatever the setup may have put there.
        game_->popups.Clear();
    }
    // The queue is emptied and the game mode removed while the HUD and the menus still exist; the
    // movie player goes down after the base fixture is done with the game.
    void TearDown() override {
        game_->popups.Clear();
        game_->SetGameMode(nullptr);
        game_->GetManagers().ClearInstances();
        GameSceneFixture::TearDown();
        plume::shutdown();
        plume::buildStandardMembers(); // other suites read the table without building it
    }
    Calls menuCalls() const { return testsupport::contractCalls(*game_->menuManager->GetMovie()); }
    Calls hudCalls() const { return testsupport::contractCalls(*game_->GetHud()->GetMovie()); }
    // Counts over all calls recorded so far, so the numbers add up within a test: a prompt that is
    // opened, closed and opened again gives 2.
    size_t menuCount(const std::string& call) const {
        const Calls calls = menuCalls();
        return size_t(std::count(calls.begin(), calls.end(), call));
    }
    plume::CharacterHandle hudClip(const char* path) const { return game_->GetHud()->GetMovie()->find(path); }
    // Compares the clip's frame with the label's frame. This tells a dialog that is waiting from
    // one that is on screen, which the queue's count alone can't show.
    bool atLabel(const char* path, const char* label) const {
        const plume::CharacterHandle clip = hudClip(path);
        return clip.getCurrentFrame() == clip.getFrameForLabel(label);
    }

    testsupport::PlumeRecordingHost host_;
    MainWorldGameMode* home_ = nullptr;
};

TEST_F(PopupDialogsTest, ASecondDialogWaitsUntilTheFirstCloses) {
    ShowGenericPrompt("p1", "Really?", "Yes", "No", nullptr, "icon.png");
    EXPECT_EQ(1u, menuCount("PushMenu(menu_prompt)"));
    ShowGoalDialog("g1");
    EXPECT_FALSE(atLabel("DialogGoal", "activated")) << "waits behind the prompt";
    // Closing the front dialog also shows the next one within the same call; no update of the game
    // is needed in between.
    ClosePrompt();
    EXPECT_EQ(1u, menuCount("PopMenu(menu_prompt)"));
    EXPECT_TRUE(atLabel("DialogGoal", "activated"));
    EXPECT_EQ("g1", GetGoalDialogId());
}

TEST_F(PopupDialogsTest, ClosingTheWaitingDialogShowsNothing) {
    ShowGenericPrompt("p1", "Really?", "Yes", "No", nullptr, "icon.png");
    ShowGoalDialog("g1");
    // The goal is closed while it is still second in line. Its entry has to go without disturbing
    // the prompt in front, which leaves one entry.
    CloseGoalDialog();
    EXPECT_TRUE(atLabel("DialogGoal", "disabled"));
    EXPECT_EQ(1u, menuCount("PushMenu(menu_prompt)")) << "the prompt is not shown a second time";
    EXPECT_EQ(1u, game_->popups.GetCount());
    EXPECT_EQ("", GetGoalDialogId());
}

TEST_F(PopupDialogsTest, AnAchievementWaitsForTheCareView) {
    Achievement achievement("ACH_FEED", "feed", "", 0, 0, 0);
    home_->ChangeMode(kEditView);
    // The edit view is not the achievement's view, so it is queued but neither shown nor counted
    // as showing. That leaves the screen free for the prompt that comes next.
    OpenQueuedDialog(hudClip("achievementShare"), "show", "", &achievement, nullptr);
    EXPECT_FALSE(atLabel("achievementShare", "show"));
    EXPECT_FALSE(IsPopupShowing());
    ShowGenericPrompt("p1", "Really?", "Yes", nullptr, nullptr, "icon.png");
    EXPECT_EQ(1u, menuCount("PushMenu(menu_prompt)")) << "a prompt does not wait behind it";
    // The care view returns while the prompt is still up, so the achievement now has its view and
    // waits just for the prompt to close.
    home_->ChangeMode(kCareView);
    ClosePrompt();
    EXPECT_TRUE(atLabel("achievementShare", "show"));
    const Calls calls = hudCalls();
    // Searched for, not compared as a whole, because other calls to the HUD may be on record.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "achievementShare.enableShare(true)"), calls.end());
}

TEST_F(PopupDialogsTest, AGoalOverAnotherPostsClosedThenOpen) {
    testsupport::ScriptCommandCatcher catcher;
    // The event's type number is handed out by the event manager at run time, so the catcher has
    // to ask for it before it is registered.
    catcher.type = engine::swf::FlashScriptCommandEvent::GetType(game_->getEventManager());
    game_->getEventManager().addEventReceiver(&catcher, 1, {});
    ShowGoalDialog("g1");
    ShowGoalDialog("g2");
    // The commands are queued when the dialogs open and reach the catcher here, which therefore
    // sees both goals' commands in the order they were posted.
    game_->getEventManager().dispatchQueuedEvents();
    // The catcher lives on the stack, so it has to be taken off the manager before the test ends.
    game_->getEventManager().removeEventReceiver(&catcher);
    // Each opening posts "closed" before "open", even the first one, where no goal was up; two
    // goals therefore give two pairs.
    EXPECT_EQ(catcher.seen,
              (Calls{"DialogGoal/closed", "DialogGoal/open", "DialogGoal/closed", "DialogGoal/open"}));
    EXPECT_EQ("g2", GetGoalDialogId());
    EXPECT_TRUE(atLabel("DialogGoal", "activated"));
}

TEST_F(PopupDialogsTest, AThirdButtonWithoutASecondIsLeftOut) {
    FillPrompt("p1", "Sure?", "OK", nullptr, "Later", "icon.png");
    FillPrompt("p2", "Sure?", "OK", "No", "Later", "icon.png");
    const Calls calls = menuCalls();
    // The buttons travel as one list, printed with bare commas: "OK,No,Later" is a single
    // argument. In the first prompt the missing second button drops the third as well. The exact
    // comparison also shows that filling a prompt does not open it.
    const Calls fills = {"menu_prompt.fillPrompt(icon.png, Sure?, OK)", "menu_prompt.setUid(p1)",
                         "menu_prompt.fillPrompt(icon.png, Sure?, OK,No,Later)", "menu_prompt.setUid(p2)"};
    EXPECT_EQ(calls, fills);
}

TEST_F(PopupDialogsTest, AnAchievementQueuedOnTheCampaignMapShowsWhenTheCareViewReturns) {
    Achievement achievement("ACH_FEED", "feed", "", 0, 0, 0);
    home_->ChangeMode(kCampaignMap);
    ShowAchievementShare(achievement);
    EXPECT_FALSE(atLabel("achievementShare", "show"));
    // No dialog is closed here; the change of mode alone has to look at the queue again.
    home_->ChangeMode(kCareView);
    EXPECT_TRUE(atLabel("achievementShare", "show")) << "the mode change shows what waited for it";
}

TEST_F(PopupDialogsTest, AnAchievementHiddenWithoutItsAnimationKeepsItsPlace) {
    Achievement achievement("ACH_FEED", "feed", "", 0, 0, 0);
    home_->ChangeMode(kCareView);
    ShowAchievementShare(achievement);
    // Without the animation the clip disappears but its queue entry stays, so the prompt below is
    // held back by a dialog that can't be seen.
    HideAchievementShare("", false);
    EXPECT_FALSE(hudClip("achievementShare").isVisible());
    ShowGenericPrompt("p1", "Really?", "Yes", nullptr, nullptr, "icon.png");
    EXPECT_EQ(0u, menuCount("PushMenu(menu_prompt)")) << "the prompt waits behind the kept entry";
    // With the animation the clip moves to "hide" and the entry is given up, which lets the prompt
    // in at once.
    HideAchievementShare("ACH_FEED", true);
    EXPECT_TRUE(atLabel("achievementShare", "hide"));
    EXPECT_EQ(1u, menuCount("PushMenu(menu_prompt)"));
}

TEST_F(PopupDialogsTest, AGoalSlotFillsTheDialogAndTheRewardsWaitTheirTurn) {
    ShowGoalDialogAt(2);
    // The slot number is written to the inner clip, and onPopulate then tells the movie to fill
    // itself from it.
    EXPECT_EQ(2.0, hudClip("DialogGoal.goals").getMember(plume::String("goal_id")).toNumber());
    const Calls calls = hudCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DialogGoal.goals.onPopulate()"), calls.end());
    EXPECT_TRUE(atLabel("DialogGoal", "activated"));
    ShowGoalRewards(1);
    EXPECT_FALSE(atLabel("DialogRewards", "activated")) << "behind the goal";
    CloseGoalDialog();
    EXPECT_TRUE(atLabel("DialogRewards", "activated"));
    EXPECT_EQ(1.0, hudClip("DialogRewards.rewards").getMember(plume::String("goal_id")).toNumber());
    // Started after the goal has closed, so the one sound on record belongs to closing the
    // rewards.
    testsupport::AudioEventRecorder sounds;
    DisableRewardsDialog();
    EXPECT_TRUE(atLabel("DialogRewards", "disabled"));
    EXPECT_EQ(sounds.Names(), Calls{"EVT_GOALS_CLOSE"});
    EXPECT_EQ(0u, game_->popups.GetCount());
}

TEST_F(PopupDialogsTest, TheMonstersLevelUpComesInAtTheCornerAndLeavesTheScreen) {
    ShowLevelUpDialogMonster("m1");
    const plume::CharacterHandle dialog = hudClip(kMonsterLevelUp);
    EXPECT_TRUE(dialog.isVisible());
    plume::String id;
    EXPECT_STREQ("m1", dialog.getMember(plume::String("monsterId")).toString(id).c_str());
    // Shown at x 0 and parked at x 1000 once closed: the dialog is both hidden and moved away, and
    // opening it has to undo both.
    EXPECT_EQ(0.0f, dialog.getPosition().x);
    CloseLevelUpDialogMonster();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(1000.0f, dialog.getPosition().x);
    EXPECT_EQ(0.0f, dialog.getPosition().y);
    EXPECT_EQ(0u, game_->popups.GetCount());
}

TEST_F(PopupDialogsTest, OneConnectionErrorPromptAtATime) {
    ShowConnectionErrorPrompt("Lost");
    // The first error is still open, so this call adds neither a second push nor another prompt to
    // close later.
    ShowConnectionErrorPrompt("Lost again");
    EXPECT_EQ(1u, menuCount("PushMenu(menu_prompt)"));
    EXPECT_TRUE(IsErrorPromptOpen());
    // The shade is brought up separately, so the check below shows that closing the error prompt
    // takes it down too.
    ShowPromptShade();
    CloseConnectionErrorPrompt();
    EXPECT_EQ(1u, menuCount("PopMenu(menu_prompt)"));
    EXPECT_FALSE(game_->menuManager->GetMovie()->find(kShade).isVisible());
    EXPECT_FALSE(IsErrorPromptOpen());
    // After a close the next error may show again; the count of 2 includes the push from the start
    // of the test.
    ShowConnectionErrorPrompt("Lost");
    EXPECT_EQ(2u, menuCount("PushMenu(menu_prompt)"));
    CloseConnectionErrorPrompt();
}

TEST_F(PopupDialogsTest, TheGameShowsAPromptEventThroughTheQueue) {
    // The braces set the whole record to zero, so the texts that are not filled in below are
    // empty.
    GenericPromptShowEvent prompt{};
    prompt.type = uint16_t(GenericPromptShowEvent::GetType(game_->getEventManager()));
    // With no terminating zero the reader has to stop at the size of the field, or it would run on
    // into the fields that follow. The last check expects exactly that many characters.
    std::memset(prompt.promptId, 'x', sizeof(prompt.promptId)); // no end inside the record
    // Copying one byte less than the field holds keeps the zero from the initialisation as the end
    // of the text.
    std::strncpy(prompt.extra, "icon.png", sizeof(prompt.extra) - 1);
    ShowGoalDialog("g1");
    EXPECT_TRUE(game_->onEvent(prompt)) << "consumed";
    EXPECT_EQ(0u, menuCount("PushMenu(menu_prompt)")) << "behind the goal";
    CloseGoalDialog();
    EXPECT_EQ(1u, menuCount("PushMenu(menu_prompt)"));
    // The prompt was held back until the goal closed, so this also proves that its id was kept for
    // the whole wait.
    EXPECT_EQ(1u, menuCount("menu_prompt.setUid(" + std::string(sizeof(prompt.promptId), 'x') + ")"));
}

} // namespace
