#include "lumora/scene/SViewFrustum.h"

namespace lumora {
namespace scene {
namespace {

const int kAllPlanes[] = {0, 1, 2, 3, 4, 5};
const int kFarLeftRight[] = {SViewFrustum::VF_FAR_PLANE, SViewFrustum::VF_LEFT_PLANE,
                             SViewFrustum::VF_RIGHT_PLANE};

} // namespace

int SViewFrustum::intersectsEx(const core::aabbox3d<float>& box) const {
    return intersectsPlanes(box, kAllPlanes, 6);
}

int SViewFrustum::intersectsExWithoutBoxTest3(const core::aabbox3d<float>& box) const {
    return intersectsPlanes(box, kFarLeftRight, 3);
}

int SViewFrustum::intersectsPlanes(const core::aabbox3d<float>& box, const int* planeIndices,
                                   int planeCount) const {
    if (!box.intersectsWithBox(boundingBox)) return OUTSIDE;
    int result = INSIDE;
    for (int i = 0; i < planeCount; ++i) {
        const core::plane3d<float>& plane = planes[planeIndices[i]];
        const core::vector3d<float>& n = plane.Normal;
        // The corner furthest against the normal, and the one furthest along it.
        const core::vector3d<float> nearCorner(n.X >= 0 ? box.MinEdge.X : box.MaxEdge.X,
                                               n.Y >= 0 ? box.MinEdge.Y : box.MaxEdge.Y,
                                               n.Z >= 0 ? box.MinEdge.Z : box.MaxEdge.Z);
        if (plane.getDistanceTo(nearCorner) > 0) return OUTSIDE;
        const core::vector3d<float> farCorner(n.X >= 0 ? box.MaxEdge.X : box.MinEdge.X,
                                              n.Y >= 0 ? box.MaxEdge.Y : box.MinEdge.Y,
                                              n.Z >= 0 ? box.MaxEdge.Z : box.MinEdge.Z);
        if (plane.getDistanceTo(farCorner) > 0) result = INTERSECTING;
    }
    return result;
}

} // namespace scene
} // namespace lumora
