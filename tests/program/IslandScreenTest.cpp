// The shipped game draws the sample island: its ground, the covers of the locked land tiles and the
// signs beside the bought ones fill the headless screenshot, each in the colour of its texture as
// the build wrote it, lit; without the island's model the game says so and runs on.
#include "GameRunFixture.h"
#include "LoggedItemPoints.h"
#include "ScreenColours.h"
#include "bdae/DatabaseWriter.h"
#include "bdae/ModelImport.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using programtest::ClipBounds;
using programtest::Colour;
using programtest::colourAt;
using programtest::CountLit;
using programtest::GameRun;
using programtest::GameRunTest;
using programtest::GameSession;
using programtest::isLit;
using programtest::kClearColour;
using programtest::kHeldHeight;
using programtest::kHeldWidth;
using programtest::kIslandStarted;
using programtest::loggedItemPoints;
using programtest::MostlyLit;
using programtest::textureColour;

// A tile part the game logged with its screen point ("Land tile X Z PART on screen at PX PY").
struct TilePoint {
    int x = 0, z = 0;
    std::string part;
    int screenX = 0, screenY = 0;
};

std::vector<TilePoint> loggedTilePoints(const std::string& log) {
    std::vector<TilePoint> points;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string land, tile, on, screen, at;
        TilePoint point;
        if (words >> land >> tile >> point.x >> point.z >> point.part >> on >> screen >> at >>
                point.screenX >> point.screenY &&
            land == "Land" && tile == "tile" && on == "on" && screen == "screen" && at == "at")
            points.push_back(point);
    }
    return points;
}

class IslandScreenTest : public GameRunTest {
protected:
    std::string Texture(const std::string& name) const { return home_.file("bundle/data/3D/" + name); }

    GameRun RunWithScreenshot(testsupport::PngPixels& screen, const std::vector<std::string>& options = {}) {
        const std::string path = home_.file("screen" + std::to_string(runs_ + 1) + ".png");
        std::vector<std::string> all = {"--screenshot", path};
        all.insert(all.end(), options.begin(), options.end());
        const GameRun run = RunGame({}, programtest::kFrames, all);
        EXPECT_TRUE(testsupport::readPngPixels(path, screen)) << run.log;
        return run;
    }
};

// The offline portal's and community network's reports of their failed requests.
const char* const kOfflineReports[] = {"connectiondidFailWithError...", "CTWLive::OnNetworkError"};

TEST_F(IslandScreenTest, TheScreenshotShowsTheGroundTheCoversAndTheSigns) {
    testsupport::PngPixels screen;
    const GameRun run = RunWithScreenshot(screen);
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(screen.width, kHeldWidth);
    EXPECT_EQ(screen.height, kHeldHeight);
    // The offline portal's check-login and the community network's set-up report their failed
    // requests in their own words, which are no error of the island's.
    std::string log = run.log;
    for (const std::string report : kOfflineReports)
        for (size_t at = log.find(report); at != std::string::npos; at = log.find(report))
            log.erase(at, report.size());
    EXPECT_EQ(log.find("Error"), std::string::npos) << run.log;
    const int pixels = screen.width * screen.height;
    int sky = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (colourAt(screen, x, y) == kClearColour) ++sky;
    // The sea reaches past every edge of the view, and the holes of its ring and the beach's lie under
    // the land: the sky shows nowhere.
    EXPECT_EQ(sky, 0);
    // The camera looks at the island's centre, on the ground of the bought tiles.
    const Colour centre = colourAt(screen, screen.width / 2, screen.height / 2);
    EXPECT_TRUE(isLit(centre, textureColour(Texture("world/grass.png"))))
        << centre[0] << " " << centre[1] << " " << centre[2];
    EXPECT_GT(CountLit(screen, textureColour(Texture("cover.png"))), pixels / 10);
    EXPECT_GT(CountLit(screen, textureColour(Texture("sign.png"))), pixels / 1000);
}

// The island's default camera shows all of it: each locked tile's cover, and each sign beside the four
// bought tiles, lies in the picture where the game's projection of the scene puts it, unless the HUD's
// bottom bar covers it there (past the tutorial, whose dialog covers more of the screen).
TEST_F(IslandScreenTest, EachCoverAndSignIsDrawnWhereTheGameProjectsIt) {
    std::string log;
    ASSERT_TRUE(SkipTutorial(&log)) << log;
    GameSession game;
    ASSERT_TRUE(StartSession(game));
    ASSERT_TRUE(game.Await(kIslandStarted)) << game.output();
    const std::string path = home_.file("screen.png");
    ASSERT_TRUE(game.Command("wait 10") && game.Command("screenshot " + path)) << game.output();
    const ClipBounds bar = game.Bounds("hud", "bottomBar");
    game.Kill();
    testsupport::PngPixels screen;
    ASSERT_TRUE(testsupport::readPngPixels(path, screen));
    ASSERT_TRUE(bar.found) << game.output();
    const GameRun run = {0, game.output(), game.output()};
    const Colour cover = textureColour(Texture("cover.png"));
    const Colour sign = textureColour(Texture("sign.png"));
    int covers = 0, signs = 0;
    for (const TilePoint& point : loggedTilePoints(run.output)) {
        SCOPED_TRACE(point.part + " of tile " + std::to_string(point.x) + " " + std::to_string(point.z));
        ASSERT_TRUE(point.part == "cover" || point.part == "sign");
        (point.part == "cover" ? covers : signs)++;
        ASSERT_GE(point.screenX, 0);
        ASSERT_LT(point.screenX, screen.width);
        ASSERT_GE(point.screenY, 0);
        ASSERT_LT(point.screenY, screen.height);
        if (bar.shown && point.screenX >= bar.left && point.screenX < bar.right && point.screenY >= bar.top &&
            point.screenY < bar.bottom)
            continue;
        EXPECT_TRUE(MostlyLit(screen, point.screenX, point.screenY, point.part == "cover" ? cover : sign))
            << point.screenX << " " << point.screenY;
    }
    // 16 tiles, the four in the middle of one side bought: 12 covers, and signs on the 6 locked tiles
    // beside the bought ones.
    EXPECT_EQ(covers, 12) << run.log;
    EXPECT_EQ(signs, 6) << run.log;
}

// The static batch the game compiles last draws each material of the island's sources (the world's
// three and the tiles' three) in at least one segment of its own.
TEST_F(IslandScreenTest, TheStaticBatchDrawsEverySampleMaterial) {
    const GameRun run = RunGame();
    ASSERT_EQ(run.status, 0) << run.log;
    const size_t rebuild = run.output.rfind("UpdateBatch\n");
    ASSERT_NE(rebuild, std::string::npos) << run.log;
    std::map<std::string, int> indices;
    std::istringstream lines(run.output.substr(rebuild));
    for (std::string line; std::getline(lines, line);) {
        char material[64] = {};
        unsigned segment = 0;
        int count = 0;
        if (std::sscanf(line.c_str(), "Static batch segment %u: material %63[^,], %d indices", &segment,
                        material, &count) == 3)
            indices[material] += count;
    }
    for (const char* material : {"grass-material", "sand-material", "sea-material", "rock-material",
                                 "wood-material", "board-material"})
        EXPECT_GT(indices[material], 0) << material << "\n" << run.output;
}

// The island drawn by its static batch looks as drawn by its own nodes (-noStaticBatching), between
// the HUD's top bar and the tutorial's dialog, but for edge pixels that the batch's world-space
// vertices round otherwise.
TEST_F(IslandScreenTest, TheStaticBatchDrawsTheIslandAsItsOwnNodesDo) {
    constexpr int kBelowTopBar = 60;
    constexpr int kAboveDialog = 450;
    testsupport::PngPixels batched, unbatched;
    const GameRun batchedRun = RunWithScreenshot(batched);
    ASSERT_EQ(batchedRun.status, 0) << batchedRun.log;
    const GameRun unbatchedRun = RunWithScreenshot(unbatched, {"-noStaticBatching"});
    ASSERT_EQ(unbatchedRun.status, 0) << unbatchedRun.log;
    ASSERT_EQ(batched.width, unbatched.width);
    ASSERT_EQ(batched.height, unbatched.height);
    ASSERT_GE(batched.height, kAboveDialog);
    int differing = 0;
    for (int y = kBelowTopBar; y < kAboveDialog; ++y)
        for (int x = 0; x < batched.width; ++x)
            differing += colourAt(batched, x, y) != colourAt(unbatched, x, y) ? 1 : 0;
    EXPECT_LT(differing, batched.width * (kAboveDialog - kBelowTopBar) / 1000);
}

TEST_F(IslandScreenTest, WithoutTheIslandsModelAnErrorNamesItAndTheGameRunsOn) {
    std::filesystem::remove(Texture("world/world.bdae"));
    testsupport::PngPixels screen;
    const GameRun run = RunWithScreenshot(screen);
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.log.find("Error: world scene data/3D/world/world.bdae not loaded\n"), std::string::npos)
        << run.log;
    // The covers of the locked tiles still stand on the sky.
    EXPECT_GT(CountLit(screen, textureColour(Texture("cover.png"))), 0);
    EXPECT_EQ(CountLit(screen, textureColour(Texture("world/grass.png"))), 0);
}

// The island's model as the model writer makes it, its programs' names damaged: the engine's own
// error line about the program it cannot find reaches the game's log.
TEST_F(IslandScreenTest, AWorldModelWithADamagedProgramNameHasTheEnginesErrorInTheLog) {
    bdae::SDatabaseSource source;
    std::string error;
    ASSERT_TRUE(bdae::importModel(std::string(SAMPLE_MODELS) + "/world.dae", Texture("world"), source, error))
        << error;
    int damaged = 0;
    for (bdae::SEffectSource& effect : source.effects)
        for (bdae::STechniqueSource& technique : effect.profiles[bdae::EPS_PROGRAMMABLE].techniques)
            for (bdae::SPassSource& pass : technique.passes) {
                pass.vertexProgram = "damaged" + pass.vertexProgram;
                ++damaged;
            }
    ASSERT_GT(damaged, 0);
    std::ofstream(Texture("world/world.bdae"), std::ios::binary | std::ios::trunc)
        << bdae::databaseImage(source);
    const GameRun run = RunGame();
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.log.find("Cannot open file damagedlit_textured.vs\n"), std::string::npos) << run.log;
}

// A new game starts with the new-game layout's habitat, coin maker and decoration; the coin maker
// shows in its texture's colour where the game projects it.
TEST_F(IslandScreenTest, ANewGameShowsTheStartingCoinMakerWhereTheGameProjectsIt) {
    testsupport::PngPixels screen;
    const GameRun run = RunWithScreenshot(screen);
    ASSERT_EQ(run.status, 0) << run.log;
    const auto items = loggedItemPoints(run.output);
    for (const char* id : {"ITEM_HUT", "ITEM_MILL", "ITEM_FLOWERBED"})
        EXPECT_EQ(1u, items.count(id)) << id << "\n" << run.output;
    ASSERT_EQ(1u, items.count("ITEM_MILL"));
    const auto [x, y] = items.find("ITEM_MILL")->second;
    ASSERT_GE(x, 0);
    ASSERT_LT(x, screen.width);
    ASSERT_GE(y, 0);
    ASSERT_LT(y, screen.height);
    EXPECT_TRUE(MostlyLit(screen, x, y, textureColour(Texture("items/mill/mill.png")))) << x << " " << y;
    // The island's scenery: the rock off the shore, and the sky decor drawn on its own.
    EXPECT_GT(CountLit(screen, textureColour(Texture("decors/rock/rock.png"))), 0);
    EXPECT_GT(CountLit(screen, textureColour(Texture("decors/skybox_max/sky.png"))), 0);
}

// The new-game layout is read only without a save, and the island's own layout holds no item: a
// second run on the first one's save (saved as its tutorial is skipped) has each item once, back from
// the save where it stood.
TEST_F(IslandScreenTest, ASecondRunOnItsSaveHasEachItemOnce) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    testsupport::PngPixels screen;
    const GameRun second = RunWithScreenshot(screen);
    ASSERT_EQ(second.status, 0) << second.log;
    const auto before = loggedItemPoints(first);
    const auto after = loggedItemPoints(second.output);
    for (const char* id : {"ITEM_HUT", "ITEM_MILL", "ITEM_FLOWERBED"}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(1u, after.count(id)) << second.output;
        ASSERT_EQ(1u, before.count(id)) << first;
        EXPECT_EQ(before.find(id)->second, after.find(id)->second);
    }
    const auto [x, y] = after.find("ITEM_MILL")->second;
    EXPECT_TRUE(MostlyLit(screen, x, y, textureColour(Texture("items/mill/mill.png")))) << x << " " << y;
}

} // namespace
