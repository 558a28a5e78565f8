// The move, rotation and render data of particles whose update calls out nowhere, four particles at a
// time: each lane does what moveParticle, PRotation::updateParticle and PRenderData::updateParticle
// do, in their order, and the fade needs no branch.
#include "lumora/collada/ps/ParticleLanes.h"
#include "lumora/collada/ps/ParticleSystem.h"

namespace lumora {
namespace collada {
namespace ps {

#ifdef __SSE2__

// The walk's helpers live beside the lane operations they use, so that no other file of a batch
// sees either.
namespace lanes {
namespace {

constexpr int32_t kUnfadedAlphaMask = 0xFF;
constexpr int32_t kIdleMarkMask = 0xFF00;
constexpr int32_t kColorWithoutAlpha = 0x00FFFFFF;
constexpr int kAlphaShift = 24;
static_assert(offsetof(video::SColor, a) == 3, "the alpha is the colour's high byte");
static_assert(sizeof(SParticleRandomMotion) == 4 * sizeof(float), "a random motion is one block");

// The box edges by lane: each lane grows from the range's entry edges over its own particles.
struct SLaneBox {
    __m128 min[kAxes];
    __m128 max[kAxes];

    explicit SLaneBox(const PRenderData::SUpdate& update) {
        for (int axis = 0; axis < kAxes; ++axis) {
            min[axis] = broadcast(update.boxMin[axis]);
            max[axis] = broadcast(update.boxMax[axis]);
        }
    }
    // lowerEdge and upperEdge lane by lane: minps and maxps answer their second operand on a NaN.
    void extend(const __m128 (&corner)[kAxes]) {
        for (int axis = 0; axis < kAxes; ++axis) {
            min[axis] = _mm_min_ps(corner[axis], min[axis]);
            max[axis] = _mm_max_ps(corner[axis], max[axis]);
        }
    }
    // The lanes taken in turn into the entry edges. Equal edges of other signs are zeros, whose order
    // decides which one stays: false then, and the caller grows the box particle by particle.
    bool mergeInto(PRenderData::SUpdate& update) const {
        SFloats low = update.boxMin, high = update.boxMax;
        bool zero = false;
        for (int axis = 0; axis < kAxes; ++axis) {
            for (int i = 0; i < kLanes; ++i) {
                const float l = lane(min[axis], i), h = lane(max[axis], i);
                low[axis] = l < low[axis] ? l : low[axis];
                high[axis] = h > high[axis] ? h : high[axis];
            }
            zero |= low[axis] == 0.0f || high[axis] == 0.0f;
        }
        if (zero) return false;
        update.boxMin = low;
        update.boxMax = high;
        return true;
    }
};

// Position += Velocity (step SpeedScale), then the random push where the motion is not idle, the push
// not finite or a coordinate -0.
void moveLanes(__m128 (&position)[kAxes], const __m128 (&velocity)[kAxes], __m128 speedScale, __m128i marks,
               const SParticleRandomMotion* motions, const PMotion::SUpdate& update) {
    const __m128 step = broadcast(update.step);
    const __m128 f = _mm_mul_ps(step, speedScale);
    for (int axis = 0; axis < kAxes; ++axis)
        position[axis] = _mm_add_ps(position[axis], _mm_mul_ps(velocity[axis], f));
    const __m128i zero = _mm_setzero_si128();
    __m128i pushed = _mm_cmpeq_epi32(_mm_and_si128(marks, _mm_set1_epi32(kIdleMarkMask)), zero);
    if (!update.finiteRandomPush) pushed = _mm_cmpeq_epi32(zero, zero);
    for (int axis = 0; axis < kAxes; ++axis)
        pushed = _mm_or_si128(pushed, negativeZeros(position[axis]));
    if (laneBits(pushed) == 0) return;
    const SBlock motion = loadBlock(motions, 0);
    const __m128 push = _mm_mul_ps(_mm_mul_ps(broadcast(update.randomScale), motion.field[3]), step);
    const __m128 mask = _mm_castsi128_ps(pushed);
    for (int axis = 0; axis < kAxes; ++axis)
        position[axis] =
            select(mask, _mm_add_ps(position[axis], _mm_mul_ps(motion.field[axis], push)), position[axis]);
}

// Spin = spinScale BaseSpin; the angle turns by the spin in radians over the step where it is not 0.
// Answers whether any angle turned.
bool spinLanes(__m128& spin, __m128& angle, __m128 baseSpin, const PRotation::SUpdate& update) {
    spin = _mm_mul_ps(broadcast(update.spinScale), baseSpin);
    const __m128 turning = _mm_cmpneq_ps(spin, _mm_setzero_ps());
    if (laneBits(turning) == 0) return false;
    const __m128 radians = _mm_mul_ps(_mm_div_ps(spin, broadcast(PRotation::kDegreesPerHalfTurn)),
                                      broadcast(PRotation::kRotationPi));
    angle = select(turning, _mm_add_ps(angle, _mm_mul_ps(radians, broadcast(update.step))), angle);
    return true;
}

// (camera - position) squared, x and y added first.
__m128 distanceSqLanes(const __m128 (&position)[kAxes], const core::vector3df& camera) {
    const __m128 dx = _mm_sub_ps(broadcast(camera.X), position[0]);
    const __m128 dy = _mm_sub_ps(broadcast(camera.Y), position[1]);
    const __m128 dz = _mm_sub_ps(broadcast(camera.Z), position[2]);
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
}

// The colour with the alpha the distance fade gives from the unfaded one: 0 outside the fade, the
// unfaded alpha scaled into its band inside one, else the unfaded alpha.
__m128 fadeLanes(__m128 color, __m128 d2, __m128i marks, const PRenderData::SUpdate& update) {
    const __m128i unfaded = _mm_and_si128(marks, _mm_set1_epi32(kUnfadedAlphaMask));
    const __m128 outside = _mm_or_ps(_mm_cmplt_ps(d2, broadcast(update.inStartSq)),
                                     _mm_cmpgt_ps(d2, broadcast(update.outEndSq)));
    const __m128 fadingIn = _mm_cmplt_ps(d2, broadcast(update.inEndSq));
    const __m128 inBand =
        _mm_andnot_ps(outside, _mm_or_ps(fadingIn, _mm_cmpgt_ps(d2, broadcast(update.outStartSq))));
    __m128i alpha = _mm_andnot_si128(_mm_castps_si128(outside), unfaded);
    if (laneBits(inBand) != 0) {
        const __m128 into =
            _mm_sub_ps(d2, select(fadingIn, broadcast(update.inStartSq), broadcast(update.outEndSq)));
        const __m128 band = select(fadingIn, broadcast(update.inBandSq), broadcast(update.outBandSq));
        const __m128 scaled = _mm_div_ps(_mm_mul_ps(into, _mm_cvtepi32_ps(unfaded)), band);
        const __m128 clamped =
            _mm_min_ps(_mm_max_ps(scaled, _mm_setzero_ps()), broadcast(PRenderData::kOpaque));
        alpha = select(_mm_castps_si128(inBand), _mm_cvttps_epi32(clamped), alpha);
    }
    const __m128i rgb = _mm_and_si128(_mm_castps_si128(color), _mm_set1_epi32(kColorWithoutAlpha));
    return _mm_castsi128_ps(_mm_or_si128(rgb, _mm_slli_epi32(alpha, kAlphaShift)));
}

} // namespace
} // namespace lanes

GNPSParticle* CParticleSystem::updateAfterForcesByFours(GNPSParticle* first, GNPSParticle* last,
                                                        const PMotion::SUpdate& motion,
                                                        const PRotation::SUpdate& rotation,
                                                        PRenderData::SUpdate& render) {
    using namespace lanes;
    GNPSParticle* const end = first + (last - first) / kLanes * kLanes;
    SLaneBox box(render);
    for (GNPSParticle* p = first; p != end; p += kLanes) {
        SBlock positionBlock = loadBlock(p, EPB_POSITION_VELOCITY_X);
        SBlock velocityBlock = loadBlock(p, EPB_VELOCITY_YZ_SPEED_SCALE_COLOR);
        SBlock sizeBlock = loadBlock(p, EPB_SIZE_SPIN);
        SBlock angleBlock = loadBlock(p, EPB_ANGLE_BASE_SPIN_DISTANCE_MARKS);
        __m128 position[kAxes] = {positionBlock.field[0], positionBlock.field[1], positionBlock.field[2]};
        const __m128 velocity[kAxes] = {positionBlock.field[3], velocityBlock.field[0],
                                        velocityBlock.field[1]};
        const __m128 size[kAxes] = {sizeBlock.field[0], sizeBlock.field[1], sizeBlock.field[2]};
        const __m128i marks = _mm_castps_si128(angleBlock.field[3]);

        moveLanes(position, velocity, velocityBlock.field[2], marks, particles.randomMotionOf(p), motion);
        // Only the fields that changed go back: the spin is most often what it was, the angle turns
        // only with a spin, and of the velocity's block only the colour fades.
        const __m128 oldSpin = sizeBlock.field[3];
        const bool turned = spinLanes(sizeBlock.field[3], angleBlock.field[0], angleBlock.field[1], rotation);
        if (render.measuring) angleBlock.field[2] = distanceSqLanes(position, render.camera);
        __m128 low[kAxes], high[kAxes];
        for (int axis = 0; axis < kAxes; ++axis) {
            low[axis] = _mm_sub_ps(position[axis], size[axis]);
            high[axis] = _mm_add_ps(position[axis], size[axis]);
        }
        box.extend(low);
        box.extend(high);
        if (render.fading)
            storeField(p, offsetof(GNPSParticle, Color),
                       fadeLanes(velocityBlock.field[3], angleBlock.field[2], marks, render));
        for (int axis = 0; axis < kAxes; ++axis)
            positionBlock.field[axis] = position[axis];
        storeBlock(p, EPB_POSITION_VELOCITY_X, positionBlock);
        if (differentLanes(sizeBlock.field[3], oldSpin) != 0)
            storeField(p, offsetof(GNPSParticle, Spin), sizeBlock.field[3]);
        if (turned)
            storeBlock(p, EPB_ANGLE_BASE_SPIN_DISTANCE_MARKS, angleBlock);
        else if (render.measuring)
            storeField(p, offsetof(GNPSParticle, CameraDistanceSq), angleBlock.field[2]);
    }
    if (first != end && !box.mergeInto(render))
        for (GNPSParticle* p = first; p != end; ++p)
            PRenderData::addToBox(*p, render);
    return end;
}

#else

GNPSParticle* CParticleSystem::updateAfterForcesByFours(GNPSParticle* first, GNPSParticle*,
                                                        const PMotion::SUpdate&, const PRotation::SUpdate&,
                                                        PRenderData::SUpdate&) {
    return first;
}

#endif

} // namespace ps
} // namespace collada
} // namespace lumora
