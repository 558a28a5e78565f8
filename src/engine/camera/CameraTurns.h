#pragma once

#include "lumora/math/Vector3d.h"

// Turning helpers the game's cameras share.
namespace camera_turns {

constexpr double kDegreesToRadians = 0.017453292519943295;

// Turns about the vertical axis: x' = x·c − z·s, z' = x·s + z·c.
inline lumora::core::vector3df TurnXZ(const lumora::core::vector3df& v, float c, float s) {
    return lumora::core::vector3df(v.X * c - v.Z * s, v.Y, v.X * s + v.Z * c);
}

inline lumora::core::vector3df Normalised(lumora::core::vector3df v) {
    return v.normalize();
}

} // namespace camera_turns
