/*
 * Derives the six planes of a view volume from a matrix and sorts boxes into outside, inside or
 * cut. setFromViewProjection fills the planes, then intersects some of them through getFarCorner
 * to get the box that intersectsPlanes uses as its first, cheap rejection. cameraPosition has to
 * be set before that call, because it becomes a point of this box.
 */
#include "lumora/scene/SViewFrustum.h"

namespace lumora {
namespace scene {
namespace {

const int kAllPlanes[] = {0, 1, 2, 3, 4, 5};
const int kFarLeftRight[] = {SViewFrustum::VF_FAR_PLANE, SViewFrustum::VF_LEFT_PLANE,
                             SViewFrustum::VF_RIGHT_PLANE};

} // namespace

void SViewFrustum::setFromViewProjection(const core::matrix4& m) {
    // Row i of the matrix is (m[i], m[4 + i], m[8 + i], m[12 + i]).
    auto combine = [&m](int row, float sign) {
        // Clip space keeps points with w + sign * x >= 0, and likewise for y and z, so this normal
        // points inwards until the negative factor below turns it round.
        const core::vector3d<float> normal(m[3] + sign * m[row], m[7] + sign * m[4 + row],
                                           m[11] + sign * m[8 + row]);
        const float d = m[15] + sign * m[12 + row];
        // Scaled so that the normal has unit length and points out of the frustum.
        const float factor = -1.0f / normal.getLength();
        return core::plane3d<float>(normal * factor, d * factor);
    };
    planes[VF_FAR_PLANE] = combine(2, -1.0f);
    planes[VF_NEAR_PLANE] = combine(2, 1.0f);
    planes[VF_LEFT_PLANE] = combine(0, 1.0f);
    planes[VF_RIGHT_PLANE] = combine(0, -1.0f);
    planes[VF_BOTTOM_PLANE] = combine(1, 1.0f);
    planes[VF_TOP_PLANE] = combine(1, -1.0f);

    // The corners are cut from the planes, so this part has to follow the assignments above.
    boundingBox.makeEmpty();
    boundingBox.addInternalPoint(cameraPosition);
    boundingBox.addInternalPoint(getFarCorner(VF_TOP_PLANE, VF_LEFT_PLANE));
    boundingBox.addInternalPoint(getFarCorner(VF_TOP_PLANE, VF_RIGHT_PLANE));
    boundingBox.addInternalPoint(getFarCorner(VF_BOTTOM_PLANE, VF_LEFT_PLANE));
    boundingBox.addInternalPoint(getFarCorner(VF_BOTTOM_PLANE, VF_RIGHT_PLANE));
}

core::vector3d<float> SViewFrustum::getFarCorner(EPlanes first, EPlanes second) const {
    core::vector3d<float> linePoint;
    core::vector3d<float> lineVector;
    if (!planes[VF_FAR_PLANE].getIntersectionWithPlane(planes[first], linePoint, lineVector))
        return core::vector3d<float>(0.0f, 0.0f, 0.0f);
    const core::plane3d<float>& plane = planes[second];
    const float along = plane.Normal.dotProduct(lineVector);
    if (along == 0.0f) return core::vector3d<float>(0.0f, 0.0f, 0.0f);
    // Solves Normal . (linePoint + lineVector * t) + D = 0 for t. With Normal (1, 0, 0), D = -5,
    // linePoint (2, 0, 0) and lineVector (1, 0, 0), t is -(-5 + 2) / 1 = 3 and the corner lies at
    // x = 5.
    const float t = -(plane.D + plane.Normal.dotProduct(linePoint)) / along;
    return linePoint + lineVector * t;
}

int SViewFrustum::intersectsEx(const core::aabbox3d<float>& box) const {
    return intersectsPlanes(box, kAllPlanes, 6);
}

// The frustum's box is still tested first. A box that passes it but lies beyond the near, top or
// bottom plane is not rejected here.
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
        // Even the corner with the smallest distance is outside, so the whole box is. For a plane
        // at x = 10 facing +x, a box from 11 to 12 ends here, while one from 8 to 12 goes on and
        // is marked as cut below.
        if (plane.getDistanceTo(nearCorner) > 0) return OUTSIDE;
        const core::vector3d<float> farCorner(n.X >= 0 ? box.MaxEdge.X : box.MinEdge.X,
                                              n.Y >= 0 ? box.MaxEdge.Y : box.MinEdge.Y,
                                              n.Z >= 0 ? box.MaxEdge.Z : box.MinEdge.Z);
        // No early return: a later plane may still prove the box to be outside.
        if (plane.getDistanceTo(farCorner) > 0) result = INTERSECTING;
    }
    return result;
}

} // namespace scene
} // namespace lumora
