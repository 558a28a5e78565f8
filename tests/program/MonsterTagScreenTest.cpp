// The shipped game shows the tag of a monster's need over the monster: the sample HUD's info clip,
// its icon where the game projects the monster's head and its bar hidden while the need waits.
#include "GameRunFixture.h"
#include "SaveBlocks.h"
#include "SaveFileWriter.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include "engine/save/SaveArchive.h"
#include "game/behaviors/CareActionBehaviours.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace programtest;

constexpr char kMonsterTagScreenMonsterTemplate[] = "MONSTER_DRAKE";
constexpr uint32_t kMonsterTagScreenAdultLevel = 2;
// Open ground of a bought tile of the sample island.
const lumora::core::vector3df kPlace(-6.0f, 0.0f, 6.0f);
// The sample HUD's info clip (tools/sampledata/menus/hud.txt): the bar, flat; its icon holder shows
// the need's picture, the eat need's a flat disc (tools/sampledata/menus/icons.tsv: icon_need_eat).
constexpr Colour kIconColour = {216, 38, 76};
constexpr Colour kMonsterTagScreenBarColour = {32, 96, 240};
// The icon is a disc 32 movie pixels across, above the clip's point; the screen shows the movie a
// little smaller. The tag's point lies above the monster's by the template's offset of half a unit.
constexpr int kLeastIconPixels = 300;
constexpr int kCentreTolerance = 4;
constexpr int kReach = 100;

struct Found {
    int count = 0;
    long sumX = 0;
    long sumY = 0;
};

// The pixels of the HUD's flat colour in the box from (left, top) to (right, bottom), clipped to the
// screen.
Found findFlat(const testsupport::PngPixels& screen, const Colour& colour, int left, int top, int right,
               int bottom) {
    Found found;
    for (int y = std::max(0, top); y <= std::min(screen.height - 1, bottom); ++y)
        for (int x = std::max(0, left); x <= std::min(screen.width - 1, right); ++x) {
            const Colour pixel = colourAt(screen, x, y);
            bool same = true;
            for (size_t c = 0; c < 3; ++c)
                same = same && std::abs(pixel[c] - colour[c]) <= kTolerance;
            if (!same) continue;
            ++found.count;
            found.sumX += x;
            found.sumY += y;
        }
    return found;
}

// The point the game logged for the adult ("Monster ID LEVEL on screen at X Y"); false without one.
bool adultPoint(const std::string& output, int& x, int& y) {
    const std::string prefix = "Monster " + std::string(kMonsterTagScreenMonsterTemplate) + " " +
                               std::to_string(kMonsterTagScreenAdultLevel) + " on screen at ";
    const size_t at = output.find(prefix);
    return at != std::string::npos && std::sscanf(output.c_str() + at + prefix.size(), "%d %d", &x, &y) == 2;
}

class MonsterTagScreenTest : public GameRunTest {
protected:
    // The first run's save with one adult of the sample monster waiting to be fed, written again with
    // the device's key.
    void SaveAHungryAdult() {
        ManagerRegistry island;
        const auto kind = MonsterTemplate::Create("drake");
        kind->SetName(kMonsterTagScreenMonsterTemplate);
        island.GetMonsterManager()->templates.emplace(kMonsterTagScreenMonsterTemplate, kind);
        lumora::core::matrix4 transform;
        transform.setTranslation(kPlace);
        MonsterInstancePtr adult(new MonsterInstance(kind, transform));
        adult->SetEvolutionLevel(kMonsterTagScreenAdultLevel);
        adult->AddBehaviour(new EatActionBehaviour());
        island.GetMonsterManager()->AddInstance(adult);
        SaveArchive records(true);
        island.Save(records);
        adult->RemoveAllBehaviours();
        island.ClearInstances();
        ASSERT_TRUE(
            replaceIslandRecords(home_.file("Documents/"), programtest::kSaveFile, DeviceKey(), records));
    }
};

TEST_F(MonsterTagScreenTest, AWaitingNeedShowsItsIconOverTheMonsterAndNoBar) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    SaveAHungryAdult();
    if (HasFatalFailure()) return;

    testsupport::PngPixels screen;
    const GameRun run = RunForScreenshot(screen);
    ASSERT_EQ(0, run.status) << run.log;
    int monsterX = 0, monsterY = 0;
    ASSERT_TRUE(adultPoint(run.output, monsterX, monsterY)) << run.output;

    // Above the monster's point, as far as the tag can stand from it.
    const Found icon =
        findFlat(screen, kIconColour, monsterX - kReach, monsterY - kReach, monsterX + kReach, monsterY);
    ASSERT_GT(icon.count, kLeastIconPixels) << "no need icon over the monster";
    EXPECT_NEAR(int(icon.sumX / icon.count), monsterX, kCentreTolerance) << "the tag stands over the monster";
    EXPECT_LT(int(icon.sumY / icon.count), monsterY) << "above its point";
    EXPECT_EQ(0, findFlat(screen, kMonsterTagScreenBarColour, 0, 0, screen.width, screen.height).count)
        << "a waiting need shows no bar";
    EXPECT_EQ(std::string::npos, run.log.find("Island save unreadable")) << run.log;
}

} // namespace
