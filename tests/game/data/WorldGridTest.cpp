/*
 * Checks the world's cell map, the footprint arithmetic built on it and the loading of both the
 * cells and the land tiles from a binary file. The file tests format a layout into bytes, write it
 * to a temporary folder and read it back through LoadWorldGrid. The file has three sections in a
 * fixed order, nest spots, open ground and land tiles, each a 4 byte count followed by records of
 * 8 bytes. Loading adds to the grid and tile map it is given, so tests that load repeatedly start
 * each round with fresh ones.
 */
#include "support/game/ConstantsScope.h"

#include "game/data/world/LandTileMap.h"
#include "game/data/world/WorldGrid.h"
#include "sampledata/DataFile.h"
#include "sampledata/WorldBin.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "twf/fs/FileStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using lumora::core::vector3df;

// Rounded to float, so its cosine is not exactly zero; turned offsets are therefore compared with
// a tolerance.
constexpr float kHalfPi = 1.5707964f;

// Both -0.5 and -1.49 go to cell -1, and 0.5 goes to 1, while -0.49 goes to 0. The height plays no
// part: 7 and 0 find the same cell.
TEST(WorldGridTest, HalvesRoundAwayFromZero) {
    WorldGrid grid;
    GridCell& cell = grid.GetOrAddCell(-1, 1);
    EXPECT_EQ(&cell, &grid.GetCellAt(vector3df(-0.5f, 7.0f, 0.5f)));
    EXPECT_EQ(&cell, &grid.GetCellAt(vector3df(-1.49f, 0.0f, 1.49f)));
    EXPECT_NE(&cell, &grid.GetCellAt(vector3df(-0.49f, 0.0f, 0.5f)));
    // Values outside the 32-bit range are held at its ends, where a plain cast would be undefined.
    EXPECT_EQ(INT32_MAX, WorldGrid::RoundToCell(1e20f));
    EXPECT_EQ(INT32_MIN, WorldGrid::RoundToCell(-1e20f));
}

TEST(WorldGridTest, AbsentKeysReadAsOutsideWithoutGround) {
    WorldGrid grid;
    grid.GetOrAddCell(0, 0).MakeOpenGround();
    // An absent key gives a cell whose only set flag is the outside one. Comparing the map's size
    // afterwards shows that asking did not create an entry.
    const GridCell& outside = grid.GetCell({5, 5});
    EXPECT_TRUE(outside.HasStateFlag(GSF_OUTSIDE));
    for (size_t bit = 1; bit < 6; ++bit)
        EXPECT_FALSE(outside.HasStateFlag(bit)) << bit;
    for (size_t bit = 0; bit < 3; ++bit)
        EXPECT_FALSE(outside.HasTerrainFlag(bit)) << bit;
    EXPECT_EQ(1u, grid.GetCells().size()) << "a lookup never inserts";
    EXPECT_FALSE(grid.GetOrAddCell(9, 9).HasStateFlag(GSF_OUTSIDE)) << "a new cell is all clear";
}

// There are six state flags and three terrain flags, so 6 and 3 are the first numbers past the
// end. The text checks tell setting from testing and depend on the standard library's wording.
TEST(WorldGridTest, FlagNumbersPastTheSetThrow) {
    GridCell cell;
    try {
        cell.SetStateFlag(6, true);
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_NE(nullptr, std::strstr(error.what(), "bitset::set"));
    }
    try {
        cell.HasTerrainFlag(3);
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_NE(nullptr, std::strstr(error.what(), "bitset::test"));
    }
}

// An odd side is centred on a whole number and an even side on a half: with width 2, 3.2 goes to
// 3.5 and 2.8 to 2.5. The exact tie at 3.0 goes down to 2.5. The height always comes back as 0,
// even from 5.
TEST(WorldGridTest, SnapsFootprintCentres) {
    struct Case {
        int32_t width, height;
        vector3df position;
        float yaw;
        vector3df centre;
    };
    const Case cases[] = {
        {2, 2, {3.0f, 0, 3.0f}, 0.0f, {2.5f, 0, 2.5f}},
        {2, 2, {3.2f, 0, 2.8f}, 0.0f, {3.5f, 0, 2.5f}},
        {3, 3, {3.4f, 5, -2.6f}, 0.0f, {3.0f, 0, -3.0f}},
        // A quarter turn: 2 along x, 3 along z.
        {3, 2, {3.2f, 0, 2.8f}, kHalfPi, {3.5f, 0, 3.0f}},
        // A half turn keeps the extents.
        {3, 2, {3.2f, 0, 2.8f}, 3.14159f, {3.0f, 0, 2.5f}},
        {3, 2, {3.2f, 0, 2.8f}, -3.14159f, {3.0f, 0, 2.5f}},
    };
    for (const Case& c : cases) {
        WorldGrid footprint;
        // The same class serves as a footprint here; its size is all that the snapping needs, and
        // no cells are added.
        footprint.SetSize(c.width, c.height);
        const vector3df centre = footprint.SnapToGrid(c.position, c.yaw);
        EXPECT_FLOAT_EQ(c.centre.X, centre.X) << c.width << "x" << c.height << " yaw " << c.yaw;
        EXPECT_FLOAT_EQ(c.centre.Y, centre.Y);
        EXPECT_FLOAT_EQ(c.centre.Z, centre.Z) << c.width << "x" << c.height << " yaw " << c.yaw;
    }
}

TEST(WorldGridTest, CellOffsetsMoveHalfACellOnEvenSidesAndTurn) {
    WorldGrid footprint;
    footprint.SetSize(2, 3);
    vector3df offset = footprint.CellOffsetToLocal(1, 1, 0.0f);
    EXPECT_FLOAT_EQ(0.5f, offset.X);
    EXPECT_FLOAT_EQ(1.0f, offset.Z);
    offset = footprint.CellOffsetToLocal(-1, -1, 0.0f);
    EXPECT_FLOAT_EQ(-0.5f, offset.X);
    EXPECT_FLOAT_EQ(-1.0f, offset.Z);
    // A quarter turn maps (d, e) to (-e, d).
    offset = footprint.CellOffsetToLocal(1, 1, kHalfPi);
    EXPECT_NEAR(-1.0f, offset.X, 1e-6);
    EXPECT_NEAR(0.5f, offset.Z, 1e-6);
}

class WorldFileTest : public ::testing::Test {
protected:
    WorldFileTest() : constants_(ConstantId::StaticBatching), tiles_(nullptr) {
        // Tile records are cell positions that get divided by this size, so it has to be set
        // before a file is loaded.
        constants_.setInt(ConstantId::LandTileSize, 8);
    }

    void load(const std::string& bytes) {
        const std::string path = dir_.file("world.bin");
        // The stream is a temporary, closed and flushed at the end of the statement, so the bytes
        // are on disk before the file is opened for reading.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        twf::FileStream stream(path.c_str(), twf::FILE_MODE_READ);
        LoadWorldGrid(stream, grid_, tiles_);
    }

    gametest::ConstantsScope constants_;
    testsupport::TempDir dir_;
    WorldGrid grid_;
    LandTileMap tiles_;
};

TEST_F(WorldFileTest, SectionsSetCellsAndLockedTiles) {
    sampledata::WorldLayout layout;
    // (4, 4) is listed both as a nest and as open ground, to show which section wins.
    layout.nests = {{2, 2}, {4, 4}};
    layout.ground = {{4, 4}, {5, 4}};
    layout.tiles = {{-1, 5}, {-8, 5}, {7, 0}};
    load(sampledata::FormatWorldBin(layout));

    const GridCell& nest = grid_.GetCell({2, 2});
    EXPECT_TRUE(nest.HasTerrainFlag(GTF_NEST));
    EXPECT_FALSE(nest.HasTerrainFlag(GTF_BUILDING));
    EXPECT_FALSE(nest.HasTerrainFlag(GTF_MONSTER));
    EXPECT_FALSE(nest.HasStateFlag(GSF_BUILDING_FREE));
    const GridCell& both = grid_.GetCell({4, 4});
    EXPECT_FALSE(both.HasTerrainFlag(GTF_NEST)) << "the second section has the last word";
    EXPECT_TRUE(both.HasTerrainFlag(GTF_BUILDING));
    EXPECT_TRUE(both.HasTerrainFlag(GTF_MONSTER));
    EXPECT_TRUE(both.HasStateFlag(GSF_BUILDING_FREE));
    EXPECT_TRUE(both.HasStateFlag(GSF_MONSTER_FREE));
    EXPECT_FALSE(both.HasStateFlag(GSF_OUTSIDE));
    // (2, 2), (4, 4) and (5, 4): the cell named twice is one entry.
    EXPECT_EQ(3u, grid_.GetCells().size());

    // (-1, 5) truncates to (0, 0); (-8, 5) to (-1, 0); (7, 0) is tile (0, 0) again.
    ASSERT_EQ(2u, tiles_.GetTiles().size());
    ASSERT_NE(nullptr, tiles_.Find(0, 0));
    ASSERT_NE(nullptr, tiles_.Find(-1, 0));
    EXPECT_TRUE(tiles_.Find(0, 0)->locked);
    EXPECT_TRUE(tiles_.Find(-1, 0)->locked);
}

TEST_F(WorldFileTest, AMissingFileGivesNothing) {
    twf::FileStream stream(dir_.file("absent.bin").c_str(), twf::FILE_MODE_READ);
    LoadWorldGrid(stream, grid_, tiles_);
    EXPECT_TRUE(grid_.GetCells().empty());
    EXPECT_TRUE(tiles_.GetTiles().empty());
}

// A file cut short, and one whose count promises more records than it holds, is told of with the
// section where it ended; a whole file is not, nor is a missing one (its opener tells of it).
TEST_F(WorldFileTest, ADamagedFileIsAnErrorLineNamingItsSection) {
    sampledata::WorldLayout layout;
    layout.nests = {{1, 1}};
    layout.ground = {{2, 2}};
    layout.tiles = {{0, 0}, {8, 0}};
    const std::string whole = sampledata::FormatWorldBin(layout);
    std::string overCounted = whole;
    // The last 20 bytes are the tile count and two records of 8, so this overwrites just the
    // count. The length is given because the literal contains zero bytes, which would otherwise
    // end the string early.
    overCounted.replace(overCounted.size() - 20, 4, std::string("\x03\x00\x00\x00", 4)); // 3 tiles, 2 there
    // The whole file is 12 + 12 + 20 = 44 bytes. The cuts fall before the first count, inside it,
    // inside a nest record, inside a ground record and one byte before the end.
    const struct {
        std::string bytes;
        const char* section; // null: no line
    } cases[] = {
        {whole, nullptr},
        {"", "nest spots"},
        {whole.substr(0, 2), "nest spots"},
        {whole.substr(0, 10), "nest spots"},
        {whole.substr(0, 12 + 6), "open ground"},
        {whole.substr(0, whole.size() - 1), "land tiles"},
        {overCounted, "land tiles"},
    };
    for (const auto& c : cases) {
        grid_ = WorldGrid();
        tiles_ = LandTileMap(nullptr);
        // Has to exist before the load, and a new one for each case keeps the lines of earlier
        // cases out.
        testsupport::LogCapture log;
        load(c.bytes);
        const std::string line = c.section
                                     ? "Error: world grid " + dir_.file("world.bin") + " damaged: its " +
                                           c.section + " are cut short or miscounted; what was read is kept\n"
                                     : std::string();
        EXPECT_EQ(c.section ? std::vector<std::string>{line} : std::vector<std::string>{},
                  log.textsOf(twf::kStandardError))
            << c.bytes.size();
    }
    // Unlike the empty file above, which is reported as cut in its nest spots, an absent one adds
    // no line to standard error.
    testsupport::LogCapture log;
    twf::FileStream stream(dir_.file("absent.bin").c_str(), twf::FILE_MODE_READ);
    LoadWorldGrid(stream, grid_, tiles_);
    EXPECT_TRUE(log.textsOf(twf::kStandardError).empty());
}

TEST_F(WorldFileTest, CutFilesKeepWhatWasRead) {
    sampledata::WorldLayout layout;
    layout.nests = {{1, 1}};
    layout.ground = {{2, 2}, {3, 3}};
    layout.tiles = {{0, 0}};
    const std::string whole = sampledata::FormatWorldBin(layout);
    // Cells read before the cut, by the length kept: counts and records are 4 and 8 bytes.
    for (size_t length = 0; length < whole.size(); ++length) {
        grid_ = WorldGrid();
        tiles_ = LandTileMap(nullptr);
        load(whole.substr(0, length));
        const size_t expectedCells = length >= 12 + 4 + 16  ? 3
                                     : length >= 12 + 4 + 8 ? 2
                                     : length >= 12         ? 1
                                                            : 0;
        EXPECT_EQ(expectedCells, grid_.GetCells().size()) << "cut at " << length;
        EXPECT_TRUE(tiles_.GetTiles().empty()) << "cut at " << length;
    }
}

// A count far beyond the data keeps the one record that is there and stops at the end of the file.
TEST_F(WorldFileTest, HugeAndNegativeCountsStop) {
    std::string bytes;
    sampledata::PutU32(bytes, 0x7FFFFFFF);
    sampledata::PutU32(bytes, 1);
    sampledata::PutU32(bytes, 1);
    load(bytes);
    EXPECT_EQ(1u, grid_.GetCells().size());

    grid_ = WorldGrid();
    bytes.clear();
    // Negative when read as a signed number. Loading ends right there instead of going on to the
    // next section, which would have added the cell (5, 5).
    sampledata::PutU32(bytes, 0x80000000u);
    sampledata::PutU32(bytes, 1); // would be a ground count if the reading went on
    sampledata::PutU32(bytes, 5);
    sampledata::PutU32(bytes, 5);
    load(bytes);
    EXPECT_TRUE(grid_.GetCells().empty());
}

} // namespace
