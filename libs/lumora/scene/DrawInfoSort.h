#pragma once

#include "lumora/scene/DrawInfo.h"

#include <vector>

namespace lumora {
namespace scene {

// Puts the records in the order std::stable_sort with drawInfoLess gives them, faster: the sort moves
// small keys read once per record (layer, material, node, vertex count), asks each pair of materials
// only once whether they batch together and which goes first, and moves every record once at the end.
void sortDrawInfos(std::vector<SDrawInfo>& draws);

} // namespace scene
} // namespace lumora
