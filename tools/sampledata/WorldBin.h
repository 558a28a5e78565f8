#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sampledata {

// The three sections of the world grid file: nest-spot cells, open-ground cells and one cell of each
// land tile, each a list of (x, z).
struct WorldLayout {
    using Cells = std::vector<std::pair<int32_t, int32_t>>;
    Cells nests;
    Cells ground;
    Cells tiles;
};

// Reads a layout source: "ground X0 Z0 X1 Z1" (a rectangle of cells, corners included), "nest X Z" and
// "tile X Z" (a tile's first cell). False with a message naming the line when it cannot.
bool ReadWorldSource(const std::string& path, WorldLayout& layout, std::string& error);

// Each section as a little-endian count and (x, z) pairs.
std::string FormatWorldBin(const WorldLayout& layout);

} // namespace sampledata
