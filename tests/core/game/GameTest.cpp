/*
 * Checks small services of the game object without running frames: reading a text file into a
 * caller's buffer, the counted save lock, the fading of world sounds under full screen menus, and
 * the timers. The game tests share a fixture that makes a TestGame on a temporary environment and
 * ends it through destroy(). The timer tests need no game and call Update by hand.
 */
#include "support/game/GameDoubles.h"

#include "core/audio/SoundManager.h"
#include "core/constants/ConstantsTable.h"
#include "core/game/Timer.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using gametest::TestGame;

class GameTest : public ::testing::Test {
protected:
    void SetUp() override { game_ = new TestGame(); }
    void TearDown() override { game_->destroy(); }

    testsupport::AppEnvironment environment_;
    TestGame* game_ = nullptr;
};

TEST_F(GameTest, ReadTextFileCutsToTheCallersBuffer) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read.
    std::ofstream(environment_.bundlePath() + "/social.cfg") << "network=on\nlevel=3\n";
    char buffer[8];
    // Eight bytes hold seven characters and the terminator, so the text ends just before the
    // equals sign.
    EXPECT_STREQ(ReadTextFile("social.cfg", buffer, sizeof(buffer)), "network");
    char whole[64];
    EXPECT_STREQ(ReadTextFile("social.cfg", whole, sizeof(whole)), "network=on\nlevel=3\n");
    EXPECT_STREQ(ReadTextFile("missing.cfg", whole, sizeof(whole)), "");
}

TEST_F(GameTest, TheSaveLockNestsAndNeverRisesAboveFree) {
    EXPECT_EQ(game_->GetSaveLock(), -1); // held from construction to the last loading step
    game_->LockSave();
    EXPECT_EQ(game_->GetSaveLock(), -2);
    game_->UnlockSave();
    game_->UnlockSave();
    // The count goes from -2 to -1 and then 0; this third unlock is one too many and leaves it at
    // 0.
    game_->UnlockSave();
    EXPECT_EQ(game_->GetSaveLock(), 0);
}

TEST_F(GameTest, FullScreenMenusFadeTheWorldSoundsOut) {
    SoundManager& sounds = game_->GetSoundManager();
    const int32_t group = ConstantsTable::GetInstance().Get(ConstantId::WorldSoundGroup).GetInt();
    sounds.LoadFromText("<soundpack><groups size=\"3\"/></soundpack>");
    sounds.ApplySoundPack();
    game_->SetFullScreenMenuOpen(true);
    // The step is far longer than the fade, so the volume has reached its end value after a single
    // update.
    sounds.Update(100000);
    EXPECT_FLOAT_EQ(sounds.GetGroupVolume(group)->GetCurrent(), 0.0f);
    game_->SetFullScreenMenuOpen(false);
    game_->SetFullScreenMenuOpen(false); // without a matching open the count goes negative
    EXPECT_EQ(game_->GetFullScreenMenuCount(), -1);
    sounds.Update(100000);
    // A count of -1 is treated like 0: no menu covers the world and its sounds come back.
    EXPECT_FLOAT_EQ(sounds.GetGroupVolume(group)->GetCurrent(), 1.0f);
}

// The target of the timers below.
struct Ticks {
    void OnTimer(float) { ++count; }
    int count = 0;
};

TEST(GameTimerTest, ARepeatingTimerRunsEachPeriodAndAOneShotOnce) {
    Ticks ticks;
    Timer<Ticks> repeating(&ticks, &Ticks::OnTimer, 10.0f);
    for (int i = 0; i < 25; ++i)
        repeating.Update(1.0f);
    EXPECT_EQ(ticks.count, 2); // after 11 and after 22 seconds: the period restarts once it runs out
    EXPECT_EQ(repeating.state, Timer<Ticks>::RUNNING);

    Ticks once;
    // By the same counting a repeating timer of 2 seconds would run after 3, 6 and 9 seconds; the
    // last argument makes this one stop after the first.
    Timer<Ticks> oneShot(&once, &Ticks::OnTimer, 2.0f, true);
    for (int i = 0; i < 10; ++i)
        oneShot.Update(1.0f);
    EXPECT_EQ(once.count, 1);
    EXPECT_EQ(oneShot.state, Timer<Ticks>::FINISHED);
}

} // namespace
