#pragma once

#include "lumora/math/Aabbox3d.h"
#include "lumora/math/Matrix4.h"
#include "lumora/math/Plane3d.h"

namespace lumora {
namespace scene {

// A camera's view volume. Plane normals point out of the frustum: a point is inside when its signed
// distance to every plane is at most 0.
struct SViewFrustum {
    enum EPlanes {
        VF_FAR_PLANE = 0,
        VF_NEAR_PLANE,
        VF_LEFT_PLANE,
        VF_RIGHT_PLANE,
        VF_BOTTOM_PLANE,
        VF_TOP_PLANE,
        VF_PLANE_COUNT
    };
    enum EIntersection { OUTSIDE = 0, INSIDE = 1, INTERSECTING = 2 };

    // Rebuilds the planes from a view-projection matrix, and the box around the camera position and
    // the four far corners.
    void setFromViewProjection(const core::matrix4& viewProjection);

    // 0 outside, 1 inside, 2 cut by a plane: the frustum's box first, then the six planes.
    int intersectsEx(const core::aabbox3d<float>& box) const;
    // The same test against the far, left and right planes only.
    int intersectsExWithoutBoxTest3(const core::aabbox3d<float>& box) const;

    core::vector3d<float> cameraPosition;
    core::plane3d<float> planes[VF_PLANE_COUNT];
    core::aabbox3d<float> boundingBox;

    // Where the far plane meets the two planes; (0, 0, 0) when they do not meet in one point.
    core::vector3d<float> getFarCorner(EPlanes first, EPlanes second) const;

private:
    int intersectsPlanes(const core::aabbox3d<float>& box, const int* planeIndices, int planeCount) const;
};

} // namespace scene
} // namespace lumora
