/*
 * Reads a text layout of ground areas, nests and tiles and writes it as three lists of cells.
 * ReadWorldSource expands each area into single cells and then takes the nests' cells out of the
 * ground; FormatWorldBin writes whatever the layout holds.
 */
#include "sampledata/WorldBin.h"

#include "sampledata/DataFile.h"

#include <algorithm>
#include <sstream>

namespace sampledata {
namespace {

// A count, then two 32-bit numbers a cell, so two cells take 20 bytes. Negative coordinates keep
// their bits.
void putCells(std::string& out, const WorldLayout::Cells& cells) {
    PutU32(out, uint32_t(cells.size()));
    for (const auto& cell : cells) {
        PutU32(out, uint32_t(cell.first));
        PutU32(out, uint32_t(cell.second));
    }
}

bool readLine(const SourceLine& line, WorldLayout& layout, std::string& error) {
    std::istringstream words(line.text);
    std::string kind;
    int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    words >> kind >> x0 >> z0;
    if (kind == "ground") words >> x1 >> z1;
    // A failed read leaves the stream failed, so one test covers a missing or bad number in either
    // read.
    if (!words || (kind != "ground" && kind != "nest" && kind != "tile") ||
        (kind == "ground" && (x1 < x0 || z1 < z0))) {
        error = "line " + std::to_string(line.number) + ": expected ground X0 Z0 X1 Z1, nest X Z or tile X Z";
        return false;
    }
    if (kind == "nest") layout.nests.emplace_back(x0, z0);
    if (kind == "tile") layout.tiles.emplace_back(x0, z0);
    // Both corners belong to the area: ground 0 0 2 1 gives 3 x 2 = 6 cells.
    if (kind == "ground")
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t z = z0; z <= z1; ++z)
                layout.ground.emplace_back(x, z);
    return true;
}

} // namespace

bool ReadWorldSource(const std::string& path, WorldLayout& layout, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    for (const SourceLine& line : lines)
        if (!readLine(line, layout, error)) return false;
    // The game makes the ground after the nests: a nest inside the ground's area stays a nest only when
    // the ground leaves its cell out.
    const WorldLayout::Cells nests = layout.nests;
    // Done after the last line, so a nest counts even when it is listed behind its ground.
    layout.ground.erase(std::remove_if(layout.ground.begin(), layout.ground.end(),
                                       [&nests](const auto& cell) {
                                           return std::find(nests.begin(), nests.end(), cell) != nests.end();
                                       }),
                        layout.ground.end());
    return true;
}

std::string FormatWorldBin(const WorldLayout& layout) {
    std::string out;
    // The lists carry no names; their order alone tells them apart.
    putCells(out, layout.nests);
    putCells(out, layout.ground);
    putCells(out, layout.tiles);
    return out;
}

} // namespace sampledata
