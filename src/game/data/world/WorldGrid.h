#pragma once

#include "lumora/math/Vector3d.h"

#include <bitset>
#include <cstdint>
#include <map>
#include <utility>

namespace twf {
class FileStream;
}

class LandTileMap;

// Terrain flags of a cell, as the layout files name them.
enum GridTerrainFlag : size_t {
    GTF_BUILDING = 0, // "g": an item's footprint may cover it
    GTF_MONSTER = 1,  // "r": monsters may stand here
    GTF_NEST = 2,     // "b": where new eggs are laid
};

// State flags of a cell, kept by the world modes as items and monsters move.
enum GridStateFlag : size_t {
    GSF_OUTSIDE = 0, // only the shared cell of absent keys
    GSF_BUILDING_FREE = 1,
    GSF_MONSTER_FREE = 2,
    GSF_COVERED_BY_ITEM = 3,
    GSF_COVERED_BY_HABITAT = 4,
    GSF_MONSTER_HERE = 5,
};

// One cell of a grid: six state bits and three terrain bits. A bit number past its set throws the
// standard out-of-range error ("bitset::set" or "bitset::test").
class GridCell {
public:
    void SetStateFlag(size_t bit, bool value) { state_.set(bit, value); }
    void SetTerrainFlag(size_t bit, bool value) { terrain_.set(bit, value); }
    bool HasStateFlag(size_t bit) const { return state_.test(bit); }
    bool HasTerrainFlag(size_t bit) const { return terrain_.test(bit); }

    // Building and monster ground, free now.
    void MakeOpenGround();
    // Neither building nor monster ground.
    void MakeNestSpot();

private:
    std::bitset<6> state_;
    std::bitset<3> terrain_;
};

// Cells keyed by the integer world coordinates (x, z) of their centres; cell (x, z) covers x +- 0.5 and
// z +- 0.5. Serves as the world grid of a game mode and as an item's footprint (with its size).
class WorldGrid {
public:
    using Key = std::pair<int32_t, int32_t>;
    using CellMap = std::map<Key, GridCell>;

    // The cell, or the shared cell of every absent key (outside the grid, no ground). Never inserts.
    const GridCell& GetCell(const Key& key) const;
    GridCell& GetOrAddCell(int32_t x, int32_t z);
    // The cell of the key for writing; null when the grid has none.
    GridCell* FindCell(const Key& key);
    // The cell under the position, halves rounding away from zero; y is ignored.
    const GridCell& GetCellAt(const lumora::core::vector3df& position) const;

    // The centre of a footprint of this grid's size placed at the position: odd extents centre on the
    // nearest cell, even ones on the cell edge nearest the position. A quarter turn swaps the extents.
    lumora::core::vector3df SnapToGrid(const lumora::core::vector3df& position, float yaw) const;
    // The offset of footprint cell (x, z) from the footprint centre, turned by the yaw.
    lumora::core::vector3df CellOffsetToLocal(int32_t x, int32_t z, float yaw) const;

    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    void SetSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }
    const CellMap& GetCells() const { return cells_; }

    // Rounds halves away from zero, clamped to the 32-bit range.
    static int32_t RoundToCell(float value);

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    CellMap cells_;
};

// Reads the world grid file: nest spots, open ground, then land tiles (added locked). Each section is
// a count and (x, z) pairs; a file cut short, or with more records counted than it holds, keeps what
// was read, and so does a negative count, which ends the reading; either is an error line.
void LoadWorldGrid(twf::FileStream& stream, WorldGrid& grid, LandTileMap& tiles);
