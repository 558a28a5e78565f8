#pragma once

#include "lumora/math/Vector3d.h"

// The animators' ground plane: x and z, with y up.

inline float HorizontalDistance(const lumora::core::vector3df& from, const lumora::core::vector3df& to) {
    return lumora::core::vector3df(to.X - from.X, 0.0f, to.Z - from.Z).getLength();
}

// The unit vector from one point towards another in the ground plane; zero when one lies above the
// other.
inline lumora::core::vector3df HorizontalDirection(const lumora::core::vector3df& from,
                                                   const lumora::core::vector3df& to) {
    return lumora::core::vector3df(to.X - from.X, 0.0f, to.Z - from.Z).normalize();
}
