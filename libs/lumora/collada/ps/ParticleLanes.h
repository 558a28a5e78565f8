#pragma once

// Four particles walked at once, one in each lane of a vector. Each lane's operations are the ones the
// scalar walks do on that particle, in the same order: the vector add, multiply, divide, min and max
// give what the scalar ones give. Included only by the walks' sources.

#ifdef __SSE2__

#include "lumora/collada/ps/Particle.h"

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lumora {
namespace collada {
namespace ps {
namespace lanes {

constexpr std::ptrdiff_t kLanes = 4;
constexpr int kAxes = 3; // a vector's coordinates, one vector of lanes each

// The four-float blocks of a particle's step record the walks read and write, named by the fields
// they hold in turn.
enum EParticleBlock : std::size_t {
    EPB_POSITION_VELOCITY_X = offsetof(GNPSParticle, Position),               // Px Py Pz Vx
    EPB_VELOCITY_YZ_SPEED_SCALE_COLOR = offsetof(GNPSParticle, Velocity) + 4, // Vy Vz SpeedScale Color
    EPB_SIZE_SPIN = offsetof(GNPSParticle, Size),                             // Sx Sy Sz Spin
    EPB_ANGLE_BASE_SPIN_DISTANCE_MARKS = offsetof(GNPSParticle, Angle),       // Angle BaseSpin d2 marks
};
static_assert(offsetof(GNPSParticle, SpeedScale) == EPB_VELOCITY_YZ_SPEED_SCALE_COLOR + 8 &&
                  offsetof(GNPSParticle, Color) == EPB_VELOCITY_YZ_SPEED_SCALE_COLOR + 12,
              "speed scale and colour follow the velocity");
static_assert(offsetof(GNPSParticle, Spin) == EPB_SIZE_SPIN + 12, "the spin follows the size");
static_assert(offsetof(GNPSParticle, BaseSpin) == EPB_ANGLE_BASE_SPIN_DISTANCE_MARKS + 4 &&
                  offsetof(GNPSParticle, CameraDistanceSq) == EPB_ANGLE_BASE_SPIN_DISTANCE_MARKS + 8 &&
                  offsetof(GNPSParticle, UnfadedAlpha) == EPB_ANGLE_BASE_SPIN_DISTANCE_MARKS + 12 &&
                  offsetof(GNPSParticle, RandomMotionIdle) == EPB_ANGLE_BASE_SPIN_DISTANCE_MARKS + 13 &&
                  sizeof(GNPSParticle) == EPB_ANGLE_BASE_SPIN_DISTANCE_MARKS + 16,
              "the last block ends the record");

// Field k of the block, particle i in lane i of field[k]. Moves keep every bit, NaNs' too.
struct SBlock {
    __m128 field[kLanes];
};

template <class Record> inline const float* floatsAt(const Record& record, std::size_t offset) {
    return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(&record) + offset);
}
template <class Record> inline float* floatsAt(Record& record, std::size_t offset) {
    return reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(&record) + offset);
}

// The block at `offset` of four consecutive records.
template <class Record> inline SBlock loadBlock(const Record* records, std::size_t offset) {
    SBlock b{{_mm_loadu_ps(floatsAt(records[0], offset)), _mm_loadu_ps(floatsAt(records[1], offset)),
              _mm_loadu_ps(floatsAt(records[2], offset)), _mm_loadu_ps(floatsAt(records[3], offset))}};
    _MM_TRANSPOSE4_PS(b.field[0], b.field[1], b.field[2], b.field[3]);
    return b;
}
template <class Record> inline void storeBlock(Record* records, std::size_t offset, SBlock b) {
    _MM_TRANSPOSE4_PS(b.field[0], b.field[1], b.field[2], b.field[3]);
    for (std::ptrdiff_t i = 0; i < kLanes; ++i)
        _mm_storeu_ps(floatsAt(records[i], offset), b.field[i]);
}

// Lane i of v into the float at `offset` of records[i]: where a block changed in one field alone, this
// costs less than turning the whole block back.
template <class Record> inline void storeField(Record* records, std::size_t offset, __m128 v) {
    for (std::ptrdiff_t i = 0; i < kLanes; ++i) {
        const float bits = _mm_cvtss_f32(v);
        std::memcpy(floatsAt(records[i], offset), &bits, sizeof(bits));
        v = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 3, 2, 1));
    }
}

inline __m128 broadcast(float value) {
    return _mm_set1_ps(value);
}
// a where the mask is set, else b.
inline __m128 select(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}
inline __m128i select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
inline __m128 absolute(__m128 v) {
    return _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
}
// Lanes whose bits are -0's.
inline __m128i negativeZeros(__m128 v) {
    return _mm_cmpeq_epi32(_mm_castps_si128(v), _mm_castps_si128(_mm_set1_ps(-0.0f)));
}
// Lanes whose bits differ, non-numbers' included.
inline int differentLanes(__m128 a, __m128 b) {
    const __m128i same = _mm_cmpeq_epi32(_mm_castps_si128(a), _mm_castps_si128(b));
    return _mm_movemask_ps(_mm_castsi128_ps(same)) ^ ((1 << kLanes) - 1);
}
// Bit i set for lane i of the mask.
inline int laneBits(__m128 mask) {
    return _mm_movemask_ps(mask);
}
inline int laneBits(__m128i mask) {
    return _mm_movemask_ps(_mm_castsi128_ps(mask));
}

// Lane i of v.
inline float lane(__m128 v, int i) {
    alignas(16) float values[kLanes];
    _mm_store_ps(values, v);
    return values[i];
}

} // namespace lanes
} // namespace ps
} // namespace collada
} // namespace lumora

#endif
