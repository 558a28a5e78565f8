#pragma once

#include <vector>

namespace plume {

class TesselatorAccepter;

// Appends to `out` the triangles (x, y per point, three points each) covered by both a triangle of
// `triangles` and one of `parent`, pair by pair, through the mask tessellator.
void intersectMaskTriangles(TesselatorAccepter* tessellator, const std::vector<float>& triangles,
                            const std::vector<float>& parent, std::vector<float>* out);

} // namespace plume
