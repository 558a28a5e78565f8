// The shipped game draws the sample island: its ground, the covers of the locked land tiles and the
// signs beside the bought ones fill the headless screenshot, each in the colour of its texture as
// the build wrote it, lit; without the island's model the game says so and runs on.
#include "GameRunFixture.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using programtest::GameRun;
using programtest::GameRunTest;
using Colour = std::array<int, 3>;

// The game clears to this sky colour.
constexpr Colour kClearColour = {4, 169, 243};
// Lighting only darkens, down to the shade of a side turned from the sun.
constexpr float kDarkestLight = 0.3f;
constexpr float kBrightestLight = 1.05f;
constexpr int kTolerance = 8;
constexpr int kHeldWidth = 960;
constexpr int kHeldHeight = 640;
// The textures carry a pattern: a point is checked by the pixels around it, most of them the texture's
// plain colour.
constexpr int kAround = 2;

Colour colourAt(const testsupport::PngPixels& pixels, int x, int y) {
    const std::vector<int> rgb = pixels.rgbAt(x, y);
    return {rgb[0], rgb[1], rgb[2]};
}

// The plain colour of a texture of the bundle (its pixel (1, 1), away from the pattern).
Colour textureColour(const std::string& path) {
    testsupport::PngPixels texture;
    EXPECT_TRUE(testsupport::readPngPixels(path, texture)) << path;
    return texture.width > 1 ? colourAt(texture, 1, 1) : Colour{};
}

// Whether the pixel is the texture's colour under some light: one factor for all three channels.
bool isLit(const Colour& pixel, const Colour& texture) {
    float dot = 0.0f, norm = 0.0f;
    for (size_t c = 0; c < 3; ++c) {
        dot += float(pixel[c] * texture[c]);
        norm += float(texture[c] * texture[c]);
    }
    const float light = norm > 0.0f ? dot / norm : 0.0f;
    if (light < kDarkestLight || light > kBrightestLight) return false;
    for (size_t c = 0; c < 3; ++c)
        if (std::abs(float(pixel[c]) - light * float(texture[c])) > kTolerance) return false;
    return true;
}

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

    GameRun RunWithScreenshot(testsupport::PngPixels& screen) {
        const std::string path = home_.file("screen" + std::to_string(runs_ + 1) + ".png");
        const GameRun run = RunGame({}, programtest::kFrames, {"--screenshot", path});
        EXPECT_TRUE(testsupport::readPngPixels(path, screen)) << run.log;
        return run;
    }

    static bool MostlyLit(const testsupport::PngPixels& screen, int x, int y, const Colour& texture) {
        int lit = 0, all = 0;
        for (int v = std::max(0, y - kAround); v <= std::min(screen.height - 1, y + kAround); ++v)
            for (int u = std::max(0, x - kAround); u <= std::min(screen.width - 1, x + kAround); ++u, ++all)
                if (isLit(colourAt(screen, u, v), texture)) ++lit;
        return 2 * lit > all;
    }

    int Count(const testsupport::PngPixels& screen, const Colour& texture) const {
        int count = 0;
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x)
                if (isLit(colourAt(screen, x, y), texture)) ++count;
        return count;
    }
};

constexpr char kPortalOffline[] = "connectiondidFailWithError...";

TEST_F(IslandScreenTest, TheScreenshotShowsTheGroundTheCoversAndTheSigns) {
    testsupport::PngPixels screen;
    const GameRun run = RunWithScreenshot(screen);
    ASSERT_EQ(run.status, 0) << run.log;
    // The landscape game is saved as the player holds the phone.
    EXPECT_EQ(screen.width, kHeldWidth);
    EXPECT_EQ(screen.height, kHeldHeight);
    // The offline portal's check-login reports its failed request in its own words, which are no error
    // of the island's.
    std::string log = run.log;
    for (size_t at = log.find(kPortalOffline); at != std::string::npos; at = log.find(kPortalOffline))
        log.erase(at, sizeof(kPortalOffline) - 1);
    EXPECT_EQ(log.find("Error"), std::string::npos) << run.log;
    const int pixels = screen.width * screen.height;
    int sky = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (colourAt(screen, x, y) == kClearColour) ++sky;
    EXPECT_LT(sky, pixels / 2);
    // The camera looks at the island's centre, on the ground of the bought tiles.
    const Colour centre = colourAt(screen, screen.width / 2, screen.height / 2);
    EXPECT_TRUE(isLit(centre, textureColour(Texture("world/grass.png"))))
        << centre[0] << " " << centre[1] << " " << centre[2];
    EXPECT_GT(Count(screen, textureColour(Texture("cover.png"))), pixels / 10);
    EXPECT_GT(Count(screen, textureColour(Texture("sign.png"))), pixels / 1000);
}

// The island's default camera shows all of it: each locked tile's cover, and each sign beside the four
// bought tiles, lies in the picture where the game's projection of the scene puts it.
TEST_F(IslandScreenTest, EachCoverAndSignIsDrawnWhereTheGameProjectsIt) {
    testsupport::PngPixels screen;
    const GameRun run = RunWithScreenshot(screen);
    ASSERT_EQ(run.status, 0) << run.log;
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

TEST_F(IslandScreenTest, WithoutTheIslandsModelAnErrorNamesItAndTheGameRunsOn) {
    std::filesystem::remove(Texture("world/world.bdae"));
    testsupport::PngPixels screen;
    const GameRun run = RunWithScreenshot(screen);
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.log.find("Error: world scene data/3D/world/world.bdae not loaded\n"), std::string::npos)
        << run.log;
    // The covers of the locked tiles still stand on the sky.
    EXPECT_GT(Count(screen, textureColour(Texture("cover.png"))), 0);
    EXPECT_EQ(Count(screen, textureColour(Texture("world/grass.png"))), 0);
}

} // namespace
