/*
 * Checks the format of a start-up log line and how the application answers orientation codes and
 * memory warnings. The orientation tests send a code through turn and compare its answer with the
 * orientation held by the driver and by the application. A refused code has to leave both at their
 * initial 0, and a running combat refuses codes until its interface is hidden.
 */
#include "support/game/GameDoubles.h"

#include "core/app/StartupLog.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gametest::CallLog;
using gametest::RecordingDriver;
using gametest::TestGame;

TEST(StartupLogTest, ALineCarriesTheTimeSinceTheFirstOne) {
    // 3723045 ms is 3600000 + 120000 + 3000 + 45: one hour, two minutes, three seconds and 45 ms.
    EXPECT_EQ(core::FormatStartupLine(3723045, "Loading"), "01:02:03.045 Loading");
    EXPECT_EQ(core::FormatStartupLine(0, "Application start"), "00:00:00.000 Application start");
    EXPECT_EQ(core::FormatStartupLine(59999, "x"), "00:00:59.999 x");
}

// A gameplay state whose active interaction mode is a combat.
class CombatGameMode : public GameMode {
public:
    // The active mode points at this object's own member, so the pointer is good exactly as long
    // as the object lives.
    explicit CombatGameMode(Game& game) : GameMode(game), combat(game, nullptr, nullptr) {
        activeMode_ = &combat;
    }
    int32_t GetKind() const override { return 0; }
    CombatMode combat;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = new TestGame();
        driver_ = new RecordingDriver(log_);
        game_->UseDriver(driver_.get());
    }
    void TearDown() override { game_->destroy(); }

    bool turn(int32_t code) {
        twf::CodeEvent event = twf::makeCodeEvent(twf::AET_ORIENTATION, code);
        return game_->OnOrientationChanged(event);
    }

    testsupport::AppEnvironment environment_;
    CallLog log_;
    TestGame* game_ = nullptr;
    // Declared after log_, so the fixture's reference to the driver is released before the log it
    // was built on goes away.
    boost::intrusive_ptr<RecordingDriver> driver_;
};

// Event code, driver value and application constant are separate numberings: code 3 gives driver
// value 1, code 2 gives 3.
TEST_F(ApplicationTest, TurningLandscapeSetsTheDriverAndTheApplicationOrientation) {
    EXPECT_TRUE(turn(3));
    EXPECT_EQ(driver_->getOrientation(), 1);
    EXPECT_EQ(game_->getOrientation(), twf::ORIENTATION_LANDSCAPE_LEFT);
    EXPECT_TRUE(turn(2));
    EXPECT_EQ(driver_->getOrientation(), 3);
    EXPECT_EQ(game_->getOrientation(), twf::ORIENTATION_LANDSCAPE_RIGHT);
}

TEST_F(ApplicationTest, OtherCodesAreNotHandled) {
    for (int32_t code : {0, 1, 4, 5, -1}) {
        EXPECT_FALSE(turn(code)) << code;
        EXPECT_EQ(driver_->getOrientation(), 0) << code;
        EXPECT_EQ(game_->getOrientation(), 0) << code;
    }
}

TEST_F(ApplicationTest, DuringARunningCombatTheScreenDoesNotTurn) {
    auto* mode = new CombatGameMode(*game_);
    mode->combat.GetMachine().SetCombatRunning(true);
    game_->SetGameMode(mode);
    EXPECT_FALSE(turn(3));
    EXPECT_EQ(driver_->getOrientation(), 0);
    EXPECT_EQ(game_->getOrientation(), 0);
    mode->combat.interfaceHidden = true; // the combat's interface is out of the way
    EXPECT_TRUE(turn(3));
}

TEST_F(ApplicationTest, AMemoryWarningIsConsumed) {
    twf::CodeEvent warning = twf::makeCodeEvent(twf::AET_SYSTEM, twf::SYSTEM_MEMORY_WARNING);
    // The qualified call skips virtual dispatch, so the base class's handler is tested without any
    // override in the game classes.
    EXPECT_TRUE(game_->Application::onEvent(warning));
    twf::CodeEvent active = twf::makeCodeEvent(twf::AET_SYSTEM, twf::SYSTEM_BECAME_ACTIVE);
    EXPECT_FALSE(game_->Application::onEvent(active));
}

} // namespace
