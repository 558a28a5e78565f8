#pragma once

#include <vector>

namespace testsupport {

// A disc as `triangles` thin triangles around (cx, cy): x, y of three points each.
std::vector<float> triangleFan(float cx, float cy, float radius, int triangles);

} // namespace testsupport
