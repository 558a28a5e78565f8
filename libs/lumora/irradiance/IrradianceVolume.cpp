/*
 * Answers light queries at a point by blending the grid samples around it, and frees the grids
 * when the volume is destroyed. A query turns the point into a pair of grid indices and a fraction
 * per axis, then interpolates along z, y and x in turn. The distance and containment tests use the
 * box bounds alone and read no grid data.
 */
#include "lumora/irradiance/IrradianceVolume.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace irradiance {

namespace {

// The two grid indices around a cell coordinate, collapsed onto the edge outside the grid.
struct SAxisCell {
    int32_t lower;
    int32_t upper;
    float fraction;
};

SAxisCell axisCell(float coordinate, int32_t size) {
    // Truncation toward zero is defined only in int range; far points are clamped first.
    const float limit = static_cast<float>(size) + 1.0f;
    const int32_t index = static_cast<int32_t>(std::max(-limit, std::min(coordinate, limit)));
    const int32_t last = std::max(size - 1, 0);
    // In a grid of size 4, coordinate 2.25 gives indices 2 and 3 with fraction 0.25. Coordinate
    // 5.5 gives index 3 twice, so the fraction no longer matters. At -0.5 truncation yields 0,
    // which leaves indices 0 and 1 with fraction -0.5.
    return {std::min(std::max(index, 0), last), std::min(std::max(index + 1, 0), last),
            coordinate - static_cast<float>(index)};
}

} // namespace

CIrradianceVolume::~CIrradianceVolume() {
    if (!layers) return;
    // layerCount must match the length of the array: the loop relies on it to release the grids
    // before the array that points to them.
    for (int32_t i = 0; i < layerCount; ++i)
        delete[] layers[i];
    delete[] layers;
}

void CIrradianceVolume::sample(SIrradianceSample& result, const core::vector3df& point,
                               uint32_t layer) const {
    const SIrradianceSample* grid = layers[layer];
    const float inverse = 1.0f / cellSize;
    const SAxisCell x = axisCell((point.X - minimum.X) * inverse, sizeX);
    const SAxisCell y = axisCell((point.Y - minimum.Y) * inverse, sizeY);
    const SAxisCell z = axisCell((point.Z - minimum.Z) * inverse, sizeZ);
    SIrradianceSample x0y0, x1y0, x0y1, x1y1, x0, x1;
    SIrradianceSample::lerp(x0y0, at(grid, x.lower, y.lower, z.lower), at(grid, x.lower, y.lower, z.upper),
                            z.fraction);
    SIrradianceSample::lerp(x1y0, at(grid, x.upper, y.lower, z.lower), at(grid, x.upper, y.lower, z.upper),
                            z.fraction);
    SIrradianceSample::lerp(x0y1, at(grid, x.lower, y.upper, z.lower), at(grid, x.lower, y.upper, z.upper),
                            z.fraction);
    SIrradianceSample::lerp(x1y1, at(grid, x.upper, y.upper, z.lower), at(grid, x.upper, y.upper, z.upper),
                            z.fraction);
    SIrradianceSample::lerp(x0, x0y0, x0y1, y.fraction);
    SIrradianceSample::lerp(x1, x1y0, x1y1, y.fraction);
    SIrradianceSample::lerp(result, x0, x1, x.fraction);
}

float CIrradianceVolume::getDistance(const core::vector3df& point) const {
    const auto outside = [](float low, float high, float p) {
        // With bounds 0 and 10, the values 13, -4 and 5 give 3, 4 and 0; taken as x, y and z they
        // make a distance of 5.
        return std::max(std::max(low - p, p - high), 0.0f);
    };
    const float ex = outside(minimum.X, maximum.X, point.X);
    const float ey = outside(minimum.Y, maximum.Y, point.Y);
    const float ez = outside(minimum.Z, maximum.Z, point.Z);
    return std::sqrt(ex * ex + ey * ey + ez * ez);
}

bool CIrradianceVolume::contains(const core::vector3df& point) const {
    return minimum.X <= point.X && point.X <= maximum.X && minimum.Y <= point.Y && point.Y <= maximum.Y &&
           minimum.Z <= point.Z && point.Z <= maximum.Z;
}

} // namespace irradiance
} // namespace lumora
