#pragma once

#include "lumora/math/Vector3d.h"

#include <cmath>
#include <cstdint>

namespace lumora {
namespace collada {
namespace ps {

// Whether a particle `ahead` units from a plane along its normal, moving `along` units towards it in
// a step (`along` not 0), crosses it within the step: t = ahead / along in (0, 1]. The division runs
// only where a test without it cannot tell, and gives the same t and the same answer: quotients of
// opposite signs, of a zero or a NaN are not above 0, and one of more than twice the divisor is at
// least 2 once rounded.
inline bool crossesWithinStep(float ahead, float along, float& t) {
    const bool sameSigns = (ahead > 0.0f && along > 0.0f) || (ahead < 0.0f && along < 0.0f);
    if (!sameSigns || std::fabs(ahead) > 2.0f * std::fabs(along)) return false;
    t = ahead / along;
    return t > 0.0f && t <= 1.0f;
}

// Four floats worked on at once; each lane gives what the same operation on its float alone gives.
typedef float SFloats __attribute__((vector_size(16)));

// The coordinates in the first three lanes, 0 in the last.
inline SFloats lanesOf(const core::vector3df& v) {
    return SFloats{v.X, v.Y, v.Z, 0.0f};
}
inline core::vector3df vectorOf(const SFloats& lanes) {
    return core::vector3df(lanes[0], lanes[1], lanes[2]);
}
// Lane by lane v < edge ? v : edge and v > edge ? v : edge, as a box's addInternalPoint compares.
inline SFloats lowerEdge(const SFloats& v, const SFloats& edge) {
    return v < edge ? v : edge;
}
inline SFloats upperEdge(const SFloats& v, const SFloats& edge) {
    return v > edge ? v : edge;
}

// size / baseSize per axis, 0 where the base size is 0: the three quotients in one vector division,
// each the same as when divided alone.
inline core::vector3df sizeRatios(const core::vector3df& size, const core::vector3df& baseSize) {
    typedef int32_t SMasks __attribute__((vector_size(16)));
    const SFloats dividends = {size.X, size.Y, size.Z, 0.0f};
    const SFloats divisors = {baseSize.X, baseSize.Y, baseSize.Z, 1.0f};
    const SFloats zeros = {0.0f, 0.0f, 0.0f, 0.0f};
    const SMasks divisible = divisors != zeros;
    const SFloats ratios = (SFloats)((SMasks)(dividends / divisors) & divisible);
    return core::vector3df(ratios[0], ratios[1], ratios[2]);
}

} // namespace ps
} // namespace collada
} // namespace lumora
