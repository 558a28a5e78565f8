#pragma once

#include "lumora/math/Aabbox3d.h"

#include <cstdint>

namespace lumora {
namespace scene {

// One square patch of a terrain grid with its detail level and its neighbours (null at the border).
struct STerrainPatch {
    int32_t lod = -1; // -1: not drawn
    core::aabbox3df box;
    core::vector3df centre;
    STerrainPatch* previousRow = nullptr;
    STerrainPatch* nextRow = nullptr;
    STerrainPatch* nextColumn = nullptr;
    STerrainPatch* previousColumn = nullptr;
};

} // namespace scene
} // namespace lumora
