#pragma once

#include "lumora/collada/ps/ParticleSystemContext.h"
#include "lumora/core/IReferenceCounted.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora {
namespace collada {
namespace ps {

// The settings a force reads live from the node that made it: first the matrix it follows.
struct SForceParameters {
    const core::matrix4* matrix = nullptr;
};

struct SGravityParameters : SForceParameters {
    float strength = 0.0f;
    float decay = 0.0f;
    int32_t type = 0; // 0 planar, other spherical
};

struct SWindParameters : SForceParameters {
    float strength = 0.0f;
    float decay = 0.0f;
    float turbulence = 0.0f;
    float frequency = 0.0f;
    float scale = 0.0f;
    int32_t type = 0; // 0 planar, 1 spherical, other no directional push
};

struct SDeflectorParameters : SForceParameters {
    float bounce = 0.0f;
    float variation = 0.0f;
    float chaos = 0.0f;
    float friction = 0.0f;
    float inheritVelocity = 0.0f;
    float width = 0.0f;
    float length = 0.0f;
};

struct SVortexParameters : SForceParameters {
    float axialDrop = 0.0f;
    float adRange = 0.0f;
    float adFalloff = 0.0f;
    float adDamping = 0.0f;
    float orbitalSpeed = 0.0f;
    float osRange = 0.0f;
    float osFalloff = 0.0f;
    float osDamping = 0.0f;
    int32_t orbitalMotionType = 0;
    float omAngularVelocity = 0.0f;
    float omRange = 0.0f;
    float omFalloff = 0.0f;
    float omDamping = 0.0f;
    uint8_t clockwise = 0;
    uint8_t limitedRange = 0;
};

// A force of a particle system. It keeps a counted reference on the object owning its parameters, so
// the parameters live as long as the force, whichever goes first.
class PForce {
public:
    PForce(const SForceParameters* parameters, int32_t priority, const IReferenceCounted* owner)
        : parameters(parameters), priority(priority), owner_(owner) {}
    virtual ~PForce() = default;
    PForce(const PForce&) = delete;
    PForce& operator=(const PForce&) = delete;

    virtual void apply(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context) = 0;

    const SForceParameters* parameters;
    int32_t priority;

private:
    boost::intrusive_ptr<const IReferenceCounted> owner_;
};

// A force law over its parameter block, acting at its priority.
template <class P, int32_t Priority> struct SForceLaw {
    static constexpr int32_t kPriority = Priority;
    using Parameters = P;
    explicit SForceLaw(const P* parameters) : parameters(parameters) {}
    const P* parameters;
};

struct PGravity : SForceLaw<SGravityParameters, 0> {
    using SForceLaw::SForceLaw;
    void apply(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context);
};

struct PWind : SForceLaw<SWindParameters, 0> {
    using SForceLaw::SForceLaw;
    void apply(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context);
};

struct PVortex : SForceLaw<SVortexParameters, 0> {
    using SForceLaw::SForceLaw;
    void apply(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context);
};

// Acts after every other force: it bounces particles off a rectangle.
struct PDeflector : SForceLaw<SDeflectorParameters, 1> {
    explicit PDeflector(const Parameters* parameters);
    void apply(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context);
    core::matrix4 previousMatrix; // the matrix at the end of the previous apply
};

template <class T> class PForceProxy : public PForce {
public:
    PForceProxy(const typename T::Parameters* parameters, const IReferenceCounted* owner)
        : PForce(parameters, T::kPriority, owner), force(parameters) {}
    void apply(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context) override {
        force.apply(first, last, context);
    }
    T force;
};

// Lower priority first.
struct SortPriorityForce {
    bool operator()(const PForce* a, const PForce* b) const { return a->priority < b->priority; }
};

// The forces of a system, owned and applied in priority order.
class PForceList : public virtual IParticleSystemContext {
public:
    PForceList() = default;
    ~PForceList() override;

    void* findParameter(int id);
    void reset() { sortForces(); }
    void initParticles(GNPSParticle*, GNPSParticle*) {}
    void updateParticles(GNPSParticle* first, GNPSParticle* last);
    // Takes ownership; answers the force's index.
    int32_t addForce(PForce* force);

    std::vector<PForce*, SEngineAllocator<PForce*>> forces;
    uint8_t unsorted = 0;

private:
    void sortForces();
};

} // namespace ps
} // namespace collada
} // namespace lumora
