// The gameplay-state glue: the tutorial's switches reach the home island's modes and, during a visit,
// only those that do not ask the state's kind; the combat question; the deferred restart requests.
#include "game/GameSceneFixture.h"

#include "game/data/CharacterInstance.h"
#include "game/data/CharacterUpdater.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/CareMode.h"
#include "game/modes/EditMode.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/social/NetworkStatus.h"
#include "game/ui/common/GameStateGlue.h"
#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Mode numbers passed to ChangeMode to enter the care view and the combat view.
constexpr uint32_t kCareView = 1, kCombatView = 4;
constexpr int32_t kNeighbourVisit = 1, kRandomVisit = 2;
// A state kind that is neither the home island nor a visit.
constexpr int32_t kOtherState = 3;

// The home island's modes in a state that answers another kind.
template <int32_t Kind> class WorldOfKind : public MainWorldGameMode {
public:
    using MainWorldGameMode::MainWorldGameMode;
    // The glue functions ask the state for its kind, so overriding this one answer turns a full
    // home world into a visit while its modes and their defaults stay the same.
    int32_t GetKind() const override { return Kind; }
};
using VisitedWorld = WorldOfKind<kNeighbourVisit>;

class GameStateGlueTest : public gametest::GameSceneFixture {
protected:
    // The characters and the world are let go while the game still exists, and the base fixture is
    // torn down last because every step before it goes through game_.
    void TearDown() override {
        game_->GetCharacterUpdater().Clear();
        game_->SetGameMode(nullptr);
        game_->GetManagers().ClearInstances();
        GameSceneFixture::TearDown();
    }
    // Installs a new world with its modes ready, replacing the one before it. The tests do not
    // delete the world themselves, and they no longer use an earlier reference once another world
    // has been installed.
    MainWorldGameMode& Use(MainWorldGameMode* world) {
        world->CreateCameras();
        world->CreateModes();
        game_->SetGameMode(world);
        return *world;
    }
};

// AllowMonstersToBeMoved appears twice because one call writes to two modes, and each needs its
// own reading. The last column tells whether the switch still acts when the state reports a visit.
TEST_F(GameStateGlueTest, SwitchesReachTheHomeIslandsModesAndDuringAVisitOnlyTheUnguardedOnes) {
    struct Case {
        const char* name;
        std::function<void(bool)> operation;
        std::function<bool(MainWorldGameMode&)> reading;
        bool actsDuringAVisit;
    };
    const Case cases[] = {
        {"care A", SetWorldSwitchCareA, [](MainWorldGameMode& w) { return w.GetCareMode()->IsZoomEnabled(); },
         false},
        {"care and edit", SetWorldSwitchCareEdit,
         [](MainWorldGameMode& w) { return w.GetCareMode()->IsLandPurchaseEnabled(); }, false},
        {"care B", SetWorldSwitchCareB,
         [](MainWorldGameMode& w) { return w.GetCareMode()->IsLotteryEnabled(); }, false},
        {"edit", SetWorldSwitchEdit,
         [](MainWorldGameMode& w) { return w.GetEditMode()->IsItemEditingEnabled(); }, true},
        {"monsters in care", AllowMonstersToBeMoved,
         [](MainWorldGameMode& w) { return w.GetCareMode()->IsMoveMonsterEnabled(); }, false},
        {"monsters in edit", AllowMonstersToBeMoved,
         [](MainWorldGameMode& w) { return w.GetEditMode()->IsMoveMonsterEnabled(); }, false},
        {"state", SetWorldStateSwitch, [](MainWorldGameMode& w) { return w.IsProductionEnabled(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWorldGameMode& home = Use(new MainWorldGameMode(*game_));
        // Every switch starts on. This matters for the visit below too, where an unchanged reading
        // of true is the sign that the call was ignored.
        ASSERT_TRUE(c.reading(home));
        c.operation(false);
        EXPECT_FALSE(c.reading(home));
        c.operation(true);
        EXPECT_TRUE(c.reading(home));

        // A new world, so the on and off calls made at home cannot influence it. For "edit", which
        // acts during a visit, the reading becomes false; for "care A" it stays true.
        MainWorldGameMode& visit = Use(new VisitedWorld(*game_));
        c.operation(false);
        EXPECT_EQ(c.reading(visit), !c.actsDuringAVisit);
    }
}

TEST_F(GameStateGlueTest, TheLocateMarkersGoOnTheHomeIslandOnly) {
    for (const bool visiting : {false, true}) {
        SCOPED_TRACE(visiting ? "visit" : "home");
        MainWorldGameMode& world = Use(visiting ? new VisitedWorld(*game_) : new MainWorldGameMode(*game_));
        const boost::intrusive_ptr<lumora::scene::ISceneNode> box = new lumora::scene::CEmptySceneNode(1);
        // Added through the care mode and not through the glue, which would refuse it during a
        // visit and leave nothing for the clearing to spare.
        world.GetCareMode()->AddLocateMarker(box);
        ClearLocateMarkers();
        EXPECT_EQ(world.GetCareMode()->GetLocateMarkers().size(), visiting ? 1u : 0u);
    }
}

TEST_F(GameStateGlueTest, TheCareViewsMonstersAreCountedAtHomeAndOnVisitsOnly) {
    CharacterUpdater& characters = game_->GetCharacterUpdater();
    // Two of the four characters have the monster kind, so a count of 2 shows that the others are
    // left out.
    for (const int32_t kind : {CharacterInstance::kMonsterKind, 1, CharacterInstance::kMonsterKind, 0})
        characters.Add(new CharacterInstance(kind));
    struct Case {
        const char* name;
        // A maker instead of a finished world, so each world is created only when its own case
        // runs and is handed straight to Use.
        MainWorldGameMode* (*make)(GameServices&);
        int32_t counted;
    };
    const Case cases[] = {
        {"home", [](GameServices& g) -> MainWorldGameMode* { return new MainWorldGameMode(g); }, 2},
        {"visit", [](GameServices& g) -> MainWorldGameMode* { return new VisitedWorld(g); }, 2},
        {"random visit",
         [](GameServices& g) -> MainWorldGameMode* { return new WorldOfKind<kRandomVisit>(g); }, 2},
        {"other state", [](GameServices& g) -> MainWorldGameMode* { return new WorldOfKind<kOtherState>(g); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use(c.make(*game_));
        EXPECT_EQ(CountCareMonstersInStateTwo(), c.counted);
    }
    // With no state at all the count is 0, although the four characters are still in the updater.
    game_->SetGameMode(nullptr);
    EXPECT_EQ(CountCareMonstersInStateTwo(), 0) << "no state";
}

// During a visit the call leaves the care mode's list empty. At home the marker is also hung under
// the given node, so it belongs to that node in the scene.
TEST_F(GameStateGlueTest, ALocateMarkerIsAddedOnTheHomeIslandOnly) {
    for (const bool visiting : {false, true}) {
        SCOPED_TRACE(visiting ? "visit" : "home");
        MainWorldGameMode& world = Use(visiting ? new VisitedWorld(*game_) : new MainWorldGameMode(*game_));
        const boost::intrusive_ptr<lumora::scene::ISceneNode> box = new lumora::scene::CEmptySceneNode(1);
        AddLocateMarker(box);
        ASSERT_EQ(world.GetCareMode()->GetLocateMarkers().size(), visiting ? 0u : 1u);
        if (!visiting) {
            EXPECT_EQ(world.GetCareMode()->GetLocateMarkers()[0]->getParent(), box.get());
        }
        ClearLocateMarkers();
    }
}

TEST_F(GameStateGlueTest, ThePlayerGainsExperienceOnlyFromAPositiveAmount) {
    // The game holds the profile by plain pointer, so the old one is deleted before a fresh one
    // takes its place.
    delete game_->playerProfile;
    game_->playerProfile = new PlayerProfile();
    const std::pair<int32_t, uint32_t> cases[] = {{3, 3}, {0, 0}, {-5, 0}, {1, 1}};
    for (const auto& [amount, gained] : cases) {
        // Experience adds up over the cases (3, 3, 3, 4), so each is judged by its difference. A
        // -5 passed on as unsigned would show as a gain of 4294967291 instead of 0.
        const uint32_t before = game_->playerProfile->GetXp();
        AddPlayerXp(amount);
        EXPECT_EQ(game_->playerProfile->GetXp() - before, gained) << amount;
    }
}

// The smallest value is the edge case: its magnitude, 2147483648, does not fit in an int32_t, so a
// conversion that first negates the number would overflow.
TEST_F(GameStateGlueTest, NumbersAreWrittenInDecimalWithTheirSign) {
    const std::pair<int32_t, const char*> cases[] = {
        {-45, "-45"}, {0, "0"}, {1234567, "1234567"}, {std::numeric_limits<int32_t>::min(), "-2147483648"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(IntToString(value), text);
}

TEST_F(GameStateGlueTest, TheNetworkIsReachableAsLastProbedAndGoneWithoutAnAnswer) {
    NetworkStatus* status = NetworkStatus::GetInstance();
    ASSERT_TRUE(status);
    for (const bool reachable : {false, true}) {
        status->SetProbe([reachable] { return reachable; });
        // Refreshes the stored answer from the probe just set. IsNetworkReachable reports that
        // last answer, so without this call it could still give the result of the round before.
        status->IsReachable(true);
        EXPECT_EQ(IsNetworkReachable(), reachable);
    }
    // The status object is a singleton that outlives the test. Taking the probe away and asking
    // once more keeps the last round's answer from reaching other tests.
    status->SetProbe(nullptr);
    status->IsReachable(true);
}

// The question has a side effect: asked in the combat view before the combat runs, it answers
// false and sets pendingPause. In the care view it returns false without reaching the combat mode.
TEST_F(GameStateGlueTest, OnlyTheCombatModeAnswersWhetherItsCombatRuns) {
    MainWorldGameMode& home = Use(new MainWorldGameMode(*game_));
    CombatMode& combat = *home.GetCombatMode();
    home.ChangeMode(kCareView);
    EXPECT_FALSE(IsCombatRunning());
    EXPECT_FALSE(combat.pendingPause) << "outside combat the combat mode is not touched";
    home.ChangeMode(kCombatView);
    EXPECT_FALSE(IsCombatRunning());
    EXPECT_TRUE(combat.pendingPause) << "a combat not yet running notes the request";
    // Sets the state machine's flag directly, so the answer can become true without playing a
    // combat up to that point.
    combat.GetMachine().SetCombatRunning(true);
    EXPECT_TRUE(IsCombatRunning());
}

// The requests only raise flags on the game. The development save raises the item reload in
// addition to the restart, while the reset raises the wipe flag alone and leaves resetPending
// false.
TEST_F(GameStateGlueTest, TheRestartRequestsWaitForTheEndOfTheFrame) {
    struct Case {
        const char* name;
        void (*request)();
        bool reset, developmentSave, wipe;
    };
    const Case cases[] = {
        {"restart", RestartGame, true, false, false},
        {"development save", RestartWithDevelopmentSave, true, true, false},
        {"reset", RequestGameReset, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three flags are cleared before each request, as nothing here consumes them and a
        // flag from the previous case would otherwise be read as this one's.
        game_->resetPending = game_->reloadItemsBuildingsPending = game_->wipePending = false;
        c.request();
        EXPECT_EQ(game_->resetPending, c.reset);
        EXPECT_EQ(game_->reloadItemsBuildingsPending, c.developmentSave);
        EXPECT_EQ(game_->wipePending, c.wipe);
    }
}

} // namespace
