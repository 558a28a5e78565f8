// The natives of the menu stack, the screen, the loaded menu movies, the prompt and the commands,
// called as the player calls them, on the game's HUD and menu movies.
#include "TextTables.h"
#include "support/game/ContractHud.h"
#include "support/game/EconomyFixture.h"
#include "support/game/SampleMovies.h"

#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/UiMovie.h"
#include "game/ui/baginbox/InboxBagNatives.h"
#include "game/ui/combat/CombatNatives.h"
#include "game/ui/common/PopupDialogs.h"
#include "game/ui/common/PromptNatives.h"
#include "game/ui/common/UiNatives.h"
#include "game/ui/goals/GoalNatives.h"
#include "game/ui/hud/EditNatives.h"
#include "game/ui/options/OptionsMenu.h"
#include "game/ui/shop/ShopMenus.h"
#include "platform/apple/AdBanner.h"
#include "plume/fx/FlashFX.h"
#include "support/AudioEventRecorder.h"
#include "support/LogCapture.h"
#include "support/MovieObjectFixture.h"
#include "support/NativeCalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::contractClip;

// Writes each command down as command/argument/text/value, so "GenericPrompt/Yes/uid7/1" carries
// all four parts and "AbortFightClicked///0" has two empty ones. The type is compared before the
// cast, since the cast is valid only for script command events; other events are passed on by
// returning false.
struct CommandCatcher : twf::EventReceiver {
    bool onEvent(twf::CoreEvent& event) override {
        if (event.type != type) return false;
        const auto& command = static_cast<const engine::swf::FlashScriptCommandEvent&>(event);
        seen.push_back(command.GetCommand() + "/" + command.GetArgument() + "/" + command.GetText() + "/" +
                       std::to_string(command.value));
        return true;
    }
    // The event manager hands out the number at run time, so SetUp fills it in before it registers
    // the catcher.
    int32_t type = 0;
    std::vector<std::string> seen;
};

constexpr char kChestPrompt[] = "menus_Prompt.chest_prompt";
constexpr int32_t kChestPickEvent = 35392;

// The values of each chest pick tracked; the tracking observer is a plain function.
std::vector<std::vector<int32_t>>& chestPicks() {
    // Shared by all tests of the program, so a test that uses it has to empty it first.
    static std::vector<std::vector<int32_t>> picks;
    return picks;
}

// Calls the natives through Call and reads two records: MenuCalls() for what the menu movie was
// told and Posted() for the commands sent to the game.
class UiNativesTest : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        testsupport::ContractClip root = contractClip("");
        // RootLoadSwf is only recorded here and brings in no movie, so the tests call the "was
        // loaded" natives themselves.
        root.methods = {"PushMenu", "PopMenu", "ResizeMenus", "RootLoadSwf", "RootUnLoadSwf"};
        testsupport::ContractClip options = contractClip("menu_options");
        options.methods = {"setHelp"};
        testsupport::ContractClip entry = contractClip("menu_options.option4");
        entry.methods = {"onPopulate"};
        game_->menuManager =
            contractHud_.MakeMenus({root, options, entry, contractClip("menu_prompt"),
                                    contractClip("menus_Prompt"), contractClip(kChestPrompt)});
        catcher_.type = engine::swf::FlashScriptCommandEvent::GetType(game_->getEventManager());
        game_->getEventManager().addEventReceiver(&catcher_, 1, {});
    }
    void TearDown() override {
        // The event manager holds a plain pointer to the catcher, so it has to be taken out while
        // the game still exists and before the fixture's members are destroyed.
        game_->getEventManager().removeEventReceiver(&catcher_);
        EconomyFixture::TearDown();
    }

    std::vector<std::string> MenuCalls() const {
        return testsupport::contractCalls(*game_->GetMenuManager()->GetMovie());
    }
    std::vector<std::string> Posted() {
        // Commands wait in the queue until they are dispatched, so without this the list would
        // lack the latest ones. The result holds everything seen since SetUp, not just what is
        // new.
        game_->getEventManager().dispatchQueuedEvents();
        return catcher_.seen;
    }

    testsupport::NativeCalls Call;
    CommandCatcher catcher_;
};

TEST_F(UiNativesTest, PushAndPopDriveTheMenuStack) {
    plume::CharacterHandle options = game_->GetMenuManager()->GetMovie()->find("menu_options");
    // Disabled by hand to show that the push itself enables the clip. The pop without an argument
    // passes no name on, hence the bare PopMenu().
    options.setEnabled(false);
    NativePushMenu(Call({plume::ASValue("menu_options")}));
    EXPECT_TRUE(options.isEnabled());
    NativePopMenu(Call({}));
    EXPECT_EQ(MenuCalls(), (std::vector<std::string>{"PushMenu(menu_options)", "PopMenu()"}));
}

TEST_F(UiNativesTest, TheScreenHeightIsScaledToAStage1024Wide) {
    struct Case {
        int width, height, stage;
    };
    // The height is scaled by 1024 / width, cut to a whole number and raised by one. 480 x 320
    // gives 682.67, so 682 + 1 = 683, and 1024 x 768 gives 768 + 1 = 769. A width of 0 gives 0
    // instead of a division by zero.
    for (const Case& c : {Case{480, 320, 683}, Case{1024, 768, 769}, Case{2048, 1536, 769}, Case{0, 320, 0}})
        EXPECT_EQ(NativeStageHeight(c.width, c.height), c.stage) << c.width << " x " << c.height;

    int32_t width = 0, height = 0;
    GetUiScreenSize(&width, &height);
    NativeGetScreenWidth(Call({}));
    EXPECT_EQ(Call.result.toNumber(), width);
    NativeGetScreenHeight(Call({}));
    const int stage = NativeStageHeight(width, height);
    EXPECT_EQ(Call.result.toNumber(), stage);
    NativeUpdateHUDResolution(Call({}));
    NativeUpdateMenusResolution(Call({}));
    // The width is passed on as it is and only the height is scaled. The HUD and the menus have to
    // be given the same pair, or the two would be laid out for different stages.
    const std::string size = std::to_string(width) + ", " + std::to_string(stage) + ")";
    EXPECT_EQ(gametest::ContractHud::Calls(hud()).back(), "containerCare.resizeHUD(" + size);
    EXPECT_EQ(MenuCalls().back(), "ResizeMenus(" + size);
}

TEST_F(UiNativesTest, ALoadedMenuMovieGivesTheHudItsTouchesBackAndOptionsResetTheMenuButton) {
    game_->GetMenuManager()->RootLoadSwf("BagMenu");
    // Takes the touches away by hand, as they are while a menu's movie loads, so that the native
    // has something to give back.
    hud().inputEnabled = false;
    NativeBagSwfWasLoaded(Call({}));
    EXPECT_TRUE(hud().inputEnabled);
    EXPECT_TRUE(hud().IsClipVisible("bottomBar.btn_menu"));
    game_->GetMenuManager()->RootLoadSwf("OptionsMenu");
    hud().inputEnabled = false;
    NativeOptionsSwfWasLoaded(Call({}));
    EXPECT_TRUE(hud().inputEnabled);
    // Unlike the bag, which leaves the menu button showing, the options hide it, put it back to
    // "init" and tell the bar to check for a closing menu.
    EXPECT_FALSE(hud().IsClipVisible("bottomBar.btn_menu"));
    EXPECT_EQ(hud().GetClip("bottomBar.btn_menu").label, "init");
    EXPECT_EQ(gametest::ContractHud::Calls(hud()).back(), "bottomBar.checkForClosingMenu(true)");
}

// Without a network the banner waits to be shown; closing the options drops that too.
TEST_F(UiNativesTest, ClosingTheOptionsHidesTheirAdBanner) {
    AdBanner* banner = AdBanner::GetInstance();
    ASSERT_NE(banner, nullptr);
    banner->ShowBanner(false);
    // Makes sure there is a shown or waiting banner to drop; otherwise the checks after closing
    // would pass without proving anything.
    ASSERT_TRUE(banner->HasPendingRequest() || banner->IsShown());
    ShowOptionsMenu();
    CloseOptionsMenu();
    EXPECT_FALSE(banner->IsShown());
    EXPECT_FALSE(banner->HasPendingRequest());
}

TEST_F(UiNativesTest, AHelpEntryAskedForWhileTheOptionsLoadShowsOnceTheyHaveLoaded) {
    // Nothing is pushed yet: page 4 and section 9 are kept until the movie reports that it has
    // loaded. That report pushes the menu and then passes the two numbers to setHelp.
    OpenOptionsMenu(4, 9);
    EXPECT_EQ(MenuCalls(), std::vector<std::string>{"RootLoadSwf(OptionsMenu)"});
    EXPECT_TRUE(hud().inputEnabled) << "a refused load keeps the HUD's touches";
    NativeOptionsSwfWasLoaded(Call({}));
    NativeOptionsSwfWasLoaded(Call({})); // stray: the options already showed
    // The entry filled here is option4, the one whose clip SetUp provides, matching the page the
    // options were opened on.
    PopulateOptionsMenuEntry();
    CloseOptionsMenu();
    EXPECT_EQ(MenuCalls(),
              (std::vector<std::string>{"RootLoadSwf(OptionsMenu)", "PushMenu(menu_options)",
                                        "menu_options.setHelp(4, 9)", "menu_options.option4.onPopulate()",
                                        "PopMenu(menu_options)", "RootUnLoadSwf(OptionsMenu)"}))
        << "the help entry shows once";
    EXPECT_EQ(game_->GetFullScreenMenuCount(), 0) << "the one menu shown is closed: the world is back";
}

TEST_F(UiNativesTest, ThePromptsAnswerClosesItAndPostsYesNoOrCancel) {
    // Each answer closes the queued prompt; the id is the second argument converted to text.
    const plume::ASValue null(static_cast<plume::ASObject*>(nullptr));
    // The answer is cut to a whole number, so 1.9 counts as 1 and means yes. Text that is no
    // number becomes 0 and means no, while null becomes -1 and means cancel, like -1 itself. The
    // value 2 matches no answer. A missing id is posted as "undefined" and the number 3 as "3".
    const plume::ASValue answers[][2] = {{plume::ASValue(1.9), plume::ASValue("uid7")},
                                         {plume::ASValue(0.0), plume::ASValue()},
                                         {null, plume::ASValue("X")},
                                         {plume::ASValue("no number"), plume::ASValue(3)},
                                         {plume::ASValue(2.0), plume::ASValue("two")},
                                         {plume::ASValue(-1.0), plume::ASValue()}};
    for (const auto& answer : answers) {
        // A new prompt for each answer, so that every answer has one of its own to close.
        ShowGenericPrompt("uid", "Go on?", "Yes", "No", nullptr, nullptr);
        NativeReplyPrompt(Call({answer[0], answer[1]}));
    }
    EXPECT_EQ(Posted(), (std::vector<std::string>{"GenericPrompt/Yes/uid7/1", "GenericPrompt/No/undefined/0",
                                                  "GenericPrompt/Cancel/X/-1", "GenericPrompt/No/3/0",
                                                  "GenericPrompt/Cancel/undefined/-1"}))
        << "2 posts nothing";
    std::vector<std::string> shownAndClosed;
    // Six answers give twelve calls, although just five commands are posted: the answer 2 closes
    // its prompt as well.
    for (size_t i = 0; i < 6; ++i)
        shownAndClosed.insert(shownAndClosed.end(), {"PushMenu(menu_prompt)", "PopMenu(menu_prompt)"});
    EXPECT_EQ(MenuCalls(), shownAndClosed) << "every answer closes it";
}

// The money-purchase prompt numbers yes, no and cancel 2, 1, 0; a null answer or another number
// posts nothing, and so does a combat action past the three.
TEST_F(UiNativesTest, TheCombatAndMoneyPromptsPostTheirAnswersAndTheirPresses) {
    const plume::ASValue null(static_cast<plume::ASObject*>(nullptr));
    // Answers are cut to whole numbers here too: 0.5 becomes 0 and cancels. Unlike in the general
    // prompt, null and -1 do not count as a cancel.
    for (const plume::ASValue& answer : {plume::ASValue(2.0), plume::ASValue(1.0), plume::ASValue(0.5), null,
                                         plume::ASValue(3.0), plume::ASValue(-1.0)})
        NativeMoneyPurchase(Call({answer}));
    // 0, 1 and 2 stand for critical, attack and heal. 2.9 is cut to 2 and heals, while 3 and -1
    // post nothing.
    for (const double action : {0.0, 1.0, 2.9, 3.0, -1.0})
        NativeCombatAction(Call({plume::ASValue(action)}));
    // The first number is posted as the command's value; the second, 7, does not show up in it.
    NativeSingleAction(Call({plume::ASValue(2.0), plume::ASValue(7.0)}));
    EXPECT_EQ(Posted(), (std::vector<std::string>{"MoneyPurchase/Yes//2", "MoneyPurchase/No//1",
                                                  "MoneyPurchase/Cancel//0", "CastSpell/critical//0",
                                                  "CastSpell/attack//0", "CastSpell/heal//0",
                                                  "CriticalHit/Activated//2"}));
}

TEST_F(UiNativesTest, LeavingPausingAndTheLotterysOkReportThenSound) {
    testsupport::AudioEventRecorder sounds;
    NativeQuitCombatMode(Call({}));
    NativeOnResumeCombat(Call({}));
    NativeSurrenderCombat(Call({}));
    // Posts the same command as the yes of a general prompt, but with an empty id and the value 0
    // instead of 1.
    NativeOkLottery(Call({}));
    EXPECT_EQ(Posted(), (std::vector<std::string>{"AbortFightClicked///0", "CombatPauseDialog/resume//0",
                                                  "CombatPauseDialog/surrender//0", "GenericPrompt/Yes//0"}));
    EXPECT_EQ(sounds.Names(), (std::vector<std::string>{"EVT_BATTLE_SETUP_EXIT", "EVT_PAUSE_RESUME",
                                                        "EVT_PAUSE_SURRENDER", "EVT_ACCEPT_LOTTERY"}));
}

// Every choice, even one past the three chests, is tracked, sounds and closes the prompt; only the
// free chest counts as a play of the lottery.
TEST_F(UiNativesTest, AChestChoiceIsReportedTrackedAndClosesThePrompt) {
    TrackingEvents::SetEnabled(true); // as at start: an island left loading turns it off
    chestPicks().clear();
    TrackingEvents::SetObserver([](int32_t id, const std::vector<int32_t>& values) {
        if (id == kChestPickEvent) chestPicks().push_back(values);
    });
    testsupport::AudioEventRecorder sounds;
    plume::CharacterHandle chest = game_->GetMenuManager()->GetMovie()->find(kChestPrompt);
    // Gold, silver, free and then a choice that matches no chest. The last one is tracked as -1
    // and closes the prompt, but posts no command, so four picks are tracked while only three
    // chests are posted.
    for (const double choice : {2.0, 1.0, 0.0, 5.0}) {
        ShowChestPrompt();
        EXPECT_TRUE(chest.isEnabled());
        NativeOnChestPick(Call({plume::ASValue(choice)}));
        EXPECT_FALSE(chest.isEnabled()) << choice;
    }
    // The observer is global, so it is taken out again here. The prompt opened and left below is
    // therefore not observed, and the list holds the four choices alone.
    TrackingEvents::SetObserver(nullptr);
    EXPECT_EQ(chestPicks(), (std::vector<std::vector<int32_t>>{{29326}, {35400}, {29325}, {-1}}));
    ShowChestPrompt();
    NativeQuitChestPick(Call({}));
    EXPECT_FALSE(chest.isEnabled());
    EXPECT_EQ(Posted(), (std::vector<std::string>{"ChestPrompt/gold//0", "ChestPrompt/silver//0",
                                                  "ChestPrompt/free//0", "ChestPrompt/exit//0"}));
    // One event for four choices and an exit: the free chest's, of kind 64.
    ASSERT_EQ(recorder_->events.size(), 1u);
    EXPECT_EQ(recorder_->events[0].kind, 64);
    EXPECT_EQ(sounds.Names(), (std::vector<std::string>{"EVT_GOALS_SKIP", "EVT_GOALS_SKIP", "EVT_GOALS_SKIP",
                                                        "EVT_GOALS_SKIP", "EVT_GOALS_CLOSE"}));
}

// The tallies leave the stack before their end is reported; the pause screen only leaves it.
TEST_F(UiNativesTest, TheTalliesAndThePauseScreenLeaveTheMenuStackAndASoundPlaysByName) {
    testsupport::AudioEventRecorder sounds;
    // The two tallies differ in both names: this one pops menu_combatMonsterTally and posts
    // MonsterTallyDialog, while the summary pops menu_combatUserTally and posts PlayerTallyDialog.
    NativeCombatTallyComplete(Call({}));
    NativeCombatSummaryComplete(Call({}));
    NativeResumeGame(Call({}));
    NativePlaySound(Call({plume::ASValue("EVT_SHOP_SELECT")}));
    EXPECT_EQ(MenuCalls(),
              (std::vector<std::string>{"PopMenu(menu_combatMonsterTally)", "PopMenu(menu_combatUserTally)",
                                        "PopMenu(menu_activateGame)"}));
    EXPECT_EQ(Posted(),
              (std::vector<std::string>{"MonsterTallyDialog/closed//0", "PlayerTallyDialog/closed//0"}));
    EXPECT_EQ(sounds.Names(), std::vector<std::string>{"EVT_SHOP_SELECT"});
}

TEST_F(UiNativesTest, LeavingTheMapCountsForTheGoalsAndLeavingTheLotterySounds) {
    testsupport::AudioEventRecorder sounds;
    NativeQuitMapMode(Call({}));
    NativeQuitLottery(Call({}));
    // Both natives have run by now, so the single event shows that leaving the lottery does not
    // count for the goals.
    ASSERT_EQ(recorder_->events.size(), 1u);
    EXPECT_EQ(recorder_->events[0].kind, 58);
    EXPECT_EQ(sounds.Names(), (std::vector<std::string>{"EVT_BATTLE_MAPBACKFROM", "EVT_QUIT_LOTTERY"}));
}

TEST_F(UiNativesTest, TheRecoveryConfirmationAnswersTheCombatScriptWithItsSound) {
    testsupport::AudioEventRecorder sounds;
    // The third argument, the context, decides where the answer goes. Under MONSTER_RECOVERY a yes
    // and a no both close the dialog and are posted as a general prompt's answer, and the second
    // argument, "monster7", is not part of the command.
    for (const bool confirmed : {true, false})
        NativeShopPurchaseConfirm(Call(
            {plume::ASValue(confirmed), plume::ASValue("monster7"), plume::ASValue("MONSTER_RECOVERY")}));
    EXPECT_EQ(Posted(), (std::vector<std::string>{"GenericPrompt/Yes//0", "GenericPrompt/No//0"}));
    EXPECT_EQ(sounds.Names(), (std::vector<std::string>{"EVT_RECOVER_YES", "EVT_RECOVER_BACK"}));
    EXPECT_EQ(MenuCalls(),
              (std::vector<std::string>{"PopMenu(menu_shopConfirm)", "PopMenu(menu_shopConfirm)"}));
}

TEST_F(UiNativesTest, TheFlashEventPostsTheMoviesCommandAndTheTutorialsButtonCountsAsAnAction) {
    NativeFlashEvent(Call({plume::ASValue("Menu"), plume::ASValue("open")}));
    // The number 5 reaches the command as the text "5". Because an argument is present, the press
    // is not counted as an action; the same command without one is, as an event of kind 54.
    NativeFlashEvent(Call({plume::ASValue("DialogTutoClicked"), plume::ASValue(5)}));
    EXPECT_TRUE(recorder_->events.empty()) << "with an argument it only posts";
    NativeFlashEvent(Call({plume::ASValue("DialogTutoClicked")}));
    ASSERT_EQ(recorder_->events.size(), 1u);
    EXPECT_EQ(recorder_->events[0].kind, 54);
    EXPECT_EQ(Posted(),
              (std::vector<std::string>{"Menu/open//0", "DialogTutoClicked/5//0", "DialogTutoClicked///0"}));
}

// The pause dialog's help reports first, then asks for the options' battle help and sounds.
TEST_F(UiNativesTest, TheCombatHelpReportsOpensTheOptionsOnTheBattleHelpAndSounds) {
    testsupport::AudioEventRecorder sounds;
    NativeShowHelp(Call({}));
    // Stands for the movie's own report that it has loaded. Until it comes, page 1 and section 18
    // are merely remembered, and setHelp follows the push.
    NativeOptionsSwfWasLoaded(Call({}));
    EXPECT_EQ(Posted(), std::vector<std::string>{"CombatPauseDialog/help//0"});
    EXPECT_EQ(MenuCalls(), (std::vector<std::string>{"RootLoadSwf(OptionsMenu)", "PushMenu(menu_options)",
                                                     "menu_options.setHelp(1, 18)"}));
    EXPECT_EQ(sounds.Names(), std::vector<std::string>{"EVT_PAUSE_HELP"});
}

// The shipped options movie opened for help, as the battle's pause and the goals' help open it: its
// load hook asks for the help of the page's section, which it shows over the settings. More than a
// frame of the movies (30 a second) goes by at each update.
constexpr int32_t kHelpMovieFrameMs = 40;
// Tables are counted from 0, so Load also writes an empty table 0 in front of this one and names
// it "Table0".
constexpr int32_t kHelpMenusTable = 1;
constexpr char kBattleHelp[] = "Tap Attack! in your monster's turn.";
constexpr char kBattlesPage[] = "Battles: open the Map.";

// Works on a sample of the real options movie instead of a contract clip, so the movie's own
// script runs and the tests read the text fields it fills. The help texts come from a small
// language file written by the test.
class OptionsHelpMovieTest : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        movies_ = std::make_unique<gametest::SampleMovies>(*game_, true);
        movies_->ReplaceMenuMovie("OptionsMenu.swf", testsupport::sampleMenuMovie("OptionsMenu.txt"));
        // The table needs its name before Load, which writes the names into the file and gives
        // unnamed tables a default one. The texts are found by key: HELP_1_18 is page 1, section
        // 18, and HELP_2 is the text for page 2 as a whole.
        texts_.Name(kHelpMenusTable, "Menus");
        texts_.Add(kHelpMenusTable, 0, "Help", "HELP_TITLE");
        texts_.Add(kHelpMenusTable, 1, kBattleHelp, "HELP_1_18");
        texts_.Add(kHelpMenusTable, 2, kBattlesPage, "HELP_2");
        texts_.Load();
        game_->SetLocalizationService(texts_.Get());
    }
    void TearDown() override {
        // The order matters: the options close while the game and their movie still exist, the
        // game lets go of the texts before it is torn down, and the movies are released after the
        // game that plays them.
        CloseOptionsMenu();
        game_->SetLocalizationService(nullptr);
        EconomyFixture::TearDown();
        movies_.reset();
    }
    // The options opened for the help of the page's section, once its movie has loaded.
    void OpenHelp(int32_t page, int32_t section) {
        OpenOptionsMenu(page, section);
        // Three updates of 40 ms make 120 ms, more than three frames of about 33 ms, which gives
        // the movie time to load and its load hook time to ask for the help.
        for (int frame = 0; frame < 3; ++frame)
            game_->GetMenuManager()->Update(kHelpMovieFrameMs);
    }
    plume::CharacterHandle Find(const char* path) const { return game_->GetMenuManager()->GetMovie()->find(path); }

    std::unique_ptr<gametest::SampleMovies> movies_;
    gametest::TextTables texts_;
};

TEST_F(OptionsHelpMovieTest, TheHelpOfTheSectionShowsOverTheSettingsWithoutAnUndefinedMethod) {
    // Starts before the options open, so that messages from loading the movie are caught too. A
    // script that calls a method the movie lacks shows up as a line with "is undefined".
    testsupport::LogCapture log;
    OpenHelp(1, 18);
    ASSERT_EQ(game_->GetMenuManager()->GetMenuIndexInStack("menu_options"), 0) << "the options opened";
    EXPECT_TRUE(Find("menu_options.help").isVisible());
    EXPECT_EQ(std::string(Find("menu_options.help.tf_title").getText().c_str()), "Help");
    EXPECT_EQ(std::string(Find("menu_options.help.tf_text").getText().c_str()), kBattleHelp);
    for (const testsupport::LogCapture::Line& line : log.lines())
        EXPECT_EQ(line.text.find("is undefined"), std::string::npos) << line.text;
}

TEST_F(OptionsHelpMovieTest, ASectionWithoutAHelpOfItsOwnShowsItsPages) {
    // There is no text under HELP_2_4, so the search falls back to HELP_2, the text of the page.
    OpenHelp(2, 4);
    EXPECT_TRUE(Find("menu_options.help").isVisible());
    EXPECT_EQ(std::string(Find("menu_options.help.tf_text").getText().c_str()), kBattlesPage);
}

TEST_F(UiNativesTest, TheGoalDialogsCloseReportsTheDialogThenTheGoalDialogCommand) {
    ShowGoalDialog("goal7");
    // Sends off whatever opening the dialog has queued, so that clearing the list afterwards
    // leaves just the commands posted by the close.
    Posted();
    catcher_.seen.clear();
    NativeGoalDialogClose(Call({}));
    // Closing also empties the stored id, so no goal counts as shown any more.
    EXPECT_EQ(GetGoalDialogId(), "");
    EXPECT_EQ(Posted(), (std::vector<std::string>{"DialogGoal/closed//0", "GoalDialog/closed//0"}));
}

TEST_F(UiNativesTest, AConfirmationOfAnUnknownContextOnlyClosesTheDialog) {
    testsupport::AudioEventRecorder sounds;
    // The answer is a yes, so the silence that follows is due to the context alone: no command, no
    // sound and no event for the goals.
    NativeShopPurchaseConfirm(Call({plume::ASValue(true), plume::ASValue("egg"), plume::ASValue("UNKNOWN")}));
    EXPECT_EQ(MenuCalls(), std::vector<std::string>{"PopMenu(menu_shopConfirm)"});
    EXPECT_TRUE(Posted().empty());
    EXPECT_TRUE(sounds.Names().empty());
    EXPECT_TRUE(recorder_->events.empty());
}

} // namespace
