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

// The ageing walk touches the particles first: it asks for them a page ahead, as the processor's own
// prefetching stops at each page's end.
constexpr std::ptrdiff_t kPrefetchBytes = 4096;
constexpr int kForWriting = 1;

bool diesAtAge(float age, const GNPSParticle& p) {
    return age >= p.Life || age < 0.0f;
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
// a copy of the live one from the back: what is left behind the new end is dropped. Only the particles
// that stay keep their new age, written after the copy: a copy of a record just written would wait for
// the write.
template <bool kSetsSpeedScale>
GNPSParticle* CParticleSystem::ageUpTo(GNPSParticle* front, GNPSParticle* limit, GNPSParticle*& back,
                                       float speedScale) {
    const float step = frameStep;
    GNPSParticle* const first = particles.data();
    while (front < back && front < limit) {
        __builtin_prefetch(reinterpret_cast<const char*>(front) + kPrefetchBytes, kForWriting);
        const float age = front->Age + step;
        if (!diesAtAge(age, *front)) {
            front->Age = age;
            if (kSetsSpeedScale) front->SpeedScale = speedScale;
            ++front;
            continue;
        }
        --back;
        float backAge = 0.0f;
        while (back > front && diesAtAge(backAge = back->Age + step, *back))
            --back;
        if (back == front) break;
        particles.copyParticle(static_cast<size_t>(back - first), static_cast<size_t>(front - first));
        front->Age = backAge;
        if (kSetsSpeedScale) front->SpeedScale = speedScale;
        ++front;
    }
    return front;
}

void CParticleSystem::ageAndRemoveDeadParticles() {
    GNPSParticle* back = particles.end();
    keepParticlesBefore(ageUpTo<false>(particles.begin(), back, back, 0.0f));
}

void CParticleSystem::keepParticlesBefore(GNPSParticle* end) {
    if (particles.capacity() > 0) particles.resize(static_cast<size_t>(end - particles.data()));
    CParticleSystemManager& manager = CParticleSystemManager::getInstance();
    if (!particles.empty() && !active)
        manager.moveToActive(*this);
    else if (particles.empty() && active)
        manager.moveToIdle(*this);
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
    // Ageing draws nothing and the manager's lists hold no particle, so with the forces acting by
    // range each particle can be aged, moved into place and updated in one visit.
    if (forcesActByRange()) {
        ageAndUpdateByRange();
        return;
    }
    ageAndRemoveDeadParticles();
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
    void (CParticleSystem::*afterForces)(GNPSParticle*, GNPSParticle*, SLiveUpdate&) = nullptr;
    bool speedScaleSet = false; // the ageing walk gave the live particles their constant speed scale

    // Whether the walk before the forces only writes the constant speed scale.
    bool constantSpeedScale() const {
        return !appearanceChanges && !size.changesSizes() && !motion.speedScaleOverLife;
    }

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
    if (update.constantSpeedScale()) {
        if (update.speedScaleSet) return;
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

CParticleSystem::SLiveUpdate CParticleSystem::beginLiveUpdate() {
    SLiveUpdate update;
    update.appearanceChanges = hasCurves();
    update.size = PSize::beginUpdate();
    update.motion = PMotion::beginUpdate();
    update.rotation = PRotation::beginUpdate();
    update.render = PRenderData::beginUpdate();
    update.afterForces = update.callsOut() ? &CParticleSystem::updateAfterForces<false>
                                           : &CParticleSystem::updateAfterForces<true>;
    return update;
}

void CParticleSystem::updateRange(GNPSParticle* first, GNPSParticle* last, SLiveUpdate& update) {
    updateBeforeForces(first, last, update);
    applyForcesToRange(first, last);
    (this->*update.afterForces)(first, last, update);
}

// The passes run in their order over each particle. When no force draws numbers this step, every
// draw is the move's, particle by particle, so all the passes share one walk, a cache-sized range at a
// time. Otherwise each force keeps a walk of its own, as its draws come before the next's and the move's.
void CParticleSystem::updateLiveParticles(GNPSParticle* begin, GNPSParticle* end) {
    SLiveUpdate update = beginLiveUpdate();
    if (forcesActByRange()) {
        for (GNPSParticle* first = begin; first != end;) {
            GNPSParticle* last = first + std::min<std::ptrdiff_t>(kParticlesPerRange, end - first);
            updateRange(first, last, update);
            first = last;
        }
        endForcesStep();
    } else {
        updateBeforeForces(begin, end, update);
        PForceList::updateParticles(begin, end);
        (this->*update.afterForces)(begin, end, update);
    }
    PRenderData::endUpdate(update.render, begin, end);
}

// The live particles settle from the front: a range is final once the ageing walk has passed it, and
// the ranges are updated in the order the update of all live particles takes them.
void CParticleSystem::ageAndUpdateByRange() {
    SLiveUpdate update = beginLiveUpdate();
    update.speedScaleSet = update.constantSpeedScale();
    const auto ageRange =
        update.speedScaleSet ? &CParticleSystem::ageUpTo<true> : &CParticleSystem::ageUpTo<false>;
    GNPSParticle* const begin = particles.begin();
    GNPSParticle* back = particles.end();
    GNPSParticle* front = begin;
    while (front < back) {
        GNPSParticle* const first = front;
        GNPSParticle* const limit = first + std::min<std::ptrdiff_t>(kParticlesPerRange, back - first);
        front = (this->*ageRange)(first, limit, back, update.motion.speedScale);
        updateRange(first, front, update);
    }
    keepParticlesBefore(front);
    endForcesStep();
    PRenderData::endUpdate(update.render, begin, front);
}

} // namespace ps
} // namespace collada
} // namespace lumora
