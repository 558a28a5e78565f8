#pragma once

#include "lumora/animation/AnimationRecords.h"
#include "lumora/math/Quaternion.h"

#include <cstdint>

namespace lumora {
namespace collada {
namespace animation_track {

// Per-component delta of count samples (2, or any other count as 4) of N components of type T (float
// or unsigned byte): two mask bits per component, 0 absolute, 1 relative, 2 and 3 keep out's value.
// Byte components wrap modulo 256.
template <class T, int N>
void computeMaskedDelta(const void* values, int32_t count, uint32_t mask, void* out);

// Weighted average by incremental spherical interpolation; one value is returned as it is.
void blendQuaternions(const core::quaternion* values, const float* weights, int32_t count,
                      core::quaternion& out);
// Composition of the rotations, each scaled by its weight (weight 1 taken whole).
void blendAdditiveQuaternions(const core::quaternion* values, const float* weights, int32_t count,
                              core::quaternion& out);
// Slerp between two 16-bit or 8-bit quaternion keys, decoded first. False when a key is missing.
template <class Key>
bool interpolateQuantizedQuaternion(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                                    core::quaternion& out);

extern template void computeMaskedDelta<float, 1>(const void*, int32_t, uint32_t, void*);
extern template void computeMaskedDelta<float, 2>(const void*, int32_t, uint32_t, void*);
extern template void computeMaskedDelta<float, 3>(const void*, int32_t, uint32_t, void*);
extern template void computeMaskedDelta<float, 4>(const void*, int32_t, uint32_t, void*);
extern template void computeMaskedDelta<uint8_t, 4>(const void*, int32_t, uint32_t, void*);
extern template void computeMaskedDelta<uint8_t, 3>(const void*, int32_t, uint32_t, void*);
extern template bool interpolateQuantizedQuaternion<int16_t>(const SAnimationAccessor&, int32_t, int32_t,
                                                             float, core::quaternion&);
extern template bool interpolateQuantizedQuaternion<int8_t>(const SAnimationAccessor&, int32_t, int32_t,
                                                            float, core::quaternion&);

} // namespace animation_track
} // namespace collada
} // namespace lumora
