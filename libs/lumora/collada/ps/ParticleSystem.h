#pragma once

#include "lumora/collada/ps/Appearance.h"
#include "lumora/collada/ps/Emission.h"
#include "lumora/collada/ps/EmitterShape.h"
#include "lumora/collada/ps/Forces.h"
#include "lumora/collada/ps/ParticleParameters.h"
#include "lumora/collada/ps/RenderData.h"
#include "lumora/collada/ps/Rotation.h"
#include "lumora/collada/ps/SizeMotion.h"

#include <cstddef>
#include <list>

namespace lumora {
namespace collada {
namespace ps {

// The particles of one emitter: nine components over one shared context. Built by the manager; the
// owner sets the parameters, calls reset, then update with the frame time in seconds.
class CParticleSystem : public PEmission,
                        public PEmitterShape,
                        public PLife,
                        public PSize,
                        public PMotion,
                        public PRotation,
                        public PAppearance,
                        public PRenderData,
                        public PForceList {
public:
    CParticleSystem() = default;
    ~CParticleSystem() override = default;

    virtual int32_t* getRandomState() { return &randomState; }
    CParticleSystem* getParticleSystem() override { return this; }
    // The storage of the parameter id, null for an id without storage.
    void* getParameter(int id) override;

    // The parameter's storage through the shared offset table; null where the table has none.
    template <class T> T* parameter(int id) {
        const int32_t offset = getParameterOffset(id);
        return offset < 0 ? nullptr : reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(this) + offset);
    }
    // The offset from a system's start to the parameter's storage; -1 without storage or table.
    static int32_t getParameterOffset(int id);
    // Fills the shared table from the system once; later calls keep it.
    static void fillParameterOffsets(CParticleSystem& system);

    void reset();
    void update(float dt);
    // The update of the particles alive after aging: appearance, size, speed scale, forces, move,
    // rotation and render data.
    void updateLiveParticles(GNPSParticle* begin, GNPSParticle* end);

    void setBillboardAxis(int index, const core::vector3df& direction);
    void setAlignToVelocity(bool on);
    void setAlignToDirection(bool on);

    // Set and used by the manager.
    std::list<CParticleSystem*>::iterator managerPosition;
    bool listed = false;
    uint8_t active = 1;
    float updateAccumulator = 0.0f;
    const SAnimation* updateRateCurve = nullptr;

private:
    struct SLiveUpdate;
    // Particles passed through together when the forces allow: their step records stay in the level-one
    // data cache between the walks.
    static constexpr std::ptrdiff_t kParticlesPerRange = 96;

    SLiveUpdate beginLiveUpdate();
    // The live update of one range, forces acting by range.
    void updateRange(GNPSParticle* first, GNPSParticle* last, SLiveUpdate& update);
    void updateBeforeForces(GNPSParticle* begin, GNPSParticle* end, SLiveUpdate& update);
    template <bool kWithoutCalls>
    void updateAfterForces(GNPSParticle* begin, GNPSParticle* end, SLiveUpdate& update);
    // The walk of updateAfterForces without calls, four particles at a time; answers the first
    // particle it left for the particle-by-particle walk (all of them without vector instructions).
    GNPSParticle* updateAfterForcesByFours(GNPSParticle* first, GNPSParticle* last,
                                           const PMotion::SUpdate& motion, const PRotation::SUpdate& rotation,
                                           PRenderData::SUpdate& render);
    void computeLodFactor();
    // Ages the particles by the frame step and drops the dead ones, swapping live ones from the back;
    // the order is not kept.
    void ageAndRemoveDeadParticles();
    // The ageing walk from `front` until it reaches `limit` or meets `back`, which it moves down over
    // the dead; answers where it stopped: the particles before it are live. With kSetsSpeedScale the
    // live particles take the constant speed scale on the way.
    template <bool kSetsSpeedScale>
    GNPSParticle* ageUpTo(GNPSParticle* front, GNPSParticle* limit, GNPSParticle*& back, float speedScale);
    // Ageing, removal and the live update a range at a time, each range updated as soon as its
    // particles are settled, while they are still in the cache: one walk over the memory instead of two.
    void ageAndUpdateByRange();
    // Drops the particles from `end` on and tells the manager whether any are left.
    void keepParticlesBefore(GNPSParticle* end);
};

} // namespace ps
} // namespace collada
} // namespace lumora
