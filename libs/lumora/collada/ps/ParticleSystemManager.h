#pragma once

#include "twf/thread/Mutex.h"

#include <cstdint>
#include <list>

namespace lumora {
namespace collada {
namespace ps {

class CParticleSystem;

// The registry of every particle system: builds them with the renderer object of their emitter kind,
// keeps them in one list, active systems at the front and idle ones at the back, and takes particle
// storage back from idle systems when another needs some.
class CParticleSystemManager {
public:
    static CParticleSystemManager& getInstance();

    CParticleSystemManager() : lock_(twf::Mutex::kRecursive) {}
    CParticleSystemManager(const CParticleSystemManager&) = delete;
    CParticleSystemManager& operator=(const CParticleSystemManager&) = delete;

    // A new active system at the front; kinds 0 and 3 draw billboards, kind 1 meshes, others nothing.
    CParticleSystem* createParticleSystem(uint8_t emitterKind);
    // Takes the system off the list; nothing for one not on it.
    void unregisterParticleSystem(CParticleSystem& system);
    void moveToIdle(CParticleSystem& system);
    void moveToActive(CParticleSystem& system);

    int32_t getParticleBudget() const { return particleBudget_; }
    int32_t getReservedParticleCount() const { return reservedParticles_; }
    int32_t getIdleSystemCount() const { return idleSystems_; }
    // Takes the storage of idle systems, most recently idled first, until count particles were taken;
    // true when the count was reached before the walk met an active system or the front.
    bool reclaimParticles(int32_t count);
    // Storage for count particles, with the render data's own buffer.
    void reserveParticles(CParticleSystem& system, int32_t count);

private:
    void takeStorage(CParticleSystem& system);

    int32_t particleBudget_ = 0;
    int32_t reservedParticles_ = 0;
    int32_t idleSystems_ = 0;
    std::list<CParticleSystem*> systems_;
    twf::Mutex lock_;
};

} // namespace ps
} // namespace collada
} // namespace lumora
