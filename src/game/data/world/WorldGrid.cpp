/*
 * Stores grid cells sparsely in a map, turns world positions into cell keys and places footprints
 * on the grid. Position lookups go through RoundToCell and then GetCell, which answers absent keys
 * with one shared constant cell, so reading never grows the map. LoadWorldGrid fills the grid
 * through GetOrAddCell, section by section. Snapping and cell offsets both treat odd and even
 * extents differently, so the two have to stay in step.
 */
#include "game/data/world/WorldGrid.h"

#include "core/constants/ConstantsTable.h"
#include "game/data/world/LandTileMap.h"
#include "lumora/core/LittleEndian.h"
#include "twf/fs/FileStream.h"
#include "twf/log/Log.h"

#include <cmath>
#include <limits>

namespace {

constexpr float kHalfTurnTolerance = 0.01f;
constexpr double kPi = 3.14159265358979323846;
constexpr float kDegreesPerRadian = 57.295776f;
constexpr double kRadiansPerDegree = kPi / 180.0;

const GridCell& outsideCell() {
    static const GridCell cell = [] {
        GridCell outside;
        outside.SetStateFlag(GSF_OUTSIDE, true);
        return outside;
    }();
    return cell;
}

bool isNear(float value, double target) {
    return value > target - kHalfTurnTolerance && value < target + kHalfTurnTolerance;
}

// The footprint centre along one axis: the cell itself for an odd extent, else the cell edge on the
// side of the position.
float centreAlong(int32_t extent, float position) {
    // An extent of 2 at 3.3 rounds to cell 3, which lies below the position, so the centre is 3.5;
    // at 2.8 the cell lies above and the centre is 2.5.
    const int32_t cell = WorldGrid::RoundToCell(position);
    if (extent % 2 != 0) return float(cell);
    return float(cell) - position < 0 ? float(cell) + 0.5f : float(cell) - 0.5f;
}

// With an even extent the centre falls between cells, so cells -1 and 1 lie at -0.5 and 0.5.
float offsetAlong(int32_t extent, int32_t cell) {
    if (extent % 2 != 0) return float(cell);
    return cell < 0 ? float(cell) + 0.5f : float(cell) - 0.5f;
}

bool readInt(twf::FileStream& stream, int32_t& value) {
    uint8_t bytes[4];
    if (stream.read(bytes, sizeof(bytes)) != int32_t(sizeof(bytes))) return false;
    value = int32_t(lumora::core::readLE32(bytes));
    return true;
}

// Calls apply(x, z) for each record of one section; false when the data ended inside it or the count
// is negative (damaged: nothing after it can be trusted).
template <class Apply> bool readSection(twf::FileStream& stream, Apply&& apply) {
    int32_t count = 0;
    if (!readInt(stream, count) || count < 0) return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t x = 0;
        int32_t z = 0;
        if (!readInt(stream, x) || !readInt(stream, z)) return false;
        apply(x, z);
    }
    return true;
}

} // namespace

// Clears the nest flag too, so a cell listed in both sections ends up as open ground, which the
// loader reads second.
void GridCell::MakeOpenGround() {
    SetTerrainFlag(GTF_BUILDING, true);
    SetTerrainFlag(GTF_MONSTER, true);
    SetTerrainFlag(GTF_NEST, false);
    SetStateFlag(GSF_BUILDING_FREE, true);
    SetStateFlag(GSF_MONSTER_FREE, true);
}

void GridCell::MakeNestSpot() {
    SetTerrainFlag(GTF_NEST, true);
    SetTerrainFlag(GTF_MONSTER, false);
    SetTerrainFlag(GTF_BUILDING, false);
    SetStateFlag(GSF_BUILDING_FREE, false);
    SetStateFlag(GSF_MONSTER_FREE, false);
}

int32_t WorldGrid::RoundToCell(float value) {
    // Widened to double first, so a value just under 0.5 is not rounded up by the addition itself;
    // -2.5 becomes -3.
    const double rounded = std::trunc(double(value) + (value >= 0 ? 0.5 : -0.5));
    // Negated so that NaN, which fails the comparison, lands here too; converting it or an
    // out-of-range double to int32_t would be undefined.
    if (!(rounded > double(std::numeric_limits<int32_t>::min()))) return std::numeric_limits<int32_t>::min();
    if (rounded >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(rounded);
}

const GridCell& WorldGrid::GetCell(const Key& key) const {
    const auto found = cells_.find(key);
    return found != cells_.end() ? found->second : outsideCell();
}

GridCell& WorldGrid::GetOrAddCell(int32_t x, int32_t z) {
    // A new key starts with all flags off, GSF_OUTSIDE included.
    return cells_[Key(x, z)];
}

GridCell* WorldGrid::FindCell(const Key& key) {
    const auto found = cells_.find(key);
    return found != cells_.end() ? &found->second : nullptr;
}

const GridCell& WorldGrid::GetCellAt(const lumora::core::vector3df& position) const {
    return GetCell(Key(RoundToCell(position.X), RoundToCell(position.Z)));
}

lumora::core::vector3df WorldGrid::SnapToGrid(const lumora::core::vector3df& position, float yaw) const {
    // A 2 by 1 footprint at (3.3, 5.2) snaps to (3.5, 5) when straight and to (3, 5.5) after a
    // quarter turn.
    const bool straight = isNear(yaw, 0.0) || isNear(yaw, kPi) || isNear(yaw, -kPi);
    const int32_t alongX = straight ? width_ : height_;
    const int32_t alongZ = straight ? height_ : width_;
    return lumora::core::vector3df(centreAlong(alongX, position.X), 0.0f, centreAlong(alongZ, position.Z));
}

lumora::core::vector3df WorldGrid::CellOffsetToLocal(int32_t x, int32_t z, float yaw) const {
    const float d = offsetAlong(width_, x);
    const float e = offsetAlong(height_, z);
    const double radians = double(yaw * kDegreesPerRadian) * kRadiansPerDegree;
    const float s = float(std::sin(radians));
    const float c = float(std::cos(radians));
    // A quarter turn takes the offset (1, 0) to about (0, 1), so positive yaw turns x towards z.
    return lumora::core::vector3df(d * c - e * s, 0.0f, d * s + e * c);
}

void LoadWorldGrid(twf::FileStream& stream, WorldGrid& grid, LandTileMap& tiles) {
    const int32_t size = LandTileMap::GetTileSize();
    const char* damaged = nullptr;
    // Each section starts where the one before ended, so the chain stops at the first failure
    // instead of taking a count from the wrong place.
    if (!readSection(stream, [&](int32_t x, int32_t z) { grid.GetOrAddCell(x, z).MakeNestSpot(); }))
        damaged = "nest spots";
    else if (!readSection(stream, [&](int32_t x, int32_t z) { grid.GetOrAddCell(x, z).MakeOpenGround(); }))
        damaged = "open ground";
    else if (!readSection(stream, [&](int32_t x, int32_t z) {
                 LandTile tile;
                 tile.x = x / size;
                 tile.z = z / size;
                 tiles.AddTile(std::move(tile));
             }))
        damaged = "land tiles";
    // A file that is not there was told of by whoever opened it.
    if (damaged && stream.isOpened())
        twf::logf(twf::kStandardError, twf::LogSeverity::Error,
                  "Error: world grid %s damaged: its %s are cut short or miscounted; what was read is kept\n",
                  stream.getPath(), damaged);
}
