// A battle started from the island with the development key: once the island is up, "E" selects the
// encounter of "MAP01_02_01" and enters the combat mode, which shows the sample battlefield through
// its close camera with the selector on the one fight's empty slot, and loads the combat script, whose
// selection puts the encounter's enemy on its spawn spot.
#include "BattleRun.h"
#include "GameRunFixture.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace programtest;

constexpr char kNoDevelopment[] = "FABLEMOOR_DEVELOPMENT=0";
constexpr char kScriptNotLoaded[] = "Cannot load scripts/combat.lua";
constexpr char kMissingPart[] = "Error: combat without";
// The battle script's first line, once the team's selection is shown.
constexpr char kScriptSelecting[] = "combat:\tchoosing the team";

// battlefield_beach.dae: the arena's sand, flat and lit from straight above; the close camera at
// (0, 8, 15) looking down at (0, 0, 1) over 45 degrees of height.
constexpr Colour kSand = {217, 140, 77};
constexpr float kCameraHeight = 8.0f, kCameraBack = 15.0f, kLookedAtZ = 1.0f;
constexpr float kFieldOfViewDegrees = 45.0f;
// With one fight its slot is spot 2: the player's spawn spot 2 at (0, 0, 6), under the selector of
// combat_selector.dae, an orange square 1.4 wide.
constexpr float kSelectorZ = 6.0f;
constexpr Colour kSelector = {255, 140, 0};
// The encounter's enemy, spawned once the selection shows, stands on the enemy's spawn spot 2 at
// (0, 0, -6): the sample drake's skinned box, and some of its faces within this many rows above.
constexpr float kEnemySpawnZ = -6.0f;
constexpr Colour kSampleMonster = {204, 128, 51};
constexpr int kEnemyRows = 30;
constexpr float kPi = 3.14159265f;
// A point of the arena clear of the mission's opening text, which covers the screen's middle.
constexpr int kArenaX = kHeldWidth * 3 / 4;
constexpr int kArenaY = kHeldHeight * 3 / 8;

// The screen row of a point on the arena's middle line, as the close camera projects it.
int RowOnMiddleLine(float z) {
    const float pitch = std::atan2(kCameraHeight, kCameraBack - kLookedAtZ);
    const float down = std::atan2(kCameraHeight, kCameraBack - z);
    const float focal = 0.5f * float(kHeldHeight) / std::tan(0.5f * kFieldOfViewDegrees * kPi / 180.0f);
    return int(std::lround(0.5f * float(kHeldHeight) + focal * std::tan(down - pitch)));
}

class CombatScreenTest : public GameRunTest {
protected:
    GameRun Run(const std::vector<std::string>& settings, const std::string& screenshot) {
        return RunGame(settings, kBattleFrames, {"--press", kKeyAfterIsland, "--screenshot", screenshot});
    }
};

TEST_F(CombatScreenTest, TheDevelopmentKeyShowsTheEncountersBattlefieldAndLoadsTheCombatScript) {
    // On the island of a player past the tutorial, which holds the battles back.
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    const std::string path = home_.file("battle.png");
    const GameRun run = Run({kDevelopmentSetting}, path);
    ASSERT_EQ(0, run.status) << run.log;
    EXPECT_EQ(run.log.find(kMissingPart), std::string::npos) << run.log;
    EXPECT_EQ(run.output.find(kScriptNotLoaded), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(kScriptSelecting), std::string::npos) << run.output;

    testsupport::PngPixels screen;
    ASSERT_TRUE(testsupport::readPngPixels(path, screen)) << run.log;
    ASSERT_EQ(screen.width, kHeldWidth);
    ASSERT_EQ(screen.height, kHeldHeight);
    const int middle = kHeldWidth / 2;
    const Colour arena = colourAt(screen, kArenaX, kArenaY);
    EXPECT_TRUE(isLit(arena, kSand)) << arena[0] << " " << arena[1] << " " << arena[2];
    const int selectorRow = RowOnMiddleLine(kSelectorZ);
    const Colour selector = colourAt(screen, middle, selectorRow);
    EXPECT_TRUE(isLit(selector, kSelector))
        << "row " << selectorRow << ": " << selector[0] << " " << selector[1] << " " << selector[2];
    const int enemyRow = RowOnMiddleLine(kEnemySpawnZ);
    int enemyPixels = 0;
    for (int row = enemyRow - kEnemyRows; row <= enemyRow; ++row)
        if (isLit(colourAt(screen, middle, row), kSampleMonster)) ++enemyPixels;
    EXPECT_GT(enemyPixels, 0) << "no enemy above row " << enemyRow;
}

// Without the development setting the key does nothing: the island stays.
TEST_F(CombatScreenTest, WithoutTheDevelopmentSettingTheKeyLeavesTheIsland) {
    const std::string path = home_.file("island.png");
    const GameRun run = Run({kNoDevelopment}, path);
    ASSERT_EQ(0, run.status) << run.log;
    testsupport::PngPixels screen;
    ASSERT_TRUE(testsupport::readPngPixels(path, screen)) << run.log;
    EXPECT_FALSE(isLit(colourAt(screen, kHeldWidth / 2, kHeldHeight / 2), kSand));
}

} // namespace
