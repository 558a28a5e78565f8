#pragma once

#include "lumora/collada/ps/ParticleSystemContext.h"

#include <cstddef>

namespace lumora {
namespace collada {
namespace ps {

// How many particles are born each update: the rate's births with the fractional rest carried over,
// bounded by the maximum count, with storage from the manager when the system has none.
class PEmission : public virtual IParticleSystemContext {
public:
    void* findParameter(int id);
    // Maximum clamped to at least 0 and that many particles reserved (storage never shrinks here).
    void reset();
    // Grows the particles by this update's births; answers the index of the first new one.
    std::size_t emit();

    float birthRemainder = 0.0f;
    float birthRate = 1.0f;
    float birthRateScale = 1.0f;
    float birthRateVariation = 0.0f;
    int32_t maxParticles = 1;
    const SAnimation* birthRateCurve = nullptr;
};

// Life spans and birth ages of new particles, and ageing.
class PLife : public virtual IParticleSystemContext {
public:
    void* findParameter(int id);
    void reset() {}
    // The i-th of n births gets the age i step / n - step, so that after ageing its age is i step / n.
    void initParticles(GNPSParticle* first, GNPSParticle* last);

    float life = 0.0f;
    float lifeVariation = 0.0f;
};

} // namespace ps
} // namespace collada
} // namespace lumora
