#pragma once

#include <string>

namespace sampledata {

// Writes a prepared island save (a built-in neighbour's island) from its readable source, through the
// game's own save writer, in the save archive's file form: the block's length, then the block. Lines:
//   tile X Z                         a bought land tile (tile coordinates)
//   item ID CATEGORY X Z ROTATION    an item template id, its building category (BDGCAT_...), the
//                                    world position and the turn about the vertical in degrees
//   monster ID LEVEL X Z             a monster template id, its evolution level and world position
// False with a message naming the line when it cannot.
bool WriteIslandSave(const std::string& sourcePath, const std::string& outPath, std::string& error);

} // namespace sampledata
