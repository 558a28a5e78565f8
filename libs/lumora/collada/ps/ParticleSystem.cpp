#include "lumora/collada/ps/ParticleSystem.h"

#include "lumora/collada/ps/ParticleSystemManager.h"

#include <algorithm>
#include <vector>

namespace lumora {
namespace collada {
namespace ps {
namespace {

std::vector<int32_t>& offsetTable() {
    static std::vector<int32_t> table;
    return table;
}

bool isDead(const GNPSParticle& p) {
    return p.Age >= p.Life || p.Age < 0.0f;
}

} // namespace

void* CParticleSystem::getParameter(int id) {
    if (void* found = PEmission::findParameter(id)) return found;
    if (void* found = PEmitterShape::findParameter(id)) return found;
    if (void* found = PLife::findParameter(id)) return found;
    if (void* found = PSize::findParameter(id)) return found;
    if (void* found = PMotion::findParameter(id)) return found;
    if (void* found = PForceList::findParameter(id)) return found;
    if (void* found = PRotation::findParameter(id)) return found;
    if (void* found = PAppearance::findParameter(id)) return found;
    if (void* found = PRenderData::findParameter(id)) return found;
    return id == EPSP_UPDATE_RATE_LOD ? &updateRateCurve : nullptr;
}

int32_t CParticleSystem::getParameterOffset(int id) {
    const std::vector<int32_t>& table = offsetTable();
    return id >= 0 && static_cast<size_t>(id) < table.size() ? table[static_cast<size_t>(id)] : -1;
}

void CParticleSystem::fillParameterOffsets(CParticleSystem& system) {
    std::vector<int32_t>& table = offsetTable();
    if (!table.empty()) return;
    table.resize(EPSP_COUNT);
    const auto* base = reinterpret_cast<const uint8_t*>(&system);
    for (int id = 0; id < EPSP_COUNT; ++id) {
        const auto* storage = static_cast<const uint8_t*>(system.getParameter(id));
        table[static_cast<size_t>(id)] = storage ? static_cast<int32_t>(storage - base) : -1;
    }
}

void CParticleSystem::setBillboardAxis(int index, const core::vector3df& direction) {
    if (index < 0 || index > 1) return;
    axisFixed[index] = 1;
    core::vector3df axis = direction;
    billboardAxes[index] = axis.normalize() * 0.5f;
}

void CParticleSystem::setAlignToVelocity(bool on) {
    alignToVelocity = on;
    alignToDirection = 0;
    axisFixed[0] = 0;
    axisFixed[1] = on;
}

void CParticleSystem::setAlignToDirection(bool on) {
    alignToVelocity = 0;
    alignToDirection = on;
    axisFixed[0] = 0;
    axisFixed[1] = on;
}

void CParticleSystem::reset() {
    randomState = seed;
    particles.clear();
    updateAccumulator = 0.0f;
    PEmission::reset();
    PSize::reset();
    PAppearance::reset();
    PEmitterShape::reset();
    PMotion::reset();
    PForceList::reset();
    PRotation::reset();
    PLife::reset();
    PRenderData::reset();
}

void CParticleSystem::computeLodFactor() {
    if (!worldMatrix) return;
    const core::matrix4& m = *worldMatrix;
    nodeScale.set(core::vector3df(m[0], m[1], m[2]).getLength(),
                  core::vector3df(m[4], m[5], m[6]).getLength(),
                  core::vector3df(m[8], m[9], m[10]).getLength());
    if (lodNear == lodFar) return;
    const float distance = getCameraPosition(getView()).getDistanceFrom(m.getTranslation());
    lodFactor = std::max(0.0f, (distance - lodNear) / (lodFar - lodNear));
}

// Each particle is aged once, when one of the two ends first reaches it. A dead particle's place takes
// a copy of the live one from the back: what is left behind the new end is dropped.
void CParticleSystem::ageAndRemoveDeadParticles() {
    const float step = frameStep;
    const auto diesWithAge = [step](GNPSParticle& p) {
        p.Age += step;
        return isDead(p);
    };
    GNPSParticle* const first = particles.data();
    GNPSParticle* front = first;
    GNPSParticle* back = front + particles.size();
    while (front < back) {
        if (!diesWithAge(*front)) {
            ++front;
            continue;
        }
        --back;
        while (back > front && diesWithAge(*back))
            --back;
        if (back == front) break;
        particles.copyParticle(static_cast<size_t>(back - first), static_cast<size_t>(front - first));
        ++front;
    }
    if (particles.capacity() > 0) particles.resize(static_cast<size_t>(front - first));
}

void CParticleSystem::update(float dt) {
    if (dt < 0.0f) reset();
    computeLodFactor();
    float interval = -1.0f;
    sample(updateRateCurve, lodFactor, 0, &interval, sizeof(interval));
    updateAccumulator += dt;
    if (updateAccumulator < interval) return;
    frameStep = updateAccumulator;
    updateAccumulator = 0.0f;

    const size_t firstNew = emit();
    GNPSParticle* begin = particles.data();
    GNPSParticle* born = begin + firstNew;
    GNPSParticle* end = begin + particles.size();
    PLife::initParticles(born, end);
    PAppearance::initParticles(born, end);
    PSize::initParticles(born, end);
    PEmitterShape::initParticles(born, end);
    PForceList::initParticles(born, end);
    PMotion::initParticles(born, end);
    PRotation::initParticles(born, end);
    PRenderData::initParticles(born, end);
    ageAndRemoveDeadParticles();

    CParticleSystemManager& manager = CParticleSystemManager::getInstance();
    if (!particles.empty() && !active)
        manager.moveToActive(*this);
    else if (particles.empty() && active)
        manager.moveToIdle(*this);

    updateLiveParticles(particles.data(), particles.data() + particles.size());
}

// The settings of one update of the live particles, read once for all of them.
struct CParticleSystem::SLiveUpdate {
    bool appearanceChanges = false;
    PAppearance::SUpdate appearance;
    PSize::SUpdate size;
    PMotion::SUpdate motion;
    PRotation::SUpdate rotation;
    PRenderData::SUpdate render;

    // Whether the move or the rotation may call out for a particle: a curve over life, a change of the
    // random direction or the alignment to the velocity.
    bool callsOut() const {
        return motion.changeTimeOverLife || motion.changeTime != 0.0f || motion.randomScaleOverLife ||
               rotation.alignToVelocity || rotation.spinOverLife;
    }
    // Gives what callsOut found off the values it has, as constants the compiler sees.
    void setWithoutCalls() {
        motion.changeTimeOverLife = false;
        motion.changeTime = 0.0f;
        motion.randomScaleOverLife = false;
        rotation.alignToVelocity = false;
        rotation.spinOverLife = false;
    }
};

// Appearance, size and speed scale: no draws. The settings are copied, as particle stores could
// otherwise change them for the compiler.
void CParticleSystem::updateBeforeForces(GNPSParticle* begin, GNPSParticle* end, SLiveUpdate& shared) {
    SLiveUpdate update = shared;
    if (!update.appearanceChanges && !update.size.changesSizes() && !update.motion.speedScaleOverLife) {
        const float scale = update.motion.speedScale;
        for (GNPSParticle* p = begin; p != end; ++p)
            p->SpeedScale = scale;
        return;
    }
    for (GNPSParticle* p = begin; p != end; ++p) {
        if (update.appearanceChanges) PAppearance::updateParticle(*p, update.appearance);
        if (update.size.changesSizes()) PSize::updateParticle(*p, update.size);
        p->SpeedScale = speedScaleOf(*p, update.motion);
    }
    shared.appearance = update.appearance;
}

// The move (whose draws go particle by particle), rotation and render data. Without calls the walk is
// compiled for those settings off, and keeps its values in registers instead of saving them around
// calls it never makes.
template <bool kWithoutCalls>
void CParticleSystem::updateAfterForces(GNPSParticle* begin, GNPSParticle* end, SLiveUpdate& shared) {
    SLiveUpdate update = shared;
    GNPSParticle* p = begin;
    if (kWithoutCalls) {
        update.setWithoutCalls();
        p = updateAfterForcesByFours(begin, end, update.motion, update.rotation, update.render);
    }
    for (; p != end; ++p) {
        moveParticle(*p, update.motion);
        PRotation::updateParticle(*p, update.rotation);
        PRenderData::updateParticle(*p, update.render);
    }
    shared.render.boxMin = update.render.boxMin;
    shared.render.boxMax = update.render.boxMax;
}

// The passes run in their order over each particle. When no force draws numbers this step, every
// draw is the move's, particle by particle, so all the passes share one walk, a cache-sized range at a
// time. Otherwise each force keeps a walk of its own, as its draws come before the next's and the move's.
void CParticleSystem::updateLiveParticles(GNPSParticle* begin, GNPSParticle* end) {
    SLiveUpdate update;
    update.appearanceChanges = hasCurves();
    update.size = PSize::beginUpdate();
    update.motion = PMotion::beginUpdate();
    update.rotation = PRotation::beginUpdate();
    update.render = PRenderData::beginUpdate();
    const auto updateAfterForces = update.callsOut() ? &CParticleSystem::updateAfterForces<false>
                                                     : &CParticleSystem::updateAfterForces<true>;
    if (forcesActByRange()) {
        for (GNPSParticle* first = begin; first != end;) {
            GNPSParticle* last = first + std::min<std::ptrdiff_t>(kParticlesPerRange, end - first);
            updateBeforeForces(first, last, update);
            applyForcesToRange(first, last);
            (this->*updateAfterForces)(first, last, update);
            first = last;
        }
        endForcesStep();
    } else {
        updateBeforeForces(begin, end, update);
        PForceList::updateParticles(begin, end);
        (this->*updateAfterForces)(begin, end, update);
    }
    PRenderData::endUpdate(update.render, begin, end);
}

} // namespace ps
} // namespace collada
} // namespace lumora
