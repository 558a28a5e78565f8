// The home island switches between its interaction modes, sets the ambience of each, and hands keys
// and touches to the active one after its development keys.
#include "game/GameSceneFixture.h"

#include "core/audio/AmbienceMixer.h"
#include "core/audio/GameAudio.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/EventDelegate.h"
#include "core/events/EventDispatcher.h"
#include "core/events/RequirementEvent.h"
#include "core/memory/GameNew.h"
#include "engine/ui/ScriptEvent.h"
#include "game/data/CharacterInstance.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/ManagerRegistry.h"
#include "game/economy/Lottery.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/economy/ShopItem.h"
#include "game/goals/GoalManager.h"
#include "game/goals/RequirementBase.h"
#include "game/modes/CareMode.h"
#include "game/modes/EditControls.h"
#include "game/modes/EditMode.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/modes/VisitGameModes.h"
#include "game/modes/ZoomMode.h"
#include "game/monsters/MonsterEvent.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/scriptedmodes/campaign/CampaignMapMode.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/scriptedmodes/lottery/LotteryMode.h"
#include "game/scripting/GameScript.h"
#include "game/scripting/PendingTasks.h"
#include "game/social/FriendManager.h"
#include "game/social/SocialConnection.h"
#include "game/ui/hud/HudBars.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/CountingCharacter.h"
#include "support/InputInjector.h"
#include "support/LogCapture.h"
#include "support/RequirementRecorder.h"
#include "support/ScriptFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::CountingCharacter;

// Drives a MainWorldGameMode through mode changes, keys, frames, scripts and monster taps and
// reads the effects back from outside. SetUp builds the mode by calling its camera and mode steps
// directly, so its list of loading steps still stands at the start; a case that needs full frames
// first runs LoadStep until IsLoaded. Effects are seen through counters: a combat script that
// counts in Lua globals, a recorder of requirement events, and a log of what the island's script
// prints. The derived fixtures add a recording log-in service or an island script on top of the
// same SetUp.
constexpr int32_t kLotteryZoomIn = 65;

class HomeIslandModesTest : public gametest::GameSceneFixture {
protected:
    // The script's name and text are in place before the mode is made, so it finds them whenever
    // it reads them. The recorder is also made first and so hears requirements from the very first
    // mode entered.
    void SetUp() override {
        GameSceneFixture::SetUp();
        game_->gameAudio = GAME_NEW GameAudio(game_->GetSoundManager());
        // The game holds the profile by raw pointer, so the old one is deleted before the new one
        // takes its place; otherwise it would leak.
        delete game_->playerProfile;
        game_->playerProfile = new game::player::PlayerProfile();
        ConstantsTable::GetInstance().GetMutable(ConstantId::CombatScriptFile)->SetString("combat.lua");
        combatScript_.Put("combat.lua", kCombatScript);
        requirements_ = std::make_unique<testsupport::RequirementRecorder>(game_->getEventManager());
        mode_ = std::make_unique<MainWorldGameMode>(*game_);
        mode_->CreateCameras();
        mode_->CreateModes();
    }
    // The mode was built on the game and its event manager, so it goes first, then the recorder,
    // and only then the game itself. Resetting mode_ does nothing when a test has already released
    // or reset it.
    void TearDown() override {
        mode_.reset();
        requirements_.reset();
        game_->GetManagers().ClearInstances();
        GameSceneFixture::TearDown();
    }
    // The lottery's one gift, a gift box of the shop, for every level.
    void offerGiftBox() {
        // With a single gift on offer the draw does not depend on chance, so a test can expect
        // gift_box by name.
        game_->lottery = Lottery();
        game_->shop = new Shop();
        game_->shop->AddItem(ShopItem("gift_box"));
        game_->lottery.AddGift(LotteryGift{"box", "gift_box", {1.0f, 1.0f, 1.0f}});
    }
    AmbienceMixer& Ambience() { return game_->GetGameAudio()->GetAmbienceMixer(); }
    int32_t ActiveId() const { return mode_->GetActiveInteractionMode()->GetId(); }
    // A number the combat script counts; 0 before its first count.
    int32_t CombatCount(const char* name) {
        // Reads a Lua global straight from the combat mode's script. A global that was never set
        // is nil and comes back as 0, so a test can check that nothing was counted.
        return mode_->GetCombatMode()->GetMachine().GetScript().ReadGlobal(name).AsInt();
    }
    // The times the combat mode was left: each leaving counts the goals' requirement of kind 21.
    int32_t CombatExits() const {
        // Counts over everything recorded since SetUp, so the result is the total for the test and
        // not the number since the last call.
        return int32_t(std::count_if(requirements_->events.begin(), requirements_->events.end(),
                                     [](const auto& sent) { return sent.kind == kExitCombatRequirement; }));
    }

    // Counts its "init" and "update" calls and the Flash events it hears.
    static constexpr char kCombatScript[] = "function init() inits = (inits or 0) + 1 end\n"
                                            "function update(dt) updates = (updates or 0) + 1 end\n"
                                            "function event(c, n) if n == \"StartFightClicked\" then "
                                            "starts = (starts or 0) + 1 end end\n";
    static constexpr int32_t kExitCombatRequirement = 21;
    testsupport::ScriptFiles combatScript_;
    std::unique_ptr<testsupport::RequirementRecorder> requirements_;
    // Owned here until a test releases it to the game; from then on the test has to use the raw
    // pointer it kept.
    std::unique_ptr<MainWorldGameMode> mode_;
};

// No ChangeMode call is needed here: SetUp's CreateModes alone has to leave mode 1 active.
TEST_F(HomeIslandModesTest, TheModesStepEntersTheCareModeWithItsAmbience) {
    EXPECT_EQ(1u, mode_->GetCurrentModeId());
    EXPECT_EQ(mode_->GetCareMode(), mode_->GetActiveInteractionMode());
    EXPECT_EQ(AmbienceMixer::kZoomLayers, Ambience().GetState());
}

TEST_F(HomeIslandModesTest, EachModeSetsItsAmbienceAndTheEditModeKeepsTheCurrentOne) {
    struct Case {
        uint32_t id;
        int expectedAmbience;
    };
    // The order matters. Mode 3 follows mode 5 and sets no ambience of its own, so kCampaignMap
    // must still be there; placed after mode 1 it would have to expect kZoomLayers instead. A new
    // row has to take its predecessor into account in the same way.
    const Case cases[] = {{5, AmbienceMixer::kCampaignMap}, {3, AmbienceMixer::kCampaignMap},
                          {4, AmbienceMixer::kSilent},      {7, AmbienceMixer::kLottery},
                          {2, AmbienceMixer::kZoomLayers},  {1, AmbienceMixer::kZoomLayers}};
    for (const Case& c : cases) {
        mode_->ChangeMode(c.id);
        EXPECT_EQ(c.id, mode_->GetCurrentModeId());
        EXPECT_EQ(int32_t(c.id), ActiveId());
        EXPECT_EQ(c.expectedAmbience, Ambience().GetState()) << "mode " << c.id;
    }
}

TEST_F(HomeIslandModesTest, UnknownIdsChangeNeitherTheModeNorTheAmbience) {
    // Starts from mode 4 because its id and its silent ambience both differ from the care mode's,
    // so a fallback to the default mode would show.
    mode_->ChangeMode(4);
    // 0 and 8 lie just outside the known ids 1 to 7, and 6 is the gap among them. The exit count
    // of 0 shows that the old mode is not even left and entered again.
    for (const uint32_t id : {6u, 0u, 8u}) {
        mode_->ChangeMode(id);
        EXPECT_EQ(4u, mode_->GetCurrentModeId()) << id;
        EXPECT_EQ(mode_->GetCombatMode(), mode_->GetActiveInteractionMode());
        EXPECT_EQ(AmbienceMixer::kSilent, Ambience().GetState());
        EXPECT_EQ(0, CombatExits());
    }
}

TEST_F(HomeIslandModesTest, SwitchingLeavesTheOldModeAndEntersTheNewOneOnce) {
    testsupport::RequirementRecorder recorder(game_->getEventManager());
    // The lottery mode sends this requirement when it is entered, so counting it counts the
    // entries.
    const auto lotteryEntries = [&recorder] {
        const std::vector<int32_t> kinds = recorder.kinds();
        return std::count(kinds.begin(), kinds.end(), kLotteryZoomIn);
    };
    mode_->ChangeMode(4);
    mode_->ChangeMode(7);
    // The combat script's globals can still be read after its mode was left, so the count covers
    // the whole stay.
    EXPECT_EQ(1, CombatCount("inits"));
    EXPECT_EQ(1, CombatExits());
    EXPECT_EQ(1, lotteryEntries());
    // Asking for the active mode again only sets its ambience again.
    Ambience().SetState(AmbienceMixer::kSilent);
    // The ambience was overwritten just before, so finding kLottery afterwards proves that this
    // call set it, while the unchanged entry count proves that the mode was not entered again.
    mode_->ChangeMode(7);
    EXPECT_EQ(1, lotteryEntries());
    EXPECT_EQ(mode_->GetLotteryMode(), mode_->GetActiveInteractionMode());
    EXPECT_EQ(AmbienceMixer::kLottery, Ambience().GetState());
}

TEST_F(HomeIslandModesTest, LeavingTheEditModeEndsItsEdit) {
    mode_->ChangeMode(3);
    // An item without a template is enough, since only the controller's selection is looked at.
    boost::intrusive_ptr<ItemInstance> item(new ItemInstance(std::shared_ptr<ItemTemplate>()));
    mode_->GetEditController().BeginEdit(item);
    mode_->ChangeMode(1);
    EXPECT_EQ(nullptr, mode_->GetEditController().GetSelectedItem());
}

TEST_F(HomeIslandModesTest, TheHudsEditAndCareLooksSwitchTheIslandsMode) {
    // SetHudEditMode takes no mode, so the island has to be the game's current one. Ownership
    // moves to the game, and home stays behind as a plain pointer for the checks.
    MainWorldGameMode* home = mode_.release();
    game_->SetGameMode(home);
    SetHudEditMode(true);
    EXPECT_EQ(3u, home->GetCurrentModeId());
    EXPECT_EQ(home->GetEditMode(), home->GetActiveInteractionMode());
    boost::intrusive_ptr<ItemInstance> item(new ItemInstance(std::shared_ptr<ItemTemplate>()));
    home->GetEditController().BeginEdit(item);
    SetHudEditMode(false);
    EXPECT_EQ(1u, home->GetCurrentModeId());
    EXPECT_EQ(home->GetCareMode(), home->GetActiveInteractionMode());
    EXPECT_EQ(nullptr, home->GetEditController().GetSelectedItem()) << "leaving the edit mode ends the edit";
    // Here the care look starts from mode 2 instead of mode 3, so the way back cannot depend on
    // the edit mode having been active.
    home->ChangeMode(2);
    SetHudEditMode(false);
    EXPECT_EQ(1u, home->GetCurrentModeId()) << "the care look returns from the zoom mode too";
    // The game lets go of the island before the fixture is torn down; home must not be used after
    // this line.
    game_->SetGameMode(nullptr);
}

TEST_F(HomeIslandModesTest, OnlyTheHomeIslandOffersItsControls) {
    GameMode& home = *mode_;
    // Asked through the GameMode base, as callers do that do not know which mode they hold. The
    // cast gives both sides the same pointer type, so the comparison is of the same base
    // subobject.
    EXPECT_EQ(static_cast<HomeIslandControls*>(mode_.get()), home.GetHomeIslandControls());
    EXPECT_EQ(static_cast<HomeIslandControls*>(mode_.get()), HomeIslandControlsOf(&home));
    NeighbourVisitGameMode visit(*game_);
    EXPECT_EQ(nullptr, HomeIslandControlsOf(&visit));
    // No current mode gives no controls, so a caller can pass the game's mode on unchecked and
    // test only the result.
    EXPECT_EQ(nullptr, HomeIslandControlsOf(static_cast<GameMode*>(nullptr)));
}

TEST_F(HomeIslandModesTest, TheCareModesFrameStepsTheIslandsCharactersUnlessPaused) {
    // Until the last step has run, Update only goes on loading, and the characters would get no
    // time at all.
    while (!mode_->IsLoaded())
        mode_->LoadStep();
    ASSERT_EQ(1u, mode_->GetCurrentModeId());
    boost::intrusive_ptr<CountingCharacter> character(new CountingCharacter);
    game_->GetCharacterUpdater().Add(character);
    mode_->Update(0.1f);
    mode_->Update(0.1f);
    EXPECT_EQ(2, character->updates);
    // Two frames have counted 2 by now; the third runs while paused and must leave the count
    // there.
    mode_->SetSimulationPaused(true);
    mode_->Update(0.1f);
    EXPECT_EQ(2, character->updates) << "a paused island holds its characters";
    mode_->SetSimulationPaused(false);
    game_->GetCharacterUpdater().Clear();
}

// A requirement that counts the events of its kind it hears.
class HearingRequirement : public RequirementBase {
public:
    static constexpr int32_t kKind = 3;
    HearingRequirement() : RequirementBase(kKind) {}
    // Only counts; the check on the number heard is made by the test after the event was sent.
    bool OnMatch(const RequirementEvent&) override {
        ++heard;
        return false;
    }
    int heard = 0;
};

// A character whose first update asks the goals to start a requirement listening.
class StartingCharacter : public CharacterInstance {
public:
    explicit StartingCharacter(RequirementQueue& goals) : CharacterInstance(1), goals_(goals) {}
    // The pointer is cleared after the first update, so the requirement is queued once however
    // many frames follow.
    void Update(float seconds) override {
        CharacterInstance::Update(seconds);
        if (requirement) goals_.QueueRegister(requirement);
        requirement = nullptr;
    }
    // Not owned. The test keeps the requirement on its stack and has to outlast both this
    // character's use of it and its listening.
    RequirementBase* requirement = nullptr;

private:
    RequirementQueue& goals_;
};

// The goals update after the active mode: what the mode's frame asks of them is done in the same frame.
TEST_F(HomeIslandModesTest, TheGoalsTakeUpWhatTheModesFrameAskedInTheSameFrame) {
    while (!mode_->IsLoaded())
        mode_->LoadStep();
    HearingRequirement requirement;
    boost::intrusive_ptr<StartingCharacter> character(new StartingCharacter(game_->goals));
    character->requirement = &requirement;
    game_->GetCharacterUpdater().Add(character);
    // One frame does both halves: the character's update queues the registration, then the goals'
    // update carries it out. With the two the other way round the registration would wait for a
    // second frame and the event sent next would be heard 0 times.
    mode_->Update(0.1f);
    RequirementEvent::Send(HearingRequirement::kKind, RequirementParam());
    EXPECT_EQ(1, requirement.heard);
    game_->GetCharacterUpdater().Clear();
    // The requirement is a local object, so it has to leave the event listeners before it is
    // destroyed; otherwise a later event would reach a dead object.
    requirement.StopListening();
}

// Under the development setting only.
TEST_F(HomeIslandModesTest, KeyDReturnsToTheCareModeWhichStillGetsTheKey) {
    // Starts in the zoom mode so that a return to mode 1 can be seen.
    mode_->ChangeMode(2);
    testsupport::InputInjector input(*mode_);
    // Set outright, so the outcome does not hang on the environment variable the constructor
    // reads.
    mode_->SetDevelopmentKeysEnabled(false);
    input.KeyReleased('D');
    EXPECT_EQ(2u, mode_->GetCurrentModeId()) << "no development setting, no key";
    mode_->SetDevelopmentKeysEnabled(true);
    // The result of 1 means the key was still taken by a mode after the switch, so the development
    // key does not swallow it.
    EXPECT_EQ(1, input.KeyReleased('D')) << "the care mode hands the key to its cameras";
    EXPECT_EQ(1u, mode_->GetCurrentModeId());
    EXPECT_EQ(mode_->GetCareMode(), mode_->GetActiveInteractionMode());
}

namespace {

// A platform that records the log-ins asked of it and never answers.
class RecordingLogins : public SocialConnection::Service {
public:
    // Notes the kind and reports the log-in as started. As no answer ever follows, the tests see
    // the request alone and not what a finished log-in would set off.
    bool StartLogin(uint32_t, int32_t kind) override {
        kinds.push_back(kind);
        return true;
    }
    void Logout(uint32_t) override {}
    std::vector<int32_t> kinds;
};

class HomeIslandNeighboursTest : public HomeIslandModesTest {
protected:
    // The base SetUp comes first because it makes the game that the friend manager and the log-in
    // service are put into.
    void SetUp() override {
        HomeIslandModesTest::SetUp();
        game_->friendManager = new FriendManager(game_->socialConnection);
        game_->GetSocialConnection().SetService(&logins_);
    }
    void TearDown() override {
        // The flag is static and outlives the mode, so a test that fails before it is used up
        // would otherwise make the next island reopen the menu.
        MainWorldGameMode::SetReopenNeighboursMenu(false);
        HomeIslandModesTest::TearDown();
    }
    RecordingLogins logins_;
};

} // namespace

// Under the development setting only.
TEST_F(HomeIslandNeighboursTest, TheSlashKeyStartsTheLogInForTheNeighboursMenu) {
    testsupport::InputInjector input(*mode_);
    mode_->SetDevelopmentKeysEnabled(false);
    input.KeyReleased('/');
    EXPECT_TRUE(logins_.kinds.empty());
    mode_->SetDevelopmentKeysEnabled(true);
    input.KeyReleased('/');
    // The whole list is compared, so a second log-in or one of another kind would fail too.
    EXPECT_EQ(logins_.kinds, std::vector<int32_t>{FriendManager::kNeighboursLogin});
}

TEST_F(HomeIslandNeighboursTest, TheFirstFrameAfterLoadingReopensTheNeighboursMenuOnceAndDoesNothingElse) {
    MainWorldGameMode::SetReopenNeighboursMenu(true);
    // Loads through Update rather than LoadStep, because the point is that frames spent on loading
    // leave the request waiting.
    while (!mode_->IsLoaded())
        mode_->Update(0.016f);
    EXPECT_TRUE(logins_.kinds.empty()) << "not while loading";
    boost::intrusive_ptr<CountingCharacter> character(new CountingCharacter);
    game_->GetCharacterUpdater().Add(character);
    // The first full frame uses up the request: it asks for the log-in, clears the flag and stops
    // there, so the character's count is still 0.
    mode_->Update(0.1f);
    EXPECT_EQ(logins_.kinds, std::vector<int32_t>{FriendManager::kNeighboursLogin});
    EXPECT_FALSE(MainWorldGameMode::IsReopeningNeighboursMenu());
    EXPECT_EQ(0, character->updates) << "nothing else that frame";
    // With the flag cleared this is an ordinary frame: the number of log-ins stays 1 and the
    // character gets its first update.
    mode_->Update(0.1f);
    EXPECT_EQ(1u, logins_.kinds.size());
    EXPECT_EQ(1, character->updates);
    game_->GetCharacterUpdater().Clear();
}

TEST_F(HomeIslandModesTest, GiftFightAndMissionKeysDoNothingWithoutTheDevelopmentSetting) {
    offerGiftBox();
    testsupport::InputInjector input(*mode_);
    // Each key would leave its own trace: B a spent free pick and a gift box in the inventory, C a
    // counted start in the combat script, E a selected mission and mode 4. The checks below look
    // for each of them.
    for (const int32_t key : {'B', 'C', 'E'})
        input.KeyReleased(key);
    EXPECT_TRUE(game_->lottery.HasFreePick());
    EXPECT_EQ(0, CombatCount("starts"));
    EXPECT_TRUE(mode_->GetCampaignMapMode()->GetSelectedId().empty());
    EXPECT_EQ(1u, mode_->GetCurrentModeId());
    // Asserted, because the next line goes through the pointer.
    ASSERT_NE(nullptr, game_->GetPlayerProfile());
    EXPECT_EQ(0, game_->GetPlayerProfile()->GetInventory().GetCount("gift_box"));
}

TEST_F(HomeIslandModesTest, UnderTheDevelopmentSettingTheKeysGiveAGiftAndStartAFightAndAMission) {
    mode_->SetDevelopmentKeysEnabled(true);
    offerGiftBox();
    testsupport::InputInjector input(*mode_);
    // The gift is checked before the fight keys are pressed, so both the spent pick and the one
    // box in the inventory belong to this key alone.
    input.KeyReleased('B');
    EXPECT_FALSE(game_->lottery.HasFreePick()) << "the free pick's draw";
    EXPECT_EQ(1, game_->GetPlayerProfile()->GetInventory().GetCount("gift_box")) << "granted once";
    input.KeyReleased('E');
    EXPECT_EQ("MAP01_02_01", mode_->GetCampaignMapMode()->GetSelectedId());
    EXPECT_EQ(4u, mode_->GetCurrentModeId());
    // Pressed after E on purpose: the combat mode is active by then, and its script is the one
    // that counts the start.
    input.KeyReleased('C');
    EXPECT_EQ(1, CombatCount("starts")) << "the combat script hears the start button";
}

TEST_F(HomeIslandModesTest, TheDevelopmentSettingIsReadWhenTheIslandIsMade) {
    // Only the exact text 1 turns the keys on. With it, E starts the mission and leads to mode 4;
    // with 0 or an empty value the island stays in mode 1, where CreateModes put it.
    for (const char* value : {"1", "0", ""}) {
        // Has to come before the constructor, which is where the setting is read; an island that
        // already exists would not notice the change.
        setenv("FABLEMOOR_DEVELOPMENT", value, 1);
        mode_ = std::make_unique<MainWorldGameMode>(*game_);
        mode_->CreateModes();
        testsupport::InputInjector(*mode_).KeyReleased('E');
        EXPECT_EQ(std::string(value) == "1" ? 4u : 1u, mode_->GetCurrentModeId()) << value;
    }
    // The environment belongs to the whole process, so the variable is removed again or later
    // tests would start with it.
    unsetenv("FABLEMOOR_DEVELOPMENT");
}

TEST_F(HomeIslandModesTest, APausedIslandStillUpdatesItsActiveMode) {
    // The modes were made by calling their step: the list still waits for its first step.
    while (!mode_->IsLoaded())
        mode_->LoadStep();
    // Comes after the loading loop, since the modes step enters the care mode and would undo an
    // earlier change.
    mode_->ChangeMode(4);
    mode_->SetSimulationPaused(true);
    mode_->Update(0.016f);
    mode_->Update(0.016f);
    // The pause holds the characters that the care mode steps, but not the active mode's own
    // update: two paused frames still reach the combat script twice.
    EXPECT_EQ(2, CombatCount("updates"));
    mode_->SetSimulationPaused(false);
}

TEST_F(HomeIslandModesTest, AFrameBeforeTheLastStepRunsOneStepAndNoMode) {
    mode_->ChangeMode(4);
    mode_->Update(0.016f);
    // The index is 1 and not more because the fixture's direct calls to the camera and mode steps
    // did not move it. The combat mode is active here, yet its script gets no update before
    // loading is done.
    EXPECT_EQ(1, mode_->GetStepIndex());
    EXPECT_EQ(0, CombatCount("updates"));
}

// The island's script as entry 28 names it: it prints what reaches it.
constexpr char kIslandScript[] =
    "function initialize() print(\"initialize \" .. name) end\n"
    "function update(dt) print(\"update \" .. dt) end\n"
    "function finalize() print(\"finalize \" .. name) end\n"
    "function onEvent(category, happening, monster) print(category .. \" \" .. happening .. \" \" .. "
    "type(monster) .. \" \" .. tostring(monster.isInteractive)) end\n";

class HomeIslandScriptTest : public HomeIslandModesTest {
protected:
    // The island already exists at this point, but its script is loaded only in the script step,
    // so the constant and the files are still in time.
    void SetUp() override {
        HomeIslandModesTest::SetUp();
        ConstantsTable::GetInstance().GetMutable(ConstantId::GameplayScriptFile)->SetString("island.lua");
        // Both files share one text and differ in the name set in front of it, so each printed
        // line tells which of the two scripts was running.
        files_.Put("island.lua", std::string("name = \"island\"\n") + kIslandScript);
        files_.Put("next.lua", std::string("name = \"next\"\n") + kIslandScript);
    }
    // What the script printed.
    std::vector<std::string> Lines() const {
        std::vector<std::string> printed;
        // The capture also holds what other code prints, such as messages from the loading steps,
        // so only lines that begin with one of the script's own words are kept. The rfind from
        // position 0 is a test for that beginning, and a word elsewhere in the line does not
        // count. A script that prints a new kind of line needs its first word added here.
        for (const std::string& line : log_.textsOf(twf::kStandardOutput))
            for (const char* start : {"initialize ", "update ", "finalize ", "monster "})
                if (line.rfind(start, 0) == 0) printed.push_back(line);
        return printed;
    }

    testsupport::ScriptFiles files_;
    testsupport::LogCapture log_;
};

TEST_F(HomeIslandScriptTest, TheScriptStepLoadsEntryTwentyEightsScriptAndEveryFrameUpdatesIt) {
    while (!mode_->IsLoaded())
        mode_->LoadStep();
    // A time of 0.5 has an exact binary form, so Lua prints it as 0.5 with no rounding digits.
    mode_->Update(0.5f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"initialize island\n", "update 0.5\n"}));
    // Ended inside the test so that the finalize line can still be read; TearDown then finds the
    // pointer empty.
    mode_.reset();
    EXPECT_EQ(Lines().back(), "finalize island\n") << "the state's end finalizes its script";
}

TEST_F(HomeIslandScriptTest, AScriptEventOfValueZeroHandsTheIslandToTheNamedScript) {
    // Runs only the script step, because the other loading steps have no part in the hand-over.
    mode_->InitScriptStep();
    engine::swf::ScriptEvent other(1, "next.lua");
    mode_->OnEvent(other);
    EXPECT_EQ(Lines(), std::vector<std::string>{"initialize island\n"}) << "other values are ignored";
    engine::swf::ScriptEvent change(0, "next.lua");
    mode_->OnEvent(change);
    // The order is part of the check: the old script is finalized before the new one is
    // initialized, so the two never overlap.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"initialize island\n", "finalize island\n", "initialize next\n"}));
}

// The request takes effect when the frame's queued events are dispatched, not during the call.
TEST_F(HomeIslandScriptTest, AScriptsChangeRequestHandsTheIslandOverInTheNextFrame) {
    // The shared text already defines update; Lua keeps the later definition of a global function,
    // so the one appended here replaces it and no update line is printed.
    files_.Put("island.lua", std::string("name = \"island\"\n") + kIslandScript +
                                 "function update(dt) State_ChangeScript(\"next.lua\") end\n");
    mode_->InitScriptStep();
    // Updates the script directly and not through a frame, so the queued request stays undelivered
    // until the test dispatches it below.
    mode_->GetScript().Update(0.016f);
    EXPECT_EQ(Lines(), std::vector<std::string>{"initialize island\n"});
    game_->getEventManager().dispatchQueuedEvents();
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"initialize island\n", "finalize island\n", "initialize next\n"}));
}

// The new file's chunk sets step to 0; the value registered and set before the change wins.
TEST_F(HomeIslandScriptTest, ARegisteredVariableKeepsItsValueIntoTheNextFramesScript) {
    files_.Put("island.lua", "name = \"island\"\n" + std::string(kIslandScript) +
                                 "function update(dt) Script_RegisterVariable(\"step\") step = 3 "
                                 "State_ChangeScript(\"next.lua\") end\n");
    // The printed 3 shows the order inside the change: the chunk runs and sets step to 0, the kept
    // value 3 is written over it, and only then initialize is called.
    files_.Put("next.lua", "step = 0\nfunction initialize() print(\"initialize step \" .. step) end\n");
    mode_->InitScriptStep();
    mode_->GetScript().Update(0.016f);
    game_->getEventManager().dispatchQueuedEvents();
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"initialize island\n", "finalize island\n", "initialize step 3\n"}));
}

// A task whose answer is settled at construction, so no work or time is needed to have a waiting
// one.
struct FixedTask : PendingTask {
    explicit FixedTask(bool finished) : finished(finished) {}
    bool IsFinished() const override { return finished; }
    bool finished;
};

TEST_F(HomeIslandScriptTest, EachFrameReleasesTheFinishedPendingTasks) {
    while (!mode_->IsLoaded())
        mode_->LoadStep();
    const auto waiting = std::make_shared<FixedTask>(false);
    std::weak_ptr<PendingTask> finished = std::make_shared<FixedTask>(true);
    mode_->GetPendingTasks() = {finished.lock(), waiting};
    mode_->Update(0.5f);
    EXPECT_TRUE(finished.expired());
    // Asserted, because the next line indexes the list.
    ASSERT_EQ(1u, mode_->GetPendingTasks().size());
    EXPECT_EQ(waiting, mode_->GetPendingTasks()[0]);
}

TEST(ScriptEventTest, ALongerNameIsCutToFortySevenCharacters) {
    // 60 characters go in, the first 47 stay and the last 13 are dropped without an error. Script
    // names have to fit within that length to be found again.
    const std::string name(60, 'a');
    EXPECT_EQ(engine::swf::ScriptEvent(0, name.c_str()).GetText(), name.substr(0, 47));
}

TEST_F(HomeIslandScriptTest, MonsterEventsReachTheScriptsOnEventByNameAndAnAddedMonsterMarksItsCell) {
    mode_->InitScriptStep();
    // The loading steps are not run here, so the subscription has to be made by hand before any
    // event is sent.
    mode_->SubscribeWorldEvents();
    mode_->GetWorldGrid().GetOrAddCell(3, -2).MakeOpenGround();
    boost::intrusive_ptr<MonsterInstance> monster(GAME_NEW MonsterInstance(MonsterTemplate::Create("drake")));
    boost::intrusive_ptr<lumora::scene::ISceneNode> node(new lumora::scene::CEmptySceneNode(0));
    monster->SetSceneNode(node);
    // The cell comes from rounding to the nearest whole numbers: x 2.6 gives 3 and z -2.4 gives
    // -2, which is the cell opened above.
    node->setPosition(lumora::core::vector3df(2.6f, 0.0f, -2.4f));
    // No scene frame runs in this test, so the absolute position has to be brought up to date by
    // hand.
    node->updateAbsoluteTransformation();
    // Six kinds are sent but only five lines are expected, so one of them must not reach the
    // script. The lines also come in the order of sending.
    for (const int32_t kind : {0, 1, 2, 3, 4, 5})
        MonsterEvent::Send(monster.get(), kind);
    const std::vector<std::string> expected = {"initialize island\n",
                                               "monster xp_changed table true\n",
                                               "monster added table true\n",
                                               "monster level_changed table true\n",
                                               "monster evolution_level_changed table true\n",
                                               "monster moved table true\n"};
    EXPECT_EQ(expected, Lines());
    EXPECT_TRUE(mode_->GetWorldGrid().GetCell({3, -2}).HasStateFlag(GSF_MONSTER_HERE));
}

// Counts the taps a monster's touch listeners hear.
struct TapCounter {
    void OnTouched(const MonsterTouchedEvent&) { ++taps; }
    int taps = 0;
};

TEST_F(HomeIslandModesTest, ATappedMonsterIsZoomedOnInTheCareModeAndHeardInTheZoomAndCombatModes) {
    boost::intrusive_ptr<MonsterInstance> tapped(GAME_NEW MonsterInstance(MonsterTemplate::Create("drake")));
    boost::intrusive_ptr<MonsterInstance> other(GAME_NEW MonsterInstance(MonsterTemplate::Create("drake")));
    TapCounter heard;
    // One listener serves both monsters, so the count is a total and each check depends on the
    // taps before it.
    const auto listener = MakeEventDelegate<const MonsterTouchedEvent&>(&heard, &TapCounter::OnTouched);
    tapped->GetTouchListeners().Insert(listener);
    other->GetTouchListeners().Insert(listener);

    // With zooming off, a tap in the care mode must leave the mode alone; the same tap after
    // switching it on leads to mode 2.
    mode_->SetZoomModeEnabled(false);
    mode_->OnMonsterTapped(tapped.get());
    EXPECT_EQ(1u, mode_->GetCurrentModeId()) << "zooming on taps is off";
    mode_->SetZoomModeEnabled(true);
    mode_->OnMonsterTapped(tapped.get());
    EXPECT_EQ(2u, mode_->GetCurrentModeId());
    EXPECT_EQ(tapped.get(), mode_->GetZoomedMonster());
    EXPECT_EQ(0, heard.taps) << "the care mode's tap only zooms";

    mode_->OnMonsterTapped(other.get());
    EXPECT_EQ(0, heard.taps) << "the zoom mode hears only its monster";
    mode_->OnMonsterTapped(tapped.get());
    EXPECT_EQ(1, heard.taps);

    // The combat mode passes on a tap on either monster, so the one that the zoom mode ignored now
    // raises the count from 1 to 2.
    mode_->ChangeMode(4);
    mode_->OnMonsterTapped(other.get());
    EXPECT_EQ(2, heard.taps);
    other->SetInteractive(false);
    mode_->OnMonsterTapped(other.get());
    EXPECT_EQ(2, heard.taps) << "a monster that is not interactive hears nothing";
    // This monster is still interactive, so the unchanged count comes from the lottery mode and
    // not from the monster.
    mode_->ChangeMode(7);
    mode_->OnMonsterTapped(tapped.get());
    EXPECT_EQ(2, heard.taps);
    EXPECT_EQ(7u, mode_->GetCurrentModeId());
}

} // namespace
