/*
 * Keeps particle systems in one list whose order carries meaning: active systems gather at the
 * front and idle ones at the back. Creation stores the system's list position in the system
 * itself, and going idle or active splices that node to the other end while the idle count
 * follows. Reclaiming relies on this order, walking from the back and stopping at the first active
 * system.
 */
#include "lumora/collada/ps/ParticleSystemManager.h"

#include "lumora/collada/ps/ParticleRenderers.h"
#include "lumora/collada/ps/ParticleSystem.h"

#include <algorithm>

namespace lumora {
namespace collada {
namespace ps {
namespace {

enum EEmitterKind : uint8_t { EEK_BILLBOARD = 0, EEK_MESH = 1, EEK_BILLBOARD_WITH_NORMALS = 3 };

} // namespace

CParticleSystemManager& CParticleSystemManager::getInstance() {
    static CParticleSystemManager s_Instance;
    return s_Instance;
}

CParticleSystem* CParticleSystemManager::createParticleSystem(uint8_t emitterKind) {
    twf::ScopedLock<twf::Mutex> guard(lock_);
    auto* system = new CParticleSystem();
    systems_.push_front(system);
    CParticleSystem::fillParameterOffsets(*system);
    IParticleRenderer* renderer = nullptr;
    if (emitterKind == EEK_BILLBOARD || emitterKind == EEK_BILLBOARD_WITH_NORMALS)
        renderer = new CBillboardRenderer();
    else if (emitterKind == EEK_MESH)
        renderer = new CMeshRenderer();
    // The render data deletes the renderer in its destructor, so ownership passes with the write
    // to the slot; without a slot the renderer is deleted here.
    if (renderer) {
        if (auto** slot = system->parameter<IParticleRenderer*>(EPSP_RENDERER))
            *slot = renderer;
        else
            delete renderer;
    }
    // The new system is still first because the lock has been held since push_front. Splicing
    // keeps list iterators valid, so this position serves the later moves between the ends.
    system->managerPosition = systems_.begin();
    system->listed = true;
    return system;
}

void CParticleSystemManager::unregisterParticleSystem(CParticleSystem& system) {
    twf::ScopedLock<twf::Mutex> guard(lock_);
    const auto found = std::find(systems_.begin(), systems_.end(), &system);
    if (found == systems_.end()) return;
    systems_.erase(found);
    system.listed = false;
}

void CParticleSystemManager::moveToIdle(CParticleSystem& system) {
    twf::ScopedLock<twf::Mutex> guard(lock_);
    // A repeated call for an idle system must not count it twice in idleSystems_.
    if (!system.active || !system.listed) return;
    systems_.splice(systems_.end(), systems_, system.managerPosition);
    system.active = 0;
    ++idleSystems_;
}

void CParticleSystemManager::moveToActive(CParticleSystem& system) {
    twf::ScopedLock<twf::Mutex> guard(lock_);
    if (system.active || !system.listed) return;
    systems_.splice(systems_.begin(), systems_, system.managerPosition);
    system.active = 1;
    --idleSystems_;
}

void CParticleSystemManager::takeStorage(CParticleSystem& system) {
    reservedParticles_ -= static_cast<int32_t>(system.particles.capacity());
    CParticleStore().swap(system.particles);
    system.releaseProcessBuffer();
}

bool CParticleSystemManager::reclaimParticles(int32_t count) {
    twf::ScopedLock<twf::Mutex> guard(lock_);
    if (idleSystems_ == 0) return false;
    for (auto node = systems_.rbegin(); node != systems_.rend(); ++node) {
        // With 100 wanted and 60 and 50 held by the two rearmost idle systems, count goes 100, 40,
        // -10, and the next node returns true.
        if (count <= 0) return true;
        CParticleSystem* system = *node;
        if (!system || system->active) return false;
        const auto capacity = static_cast<int32_t>(system->particles.capacity());
        if (capacity > 0) {
            takeStorage(*system);
            count -= capacity;
        }
    }
    return false;
}

void CParticleSystemManager::reserveParticles(CParticleSystem& system, int32_t count) {
    reservedParticles_ += count;
    system.particles.reserve(static_cast<size_t>(std::max(count, 0)));
    system.reserveProcessBuffer(count);
}

} // namespace ps
} // namespace collada
} // namespace lumora
