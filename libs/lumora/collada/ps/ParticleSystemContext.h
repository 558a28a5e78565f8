#pragma once

#include "lumora/animation/AnimationRecords.h"
#include "lumora/collada/ps/Particle.h"
#include "lumora/math/Matrix4.h"

#include <cstddef>
#include <cstdint>

namespace lumora {
namespace collada {
namespace ps {

class CParticleSystem;

// The minimal standard generator (multiplier 48271, modulus 2^31 - 1) by Schrage's method: the next
// state, and a uniform number state / (2^31 - 1) in (0, 1].
int32_t nextRandomState(int32_t& state);
float nextUniform(int32_t& state);

// A float truncated toward zero into an int32, clamped to the int32 range (0 for a non-number).
int32_t truncateToInt(float value);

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
    ParticleVector particles;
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
