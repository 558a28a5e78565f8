#pragma once

#include "lumora/irradiance/IrradianceSample.h"
#include "lumora/math/Vector3d.h"

#include <cstdint>

namespace lumora {
namespace irradiance {

// An axis-aligned box filled with a regular grid of irradiance samples, one grid per layer. The grid
// position (i, j, k) lies at minimum + cellSize (i, j, k); x varies fastest in a grid. The volume owns
// its layer array and every grid in it (allocated with new[]).
class CIrradianceVolume {
public:
    CIrradianceVolume() = default;
    ~CIrradianceVolume();
    CIrradianceVolume(const CIrradianceVolume&) = delete;
    CIrradianceVolume& operator=(const CIrradianceVolume&) = delete;

    // Trilinear lookup in one layer's grid; outside the grid the edge samples answer on that axis, and
    // a point less than one cell below the minimum extrapolates. The layer must exist.
    void sample(SIrradianceSample& result, const core::vector3df& point, uint32_t layer) const;
    // Distance from the point to the box, 0 inside or on it.
    float getDistance(const core::vector3df& point) const;
    // Both bounds inclusive.
    bool contains(const core::vector3df& point) const;

    const SIrradianceSample& at(const SIrradianceSample* grid, int32_t x, int32_t y, int32_t z) const {
        return grid[x + sizeX * (y + sizeY * z)];
    }

    SIrradianceSample** layers = nullptr;
    core::vector3df minimum;
    core::vector3df maximum;
    float cellSize = 1.0f;
    int32_t layerCount = 0;
    int32_t sizeX = 0;
    int32_t sizeY = 0;
    int32_t sizeZ = 0;
    float falloffDistance = 0.0f;
};

} // namespace irradiance
} // namespace lumora
