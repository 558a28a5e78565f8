#pragma once

namespace plume {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    // A rotation of `angleDegrees` about an axis; a near-zero axis gives no rotation.
    static Quaternion fromAxisAngle(float angleDegrees, float x, float y, float z);
};

} // namespace plume
