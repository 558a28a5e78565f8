#pragma once

#include "lumora/collada/ps/ParticleSystemContext.h"

namespace lumora {
namespace collada {
namespace ps {

// Sizes at birth, then over life or by camera distance.
class PSize : public virtual IParticleSystemContext {
public:
    void* findParameter(int id);
    void reset() {}
    void initParticles(GNPSParticle* first, GNPSParticle* last);
    void updateParticles(GNPSParticle* first, GNPSParticle* last);

    core::vector3df size{1.0f, 1.0f, 1.0f};
    core::vector3df sizeVariation;
    int32_t uniformVariation = 0;
    core::vector3df sizeScale{1.0f, 1.0f, 1.0f};
    const SAnimation* sizeScaleCurve = nullptr;
    int32_t sizeScaleCurveEnabled = 1;
    const SAnimation* sizeLodCurve = nullptr;
};

// Directions and velocities at birth, movement with the speed scale, and a random motion whose
// direction changes every change time.
class PMotion : public virtual IParticleSystemContext {
public:
    void* findParameter(int id);
    void reset() {}
    void initParticles(GNPSParticle* first, GNPSParticle* last);
    void updateSpeedScale(GNPSParticle* first, GNPSParticle* last);
    void move(GNPSParticle* first, GNPSParticle* last);

    core::vector3df direction;
    core::vector3df directionVariation;
    float speed = 0.0f;
    float speedVariation = 0.0f;
    float speedScale = 0.0f;
    const SAnimation* speedScaleCurve = nullptr;
    int32_t speedScaleCurveEnabled = 1;
    float randomSpeed = 0.0f;
    float randomSpeedVariation = 0.0f;
    float changeTime = 0.0f;
    const SAnimation* changeTimeCurve = nullptr;
    int32_t changeTimeCurveEnabled = 1;
    float randomness = 0.0f;
    const SAnimation* randomnessCurve = nullptr;
    int32_t randomnessCurveEnabled = 1;
    float randomScale = 1.0f;
    const SAnimation* randomScaleCurve = nullptr;
    int32_t randomScaleCurveEnabled = 1;

private:
    // The curve over the particle's life when enabled and set, else the constant.
    float overLife(const SAnimation* curve, int32_t enabled, float constant, const GNPSParticle& p) const;
};

// Age / Life, 0 for a particle without life.
float lifeFraction(const GNPSParticle& p);

// The random vector (u1 - 0.5, u2 - 0.5, u3 - 0.5) of three draws.
core::vector3df centredDraws(IParticleSystemContext& context);

// mean + variation (2u - 1) per component, three draws.
core::vector3df varied(IParticleSystemContext& context, const core::vector3df& mean,
                       const core::vector3df& variation);

} // namespace ps
} // namespace collada
} // namespace lumora
