// The shipped game shows the monsters of a saved island: an egg of the sample monster on its stand and
// an adult of it at its second form, each where the game projects it, with every model, clip and prop
// they need; the save it writes at its exit still holds both.
#include "GameRunFixture.h"
#include "SaveBlocks.h"
#include "SaveFileWriter.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace programtest;

constexpr char kStandTemplate[] = "PROP_STAND";
constexpr uint32_t kEggLevel = 0;
// The egg on the first nest of the sample island.
const lumora::core::vector3df kEggPlace(2.0f, 0.0f, 2.0f);

// The diffuse colours of the sample models (tools/bdae/models): the adult's unique form 1, the egg's
// shell and the stand's plinth.
constexpr Colour kUniqueOneColour = {230, 26, 26};
constexpr Colour kShellColour = {242, 230, 179};
constexpr Colour kStandColour = {153, 153, 153};
// How far from the egg's point its shell and the stand's rim show, in pixels, and how many pixels each
// covers there at the least: the rim takes some 200, nothing else on the island is of their colours.
constexpr int kEggReach = 20;
constexpr int kLeastPixels = 50;

// The points the game logged for a kind of object ("Monster ID LEVEL on screen at X Y", "Item ID on
// screen at X Y"), by "ID" or "ID LEVEL".
std::multimap<std::string, std::pair<int, int>> loggedPoints(const std::string& log, const std::string& kind,
                                                             bool withLevel) {
    std::multimap<std::string, std::pair<int, int>> points;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first, id, level, on, screen, at;
        int x = 0, y = 0;
        if (!(words >> first >> id) || first != kind) continue;
        if (withLevel && !(words >> level)) continue;
        if (words >> on >> screen >> at >> x >> y && on == "on" && screen == "screen" && at == "at")
            points.emplace(withLevel ? id + " " + level : id, std::make_pair(x, y));
    }
    return points;
}

// The pixels of the colour under some light within the egg's reach of the point.
int countLitAround(const testsupport::PngPixels& screen, std::pair<int, int> point, const Colour& colour) {
    int count = 0;
    for (int y = std::max(0, point.second - kEggReach);
         y <= std::min(screen.height - 1, point.second + kEggReach); ++y)
        for (int x = std::max(0, point.first - kEggReach);
             x <= std::min(screen.width - 1, point.first + kEggReach); ++x)
            if (isLit(colourAt(screen, x, y), colour)) ++count;
    return count;
}

class IslandMonstersScreenTest : public GameRunTest {
protected:
    // The first run's save with the egg and the adult as its monsters and no items, written again with
    // the device's key.
    void SaveTheEggAndTheAdult() {
        SaveArchive records(true);
        writeSampleMonsters({{kEggLevel, kEggPlace}, {kAdultLevel, kAdultPlace}}, records);
        ASSERT_TRUE(
            replaceIslandRecords(home_.file("Documents/"), programtest::kSaveFile, DeviceKey(), records));
    }

    // The monsters of the save on disk, by template id and level.
    std::vector<std::string> SavedMonsters() {
        return savedSampleMonsters(readFile(Documents(programtest::kSaveFile)), DeviceKey());
    }
};

TEST_F(IslandMonstersScreenTest, ASavedEggAndAdultShowWhereTheGameProjectsThemAndStaySaved) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    SaveTheEggAndTheAdult();
    if (HasFatalFailure()) return;

    testsupport::PngPixels screen;
    const GameRun run = RunForScreenshot(screen);
    ASSERT_EQ(0, run.status) << run.log;

    const auto monsters = loggedPoints(run.output, "Monster", true);
    const std::string egg = std::string(kSampleMonsterId) + " " + std::to_string(kEggLevel);
    const std::string adult = std::string(kSampleMonsterId) + " " + std::to_string(kAdultLevel);
    ASSERT_EQ(1u, monsters.count(egg)) << run.output;
    ASSERT_EQ(1u, monsters.count(adult)) << run.output;
    for (const auto& [what, point] : monsters) {
        SCOPED_TRACE(what);
        ASSERT_GE(point.first, 0);
        ASSERT_LT(point.first, screen.width);
        ASSERT_GE(point.second, 0);
        ASSERT_LT(point.second, screen.height);
    }
    const auto [adultX, adultY] = monsters.find(adult)->second;
    EXPECT_TRUE(MostlyLit(screen, adultX, adultY, kUniqueOneColour)) << adultX << " " << adultY;
    // The stand lies under the egg, its rim showing round the shell (the baby curled up inside may hide
    // the shell's middle).
    const auto eggPoint = monsters.find(egg)->second;
    const auto props = loggedPoints(run.output, "Item", false);
    ASSERT_EQ(1u, props.count(kStandTemplate)) << run.output;
    EXPECT_EQ(eggPoint, props.find(kStandTemplate)->second);
    EXPECT_GT(countLitAround(screen, eggPoint, kShellColour), kLeastPixels);
    EXPECT_GT(countLitAround(screen, eggPoint, kStandColour), kLeastPixels);

    // What the game says of a model, animation file or prop it cannot load, and of records it cannot use.
    for (const char* missing : {": not loaded", ": no such template", "Island save unreadable"})
        EXPECT_EQ(std::string::npos, run.log.find(missing)) << missing << "\n" << run.log;
    EXPECT_EQ((std::vector<std::string>{egg, adult}), SavedMonsters());
}

} // namespace
