#pragma once
// What one shape may cost the tessellator. GLU's sweep visits the edges that cross the sweep line at
// every vertex and at every crossing it finds, so a polygon of many long or crossing edges can take
// minutes inside one call that cannot be stopped; such a polygon is refused before GLU sees it, as is a
// shape whose outline is too large or whose tessellation has run too long.
#include <cstdint>
#include <vector>

namespace plume {

// Menus draw shapes of a few thousand points; GLU takes about half a second for 250,000.
constexpr int kMaxTessellationPoints = 1 << 18;
// Pieces a fill's outline may come in: joining them tests every pair.
constexpr int kMaxTessellationPieces = 4096;
// Sweep work in edge visits: GLU makes some 40 million a second.
constexpr double kMaxSweepWork = 2e7;
// The pair tests the estimate itself may make.
constexpr int64_t kMaxCrossingTests = int64_t(1) << 22;
// A shape whose tessellation has taken this long draws no more of its styles.
constexpr int64_t kMaxTessellationMs = 1000;

struct TessPoint {
    double x = 0, y = 0;
};
// A closed contour: its last point joins its first.
using TessContour = std::vector<TessPoint>;

// Why GLU should not be given a polygon of these contours, or null when it is within the budget.
const char* tessellationRefusal(const std::vector<TessContour>& contours);

} // namespace plume
