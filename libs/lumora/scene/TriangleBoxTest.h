#pragma once

#include "lumora/math/Aabbox3d.h"
#include "lumora/math/Triangle3d.h"

namespace lumora {
namespace scene {

// The quick rejection of triangle queries: true when all three corners lie below the box's minimum,
// or all above its maximum, on some axis.
inline bool isTriangleBeyondBox(const core::triangle3df& t, const core::aabbox3df& box) {
    const core::vector3df& low = box.MinEdge;
    const core::vector3df& high = box.MaxEdge;
    return (t.pointA.X < low.X && t.pointB.X < low.X && t.pointC.X < low.X) ||
           (t.pointA.X > high.X && t.pointB.X > high.X && t.pointC.X > high.X) ||
           (t.pointA.Y < low.Y && t.pointB.Y < low.Y && t.pointC.Y < low.Y) ||
           (t.pointA.Y > high.Y && t.pointB.Y > high.Y && t.pointC.Y > high.Y) ||
           (t.pointA.Z < low.Z && t.pointB.Z < low.Z && t.pointC.Z < low.Z) ||
           (t.pointA.Z > high.Z && t.pointB.Z > high.Z && t.pointC.Z > high.Z);
}

} // namespace scene
} // namespace lumora
