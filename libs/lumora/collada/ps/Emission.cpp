/*
 * Decides how many particles an update adds and gives the new ones their ages and life spans. emit
 * grows the particle array and answers where the new ones start; the range from there to the end
 * is what PLife::initParticles expects. The fraction of a birth left over is kept between updates,
 * so low rates still produce particles in time.
 */
#include "lumora/collada/ps/Emission.h"

#include "lumora/collada/ps/ParticleParameters.h"
#include "lumora/collada/ps/ParticleSystem.h"
#include "lumora/collada/ps/ParticleSystemManager.h"

#include <algorithm>

namespace lumora {
namespace collada {
namespace ps {

void* PEmission::findParameter(int id) {
    switch (id) {
    case EPSP_ANIMATION_DATA:
        return &animationData;
    case EPSP_BIRTH_RATE:
        return &birthRate;
    case EPSP_BIRTH_RATE_SCALE:
        return &birthRateScale;
    case EPSP_BIRTH_RATE_VARIATION:
        return &birthRateVariation;
    case EPSP_MAX_PARTICLES:
        return &maxParticles;
    case EPSP_BIRTH_RATE_LOD:
        return &birthRateCurve;
    default:
        return nullptr;
    }
}

void PEmission::reset() {
    // The clamp must come before the casts below, where a negative count would turn into a huge
    // size.
    maxParticles = std::max(maxParticles, 0);
    if (static_cast<std::size_t>(maxParticles) > particles.capacity())
        particles.reserve(static_cast<std::size_t>(maxParticles));
}

std::size_t PEmission::emit() {
    const float step = frameStep;
    float rate = birthRate * birthRateScale;
    float variation = birthRateVariation;
    float lodScale = 1.0f;
    if (sample(birthRateCurve, lodFactor, 0, &lodScale, sizeof(lodScale))) {
        rate *= lodScale;
        variation *= lodScale;
    }
    const float jitter = variation * step * (2.0f * random() - 1.0f);
    const float base = step * rate + birthRemainder;
    const int32_t born = truncateToInt(base) + truncateToInt(jitter);
    // Kept even when nothing is born. With rate 30, step 0.05, remainder 0.25 and no jitter, base
    // is 1.75: one birth, and 0.75 carries over.
    birthRemainder = base + jitter - static_cast<float>(born);
    const std::size_t count = particles.size();
    if (born < 1) return count;
    const std::size_t total = count + static_cast<std::size_t>(born);
    const std::size_t maximum = static_cast<std::size_t>(std::max(maxParticles, 0));
    // A maximum of 0 means no limit. With 8 particles, 5 births and maximum 10 the new count is
    // 10, and the 3 births cut off are not carried over.
    const std::size_t newCount = maximum == 0 || maximum >= total ? total : maximum;
    if (particles.capacity() == 0) {
        CParticleSystemManager& manager = CParticleSystemManager::getInstance();
        // The excess over the budget is reclaimed before reserving: 900 reserved plus a maximum of
        // 200 against a budget of 1000 asks for 100 back.
        const int32_t needed = manager.getReservedParticleCount() + maxParticles;
        if (needed > manager.getParticleBudget())
            manager.reclaimParticles(needed - manager.getParticleBudget());
        manager.reserveParticles(*getParticleSystem(), maxParticles);
    }
    resizeParticles(newCount);
    // If the maximum has dropped below the present count, the array shrinks and the new size is
    // answered, which leaves an empty range of births.
    return std::min(newCount, count);
}

void* PLife::findParameter(int id) {
    switch (id) {
    case EPSP_LIFE:
        return &life;
    case EPSP_LIFE_VARIATION:
        return &lifeVariation;
    default:
        return nullptr;
    }
}

void PLife::initParticles(GNPSParticle* first, GNPSParticle* last) {
    const auto count = static_cast<float>(last - first);
    if (count <= 0.0f) return;
    const float step = frameStep;
    const float each = step / count;
    int32_t index = 1;
    for (GNPSParticle* p = first; p != last; ++p, ++index) {
        // Four births in a step of 0.1 get -0.075, -0.05, -0.025 and 0, which spreads them evenly
        // over the step.
        p->Age = static_cast<float>(index) * each - step;
        // The variation is the full width of the spread: life 2 with variation 1 gives 1.5 to 2.5.
        p->Life = life + lifeVariation * (random() - 0.5f);
    }
}

} // namespace ps
} // namespace collada
} // namespace lumora
