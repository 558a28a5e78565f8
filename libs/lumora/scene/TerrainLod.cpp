/*
 * Chooses a detail level for each terrain patch from the camera and turns the choice into one
 * index list. Selection comes first and stores its result in the patches; index building then
 * reads a patch's own level and those of its neighbours, so all levels must be settled before it
 * starts. When the camera has hardly moved, selection reports no change and the old index list
 * stays in use. The distance thresholds have to be recomputed after a change of scale, patch size
 * or level count.
 */
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/TerrainSceneNode.h"
#include "lumora/video/ScopedBufferMapping.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace scene {
namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;

// Brought into [0, 360) by one turn at most.
float wrapDegrees(double degrees) {
    // One turn is enough for the callers: atan2 gives a yaw of -180 to 180 and a pitch of -90 to
    // 90.
    if (degrees < 0.0) degrees += 360.0;
    if (degrees >= 360.0) degrees -= 360.0;
    return static_cast<float>(degrees);
}

// Boxes that merely touch are not separated, so a patch on the edge of the view is kept.
bool separated(const core::aabbox3df& a, const core::aabbox3df& b) {
    return a.MinEdge.X > b.MaxEdge.X || a.MinEdge.Y > b.MaxEdge.Y || a.MinEdge.Z > b.MaxEdge.Z ||
           a.MaxEdge.X < b.MinEdge.X || a.MaxEdge.Y < b.MinEdge.Y || a.MaxEdge.Z < b.MinEdge.Z;
}

// Rounds the coordinate down onto the vertices of a coarser neighbour.
int32_t snapToNeighbour(int32_t coordinate, int32_t ownLod, const STerrainPatch* neighbour) {
    // Only the finer side moves. A culled neighbour has level -1 and so changes nothing. With a
    // neighbour at level 2 the step is 4, and coordinate 6 becomes 4.
    if (!neighbour || neighbour->lod <= ownLod) return coordinate;
    const int32_t step = 1 << neighbour->lod;
    return coordinate / step * step;
}

} // namespace

void CTerrainSceneNode::computeLodThresholds() {
    lodThresholds_.clear();
    const double k = static_cast<double>(static_cast<float>(patchSize_ * patchSize_) * scale_.X * scale_.Z);
    for (int32_t i = 0; i < maxLod_; ++i) {
        // The integer division gives factors 1, 2, 4, 5, 7 and so on. For patches of 17 at scale
        // 1, k is 289 and the first thresholds are 289, 1156, 4624 and 7225, squared distances
        // that spare a square root per patch.
        const double factor = i + 1 + i / 2;
        lodThresholds_.push_back(factor * factor * k);
    }
}

bool CTerrainSceneNode::selectPatchLods(CCameraSceneNode& camera) {
    const core::vector3df position = camera.getAbsolutePosition();
    const core::vector3df target = camera.getTarget();
    const float fov = camera.getFovy();
    const core::vector3df d = target - position;
    const float yaw = wrapDegrees(std::atan2(d.X, d.Z) * kRadiansToDegrees);
    // Level sight gives 90 - 90 = 0; looking 45 degrees down gives 45, and 45 degrees up gives
    // -45, stored as 315.
    const float pitch = wrapDegrees(
        std::atan2(std::sqrt(d.X * d.X + d.Z * d.Z), target.Y - position.Y) * kRadiansToDegrees - 90.0);
    if (!forceLodUpdate_ && std::fabs(pitch - lastCameraAngles_.X) < cameraTurnTolerance_ &&
        std::fabs(yaw - lastCameraAngles_.Y) < cameraTurnTolerance_ &&
        std::fabs(position.X - lastCameraPosition_.X) < cameraMoveTolerance_ &&
        std::fabs(position.Y - lastCameraPosition_.Y) < cameraMoveTolerance_ &&
        std::fabs(position.Z - lastCameraPosition_.Z) < cameraMoveTolerance_ &&
        std::fabs(fov - lastCameraFov_) < cameraFovTolerance_)
        return false;
    // Updated only when levels are selected anew, so slow movement adds up until it passes a
    // tolerance.
    lastCameraPosition_ = position;
    lastCameraAngles_.set(pitch, yaw, 0.0f);
    lastCameraFov_ = fov;
    const core::aabbox3df& frustumBox = camera.getFrustum().boundingBox;
    for (STerrainPatch& patch : patches_) {
        // Tests against the box around the frustum, so a patch slightly outside the frustum itself
        // may still be drawn.
        if (separated(frustumBox, patch.box)) {
            patch.lod = -1;
            continue;
        }
        const double distanceSquared = static_cast<double>((position - patch.centre).getLengthSQ());
        patch.lod = 0;
        // Searches from the coarsest level, so the first threshold reached is the highest. With
        // the thresholds for patches of 17, a distance of 40 squares to 1600 and gives level 1.
        for (int32_t level = maxLod_ - 1; level >= 0; --level) {
            if (distanceSquared >= lodThresholds_[static_cast<size_t>(level)]) {
                patch.lod = level;
                break;
            }
        }
    }
    return true;
}

void CTerrainSceneNode::buildIndices() {
    video::CPrimitiveStream& primitives = renderBuffer_->getPrimitiveStream();
    if (!primitives.indexBuffer) return;
    video::CScopedBufferMapping mapping(primitives.indexBuffer.get(), 0, video::EBMA_WRITE);
    if (!mapping.data()) return;
    uint8_t* indices = mapping.data() + primitives.indexOffset;
    // The element type must match the one allocateIndices() used to size the array.
    if (primitives.indexType == video::EIT_16BIT)
        buildIndicesOfType(reinterpret_cast<uint16_t*>(indices));
    else if (primitives.indexType == video::EIT_32BIT)
        buildIndicesOfType(reinterpret_cast<uint32_t*>(indices));
    else
        return;
    primitives.indexCount = static_cast<uint32_t>(indexCount_);
}

template <class Index> void CTerrainSceneNode::buildIndicesOfType(Index* indices) {
    indexCount_ = 0;
    for (int32_t row = 0; row < patchesPerSide_; ++row) {
        for (int32_t column = 0; column < patchesPerSide_; ++column) {
            const STerrainPatch& patch = patches_[static_cast<size_t>(row) * patchesPerSide_ + column];
            if (patch.lod < 0) continue;
            const int32_t step = 1 << patch.lod;
            // A step wider than the patch still keeps every corner inside it.
            const auto corner = [&](int32_t u, int32_t v) {
                return static_cast<Index>(
                    vertexIndex(patch, row, column, std::min(u, patchQuads_), std::min(v, patchQuads_)));
            };
            // A patch of 16 quads a side writes 1536 indices at level 0 and 96 at level 2. No
            // level writes more than level 0, for which the array is sized.
            for (int32_t v = 0; v < patchQuads_; v += step) {
                for (int32_t u = 0; u < patchQuads_; u += step) {
                    const Index a = corner(u, v), b = corner(u + step, v);
                    const Index c = corner(u, v + step), d = corner(u + step, v + step);
                    const Index quad[6] = {c, a, d, d, a, b};
                    std::copy(quad, quad + 6, indices + indexCount_);
                    indexCount_ += 6;
                }
            }
        }
    }
}

// Here v counts along grid x and u along grid z. With 16 quads a patch and a side of 257, row 1,
// column 2, u = 3, v = 5 give 21 * 257 + 35 = 5432.
uint32_t CTerrainSceneNode::vertexIndex(const STerrainPatch& patch, int32_t row, int32_t column, int32_t u,
                                        int32_t v) const {
    // Border vertices of a finer patch move onto the coarser neighbour's vertices: no cracks.
    if (v == 0) u = snapToNeighbour(u, patch.lod, patch.previousRow);
    if (v == patchQuads_) u = snapToNeighbour(u, patch.lod, patch.nextRow);
    if (u == 0) v = snapToNeighbour(v, patch.lod, patch.previousColumn);
    if (u == patchQuads_) v = snapToNeighbour(v, patch.lod, patch.nextColumn);
    return static_cast<uint32_t>((row * patchQuads_ + v) * gridSize_ + (column * patchQuads_ + u));
}

} // namespace scene
} // namespace lumora
