// The gameplay-state glue: the tutorial's switches reach the home island's modes and, during a visit,
// only those that do not ask the state's kind; the combat question; the deferred restart requests.
#include "GameSceneFixture.h"

#include "game/modes/CareMode.h"
#include "game/modes/EditMode.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/ui/GameStateGlue.h"
#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Mode ids as ChangeMode takes them.
constexpr uint32_t kCareView = 1, kCombatView = 4;
constexpr int32_t kNeighbourVisit = 1;

// The home island's modes in a state that answers the kind of a visit.
class VisitedWorld : public MainWorldGameMode {
public:
    using MainWorldGameMode::MainWorldGameMode;
    // The only difference from the home island. Cameras and modes are the same, so a different
    // result in a test comes from the kind alone.
    int32_t GetKind() const override { return kNeighbourVisit; }
};

class GameStateGlueTest : public gametest::GameSceneFixture {
protected:
    // The world goes first, then the managers' instances, and the base fixture takes down the rest
    // last.
    void TearDown() override {
        game_->SetGameMode(nullptr);
        game_->GetManagers().ClearInstances();
        GameSceneFixture::TearDown();
    }
    // Takes a world fresh from new and hands it to the game, so callers must not delete it.
    // Cameras and modes are made before the world becomes the current one. A later call replaces
    // the world, so treat a reference from an earlier call as gone.
    MainWorldGameMode& Use(MainWorldGameMode* world) {
        world->CreateCameras();
        world->CreateModes();
        game_->SetGameMode(world);
        return *world;
    }
};

// Each row runs on two fresh worlds, one home and one visit. AllowMonstersToBeMoved has two rows
// because it must reach both the care mode and the edit mode.
TEST_F(GameStateGlueTest, SwitchesReachTheHomeIslandsModesAndDuringAVisitOnlyTheUnguardedOnes) {
    struct Case {
        const char* name;
        std::function<void(bool)> operation;
        std::function<bool(MainWorldGameMode&)> reading;
        // True for a switch that works without asking the state's kind.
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
        // A new world starts with the switch on. That is why off is tried before on: turning it on
        // first would prove nothing.
        ASSERT_TRUE(c.reading(home));
        c.operation(false);
        EXPECT_FALSE(c.reading(home));
        c.operation(true);
        EXPECT_TRUE(c.reading(home));

        MainWorldGameMode& visit = Use(new VisitedWorld(*game_));
        c.operation(false);
        // The visit also starts with the switch on, so a guarded operation leaves the reading
        // true. For "care A" the flag is false and the reading stays true; for "edit" the flag is
        // true and the reading turns false.
        EXPECT_EQ(c.reading(visit), !c.actsDuringAVisit);
    }
}

TEST_F(GameStateGlueTest, TheLocateMarkersGoOnTheHomeIslandOnly) {
    for (const bool visiting : {false, true}) {
        SCOPED_TRACE(visiting ? "visit" : "home");
        MainWorldGameMode& world = Use(visiting ? new VisitedWorld(*game_) : new MainWorldGameMode(*game_));
        const boost::intrusive_ptr<lumora::scene::ISceneNode> box = new lumora::scene::CEmptySceneNode(1);
        // The marker is put on the care mode directly, not through the glue, so a visit has one to
        // keep: the count stays 1 there and falls to 0 at home.
        world.GetCareMode()->AddLocateMarker(box);
        ClearLocateMarkers();
        EXPECT_EQ(world.GetCareMode()->GetLocateMarkers().size(), visiting ? 1u : 0u);
    }
}

// IsCombatRunning is more than a question. Asked in the combat mode before its combat runs, it
// answers false and also sets pendingPause. The care view is therefore tried first, while the flag
// is still untouched.
TEST_F(GameStateGlueTest, OnlyTheCombatModeAnswersWhetherItsCombatRuns) {
    MainWorldGameMode& home = Use(new MainWorldGameMode(*game_));
    CombatMode& combat = *home.GetCombatMode();
    home.ChangeMode(kCareView);
    EXPECT_FALSE(IsCombatRunning());
    EXPECT_FALSE(combat.pendingPause) << "outside combat the combat mode is not touched";
    home.ChangeMode(kCombatView);
    EXPECT_FALSE(IsCombatRunning());
    EXPECT_TRUE(combat.pendingPause) << "a combat not yet running notes the request";
    // The machine's flag is set by hand, so no combat has to be played to get the answer true.
    combat.GetMachine().SetCombatRunning(true);
    EXPECT_TRUE(IsCombatRunning());
}

TEST_F(GameStateGlueTest, TheRestartRequestsWaitForTheEndOfTheFrame) {
    struct Case {
        const char* name;
        void (*request)();
        // The expected state of the three pending flags after the request, in the order they are
        // checked below.
        bool reset, developmentSave, wipe;
    };
    const Case cases[] = {
        {"restart", RestartGame, true, false, false},
        {"development save", RestartWithDevelopmentSave, true, true, false},
        {"reset", RequestGameReset, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame runs here to use the requests up, so the flags are cleared for each row.
        // Otherwise resetPending from "restart" would still be true in the "reset" row, which
        // expects false.
        game_->resetPending = game_->reloadItemsBuildingsPending = game_->wipePending = false;
        c.request();
        EXPECT_EQ(game_->resetPending, c.reset);
        EXPECT_EQ(game_->reloadItemsBuildingsPending, c.developmentSave);
        EXPECT_EQ(game_->wipePending, c.wipe);
    }
}

} // namespace
