#pragma once

#include "lumora/animation/AnimationRecords.h"
#include "lumora/collada/ps/Particle.h"
#include "lumora/math/Matrix4.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace lumora {
namespace collada {
namespace ps {

class CParticleSystem;

// Inline, as the particle walks call them for every particle.
namespace generator {
constexpr int32_t kModulus = 2147483647;
constexpr int32_t kMultiplier = 48271;
constexpr int32_t kQuotient = 44488; // modulus / multiplier
constexpr int32_t kRemainder = 3399; // modulus % multiplier
constexpr double kModulusAsDouble = 2147483647.0;
constexpr int kModulusBits = 31; // the modulus is 2^31 - 1
constexpr uint64_t kModulusMask = (uint64_t{1} << kModulusBits) - 1;
constexpr float kIntLimit = 2147483520.0f; // the largest float below 2^31
} // namespace generator

// The minimal standard generator (multiplier 48271, modulus 2^31 - 1): the next state, and a uniform
// number state / (2^31 - 1) in (0, 1]. A state in [0, modulus) takes the exact remainder of one 64-bit
// product, folded at 2^31 (which leaves 1 over the modulus): the draws wait on each other, and this is
// the shorter chain. Other states take Schrage's method, which gives the same for the first kind.
inline int32_t nextRandomState(int32_t& state) {
    using namespace generator;
    int32_t next = 0;
    if (static_cast<uint32_t>(state) < static_cast<uint32_t>(kModulus)) {
        const uint64_t product = uint64_t{kMultiplier} * static_cast<uint32_t>(state);
        const uint64_t folded = (product & kModulusMask) + (product >> kModulusBits);
        next = static_cast<int32_t>(folded >= kModulusMask ? folded - kModulusMask : folded);
    } else {
        next = kMultiplier * (state % kQuotient) - kRemainder * (state / kQuotient);
        if (next < 0) next += kModulus;
    }
    state = next;
    return next;
}
inline float nextUniform(int32_t& state) {
    return static_cast<float>(static_cast<double>(nextRandomState(state)) / generator::kModulusAsDouble);
}

// A float truncated toward zero into an int32, clamped to the int32 range (0 for a non-number).
inline int32_t truncateToInt(float value) {
    if (std::isnan(value)) return 0;
    using generator::kIntLimit;
    return static_cast<int32_t>(value < -kIntLimit ? -kIntLimit : value > kIntLimit ? kIntLimit : value);
}

// The camera position of a view matrix: (m3, m7, m11) - R^T t.
core::vector3df getCameraPosition(const core::matrix4& view);

// A value of the curve at fraction f of its key-time span, read by its track from the key hint on into
// out (size bytes, kept where the track writes less). False, out untouched, without curve, track or
// key data.
bool sampleCurve(const SAnimation* curve, const SAnimationData* data, float fraction, int32_t keyHint,
                 void* out, std::size_t size);

// The key hint of the curves that search from a particle's age: the frame of the life fraction.
int32_t lifeKeyHint(float fraction);

// What every component of a particle system shares: the particles, the generator, the frame step, the
// transforms of the owning node and the camera, and the billboard set-up.
class IParticleSystemContext {
public:
    IParticleSystemContext() = default;
    virtual ~IParticleSystemContext() = default;
    IParticleSystemContext(const IParticleSystemContext&) = delete;
    IParticleSystemContext& operator=(const IParticleSystemContext&) = delete;

    virtual void* getParameter(int id) = 0;
    virtual CParticleSystem* getParticleSystem() = 0;

    // min(count, capacity) particles; new ones are default records.
    void resizeParticles(std::size_t count);
    float random() { return nextUniform(randomState); }
    // A curve of this system sampled at the fraction.
    bool sample(const SAnimation* curve, float fraction, int32_t keyHint, void* out, std::size_t size) const {
        return sampleCurve(curve, animationData, fraction, keyHint, out, size);
    }
    // The view matrix, the identity without camera.
    const core::matrix4& getView() const;

    static constexpr int32_t kSeed = 123456789;

    uint8_t axisFixed[2] = {0, 0};
    core::vector3df billboardAxes[2];
    uint8_t alignToVelocity = 0;
    uint8_t alignToDirection = 0;
    uint8_t customAxesInNodeSpace = 0;
    CParticleStore particles;
    float frameStep = 0.0f;
    uint8_t localSpace = 0;
    uint8_t scaleSizes = 0;
    uint8_t scaleVelocities = 0;
    core::vector3df nodeScale{1.0f, 1.0f, 1.0f};
    const SAnimationData* animationData = nullptr;
    float lodNear = 50.0f;
    float lodFar = 500.0f;
    float lodFactor = 0.0f;
    int32_t randomState = kSeed;
    int32_t seed = kSeed;
    const core::matrix4* worldMatrix = nullptr;
    const core::matrix4* viewMatrix = nullptr;
};

} // namespace ps
} // namespace collada
} // namespace lumora
