#pragma once

#include "lumora/math/Triangle3d.h"
#include "lumora/math/Vector3d.h"
#include "lumora/scene/ITriangleSelector.h"

#include <vector>

namespace lumora {
namespace scene {

// One movement of an ellipsoid through the triangles of a selector, sliding along what it meets. The
// work happens in ellipsoid space, where the ellipsoid is the unit sphere.
class CEllipsoidSlide {
public:
    // The triangle buffer is the caller's scratch space, resized to each query's need.
    CEllipsoidSlide(ITriangleSelector& selector, const core::vector3df& radius, float slidingSpeed,
                    std::vector<core::triangle3df>& triangles);

    // Moves from position (world units) by velocity, then by gravity when it is not zero; answers the
    // new position. The falling flag and hit triangle are as for CSceneCollider::slideEllipsoid.
    core::vector3df move(const core::vector3df& position, const core::vector3df& velocity,
                         const core::vector3df& gravity, core::triangle3df& outTriangle, bool& outFalling);

private:
    static constexpr int kMaxDepth = 5;

    core::vector3df collide(int depth, const core::vector3df& position, const core::vector3df& velocity);
    void collectTriangles();
    void testTriangle(const core::triangle3df& triangle);
    // The sphere's first touch of the triangle's corners and edges before time t; false when none.
    bool sweepCornersAndEdges(const core::triangle3df& triangle, float& t, core::vector3df& point) const;
    void recordCollision(const core::triangle3df& triangle, float t, const core::vector3df& point);

    ITriangleSelector& selector_;
    std::vector<core::triangle3df>& triangles_;
    core::vector3df radius_;
    float slidingSpeed_;
    // World-space movement of the current pass, for the triangle query.
    core::vector3df worldPosition_;
    core::vector3df worldVelocity_;
    // Ellipsoid-space state of the current collide step.
    core::vector3df velocity_;
    core::vector3df direction_;
    core::vector3df basePoint_;
    bool found_ = false;
    float nearestDistance_ = 0.0f;
    core::vector3df intersectionPoint_;
    core::triangle3df hitTriangle_;
};

} // namespace scene
} // namespace lumora
