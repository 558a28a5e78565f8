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

    // Acts on all the particles of a step.
    virtual void apply(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context) = 0;
    // Whether the force may act on a step range by range, between the other passes: it draws no numbers
    // this step, so interleaving its work changes no draw. Such a force acts through applyToRange on
    // each range, then endStep once.
    virtual bool actsByRange() const { return false; }
    virtual void applyToRange(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context) {
        apply(first, last, context);
    }
    virtual void endStep() {}

    const SForceParameters* parameters;
    int32_t priority;

private:
    boost::intrusive_ptr<const IReferenceCounted> owner_;
};

// A force law over its parameter block, acting at its priority. A law acts on ranges of particles;
// one that keeps state from step to step updates it in endStep.
template <class Law, class P, int32_t Priority> struct SForceLaw {
    static constexpr int32_t kPriority = Priority;
    using Parameters = P;
    explicit SForceLaw(const P* parameters) : parameters(parameters) {}
    void apply(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context) {
        Law& law = static_cast<Law&>(*this);
        law.applyToRange(first, last, context);
        law.endStep();
    }
    void endStep() {}
    bool drawsNumbers() const { return false; }
    const P* parameters;
};

struct PGravity : SForceLaw<PGravity, SGravityParameters, 0> {
    using SForceLaw::SForceLaw;
    void applyToRange(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context);
};

struct PWind : SForceLaw<PWind, SWindParameters, 0> {
    using SForceLaw::SForceLaw;
    void applyToRange(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context);
    // Turbulence draws from the C library's generator.
    bool drawsNumbers() const { return parameters->turbulence > 0.0f; }
};

struct PVortex : SForceLaw<PVortex, SVortexParameters, 0> {
    using SForceLaw::SForceLaw;
    void applyToRange(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context);
};

// Acts after every other force: it bounces particles off a rectangle.
struct PDeflector : SForceLaw<PDeflector, SDeflectorParameters, 1> {
    explicit PDeflector(const Parameters* parameters);
    void applyToRange(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context);
    void endStep();
    // A varied bounce or chaos draws from the system's generator for each bounce.
    bool drawsNumbers() const {
        return parameters->bounce * parameters->variation != 0.0f || parameters->chaos > 0.0f;
    }
    core::matrix4 previousMatrix; // the matrix at the end of the previous step

private:
    struct SPlane;
    // The crossing test four particles at a time; answers the first particle it left to the
    // particle-by-particle test (all of them without vector instructions).
    GNPSParticle* bounceByFours(GNPSParticle* first, GNPSParticle* last, const SPlane& plane,
                                IParticleSystemContext& context);
    // Bounces a particle crossing the plane at fraction t of its step, when it meets the rectangle.
    [[gnu::noinline]] void bounce(GNPSParticle& p, const SPlane& plane, float t,
                                  IParticleSystemContext& context);
};

template <class T> class PForceProxy : public PForce {
public:
    PForceProxy(const typename T::Parameters* parameters, const IReferenceCounted* owner)
        : PForce(parameters, T::kPriority, owner), force(parameters) {}
    void apply(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context) override {
        force.apply(first, last, context);
    }
    bool actsByRange() const override { return !force.drawsNumbers(); }
    void applyToRange(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context) override {
        force.applyToRange(first, last, context);
    }
    void endStep() override { force.endStep(); }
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
    // Whether every force acts by range this step; sorts the forces first.
    bool forcesActByRange();
    void applyForcesToRange(GNPSParticle* first, GNPSParticle* last);
    void endForcesStep();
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
