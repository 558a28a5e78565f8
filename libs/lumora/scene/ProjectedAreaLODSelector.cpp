/*
 * Picks a level of detail from the signed screen area of a box. The camera's position against the
 * box's faces gives a region code, the code looks up which corners form the outline from there,
 * and those corners are projected and summed into a polygon area. The level then follows from
 * comparing the area with the base class's thresholds, with a margin when moving to a finer level.
 * The outline table is built at compile time, so nothing is kept between calls.
 */
#include "lumora/scene/ProjectedAreaLODSelector.h"

#include "lumora/scene/CameraSceneNode.h"

#include <array>

namespace lumora {
namespace scene {
namespace {

// The corners of a box's outline, in order, as seen from one of the 27 regions around it.
struct SSilhouette {
    uint8_t corners[6];
    // 4 when the camera is beyond one face, 6 when it is beyond two or three, 0 when there is no
    // outline.
    uint8_t count;
};

struct SSilhouetteRow {
    uint8_t code;
    SSilhouette silhouette;
};

constexpr uint8_t kNone = 255;

// The region code: 1 left of the box (x), 2 right, 4 below (y), 8 above, 16 in front (beyond the
// maximum z), 32 behind.
constexpr SSilhouetteRow kSilhouetteRows[] = {
    {1, {{0, 4, 7, 3, kNone, kNone}, 4}},  {2, {{1, 2, 6, 5, kNone, kNone}, 4}},
    {4, {{0, 1, 5, 4, kNone, kNone}, 4}},  {5, {{0, 1, 5, 4, 7, 3}, 6}},
    {6, {{0, 1, 2, 6, 5, 4}, 6}},          {8, {{2, 3, 7, 6, kNone, kNone}, 4}},
    {9, {{0, 4, 7, 6, 2, 3}, 6}},          {10, {{1, 2, 3, 7, 6, 5}, 6}},
    {16, {{4, 5, 6, 7, kNone, kNone}, 4}}, {17, {{0, 4, 5, 6, 7, 3}, 6}},
    {18, {{1, 2, 6, 7, 4, 5}, 6}},         {20, {{0, 1, 5, 6, 7, 4}, 6}},
    {21, {{0, 1, 5, 6, 7, 3}, 6}},         {22, {{0, 1, 2, 6, 7, 4}, 6}},
    {24, {{2, 3, 7, 4, 5, 6}, 6}},         {25, {{0, 4, 5, 6, 2, 3}, 6}},
    {26, {{1, 2, 3, 7, 4, 5}, 6}},         {32, {{0, 3, 2, 1, kNone, kNone}, 4}},
    {33, {{0, 4, 7, 3, 2, 1}, 6}},         {34, {{0, 3, 2, 6, 5, 1}, 6}},
    {36, {{0, 3, 2, 1, 5, 4}, 6}},         {37, {{1, 5, 4, 7, 3, 2}, 6}},
    {38, {{0, 3, 2, 6, 5, 4}, 6}},         {40, {{0, 3, 7, 6, 2, 1}, 6}},
    {41, {{0, 4, 7, 6, 2, 1}, 6}},         {42, {{0, 3, 7, 6, 5, 1}, 6}},
};

// Spreads the rows over an array indexed by region code. Codes without a row, such as 0 (inside)
// or 3 (left and right at once), keep a count of 0.
constexpr std::array<SSilhouette, 64> buildSilhouetteTable() {
    std::array<SSilhouette, 64> table{};
    for (SSilhouette& entry : table)
        entry = SSilhouette{{kNone, kNone, kNone, kNone, kNone, kNone}, 0};
    for (const SSilhouetteRow& row : kSilhouetteRows)
        table[row.code] = row.silhouette;
    return table;
}

constexpr std::array<SSilhouette, 64> kSilhouettes = buildSilhouetteTable();

// The comparisons are strict, so an eye exactly on a face counts as within the box on that axis.
// An eye left of and above the box gives 1 + 8 = 9, a six-corner outline.
uint32_t regionCode(const core::vector3df& eye, const core::aabbox3df& box) {
    uint32_t code = 0;
    if (eye.X < box.MinEdge.X) code |= 1;
    if (eye.X > box.MaxEdge.X) code |= 2;
    if (eye.Y < box.MinEdge.Y) code |= 4;
    if (eye.Y > box.MaxEdge.Y) code |= 8;
    if (eye.Z > box.MaxEdge.Z) code |= 16;
    if (eye.Z < box.MinEdge.Z) code |= 32;
    return code;
}

// Corner numbering of the outline table: 0-3 run around the minimum-z face, 4-7 the maximum-z face.
core::vector3df boxCorner(const core::aabbox3df& box, uint32_t corner) {
    const bool maxX = corner == 1 || corner == 2 || corner == 5 || corner == 6;
    const bool maxY = corner == 2 || corner == 3 || corner == 6 || corner == 7;
    const bool maxZ = corner >= 4;
    return core::vector3df(maxX ? box.MaxEdge.X : box.MinEdge.X, maxY ? box.MaxEdge.Y : box.MinEdge.Y,
                           maxZ ? box.MaxEdge.Z : box.MinEdge.Z);
}

// The point through the view matrix, then the projection, divided by w: x and y on screen.
void projectToScreen(const core::matrix4& view, const core::matrix4& projection, const core::vector3df& point,
                     float& x, float& y) {
    const core::vector3df v = view.transformedVect(point);
    const core::matrix4& p = projection;
    const float w = p[3] * v.X + p[7] * v.Y + p[11] * v.Z + p[15];
    x = (p[0] * v.X + p[4] * v.Y + p[8] * v.Z + p[12]) / w;
    y = (p[1] * v.X + p[5] * v.Y + p[9] * v.Z + p[13]) / w;
}

} // namespace

float CProjectedAreaLODSelector::getProjectedArea(CCameraSceneNode& camera, const core::aabbox3df& box) {
    const SSilhouette& silhouette = kSilhouettes[regionCode(camera.getAbsolutePosition(), box)];
    if (silhouette.count == 0) return -1.0f;
    const core::matrix4& view = camera.getViewMatrix();
    const core::matrix4& projection = camera.getProjectionMatrix();
    float x[6];
    float y[6];
    for (uint32_t i = 0; i < silhouette.count; ++i)
        projectToScreen(view, projection, boxCorner(box, silhouette.corners[i]), x[i], y[i]);
    const uint32_t last = silhouette.count - 1;
    // Shoelace sum, begun with the edge that joins the last corner to the first. It is positive
    // when the corners run counterclockwise on screen: a square of side 1 sums to 2, hence the
    // area 1.
    float sum = (x[last] - x[0]) * (y[last] + y[0]);
    for (uint32_t j = 1; j < silhouette.count; ++j)
        sum += (x[j - 1] - x[j]) * (y[j - 1] + y[j]);
    return 0.5f * sum;
}

// The result runs from 0 to the threshold count, which means that no threshold lies below the
// area. With thresholds 0.5 and 0.1 and a margin of 0.05, an area of 0.52 finds level 0; coming
// from level 1 or 2, 0.52 - 0.05 is below 0.5, so the result is 1.
uint32_t CProjectedAreaLODSelector::selectLevel(CCameraSceneNode* camera, const core::aabbox3df& box,
                                                uint32_t currentLevel, float maxDistance) {
    const float area = camera ? getProjectedArea(*camera, box) : 0.0f;
    const uint32_t count = getThresholdCount();
    uint32_t level = 0;
    while (level < count && !(getThreshold(level) < area))
        ++level;
    // Coming from a coarser level, the area must clear the threshold by the margin.
    if (level < count && level < currentLevel && area - getHysteresis(level) < getThreshold(level))
        return level + 1;
    return level;
}

} // namespace scene
} // namespace lumora
