/*
 * Changes particle velocities and positions by gravity, wind, vortices and deflecting rectangles,
 * and keeps the sorted list that runs them. Each law reads its parameters and matrix and works on
 * a range of particles, doing nothing without a matrix. The list can run each force over all
 * particles, or take ranges through all forces: then forcesActByRange comes first, because it
 * sorts, and endForcesStep comes after the last range. Deflectors need that closing call to
 * remember where their plane was.
 */
#include "lumora/collada/ps/Forces.h"

#include "lumora/collada/ps/ParticleArithmetic.h"
#include "lumora/collada/ps/ParticleLanes.h"
#include "lumora/collada/ps/ParticleParameters.h"
#include "lumora/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lumora {
namespace collada {
namespace ps {
namespace {

constexpr double kStrengthScale = 1000.0;
constexpr float kRandScale = 4.656613e-10f; // 2^-31
// Distance along the normal at which a bounced particle is set down.
constexpr float kSurfaceLift = 0.3f;
// The two impact limits are ratios of rebound speed to sliding speed, compared in bounce to choose
// how friction acts.
constexpr float kHardImpact = 0.07f;
constexpr float kSoftImpact = 0.035f;
constexpr float kHalfTurnDegrees = 180.0f;
constexpr float kQuarterTurnDegrees = 90.0f;
constexpr double kModulus = 2147483647.0;

core::vector3df normalized(core::vector3df v) {
    return v.normalize();
}

core::vector3df axisOf(const core::matrix4& m, int index) {
    return core::vector3df(m[4 * index], m[4 * index + 1], m[4 * index + 2]);
}

bool finite(const core::vector3df& v) {
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

// 1000 strength e^(-decay d), without falloff when decay is not positive.
float falloff(float strength, float decay, float distance) {
    // Strength 0.002 gives a base of 2; with decay 0.5 at distance 2 it is multiplied by e^-1,
    // about 0.74. The work is done in double and narrowed once at the end.
    const double base = kStrengthScale * strength;
    return static_cast<float>(decay > 0.0f ? base * std::exp(-static_cast<double>(decay) * distance) : base);
}

float generatorDraw(IParticleSystemContext& context) {
    return static_cast<float>(nextRandomState(context.randomState) / kModulus);
}

// The base must be above 0 for the logarithm. bounce keeps to this by handling full friction
// before it calls here.
float powerOf(float base, float exponent) {
    return static_cast<float>(std::exp(static_cast<double>(exponent) * std::log(static_cast<double>(base))));
}

#ifdef __SSE2__

// One particle a vector, lanes Pz Vx Vy Vz: the add is the three coordinates' own, and the position's
// lane goes back as it was.
void addToVelocities(GNPSParticle* first, GNPSParticle* last, const core::vector3df& change) {
    constexpr size_t kFrom = offsetof(GNPSParticle, Position) + 2 * sizeof(float);
    // The four floats are loaded as one run from Position.Z, so reordering the particle's fields
    // must stop the build.
    static_assert(offsetof(GNPSParticle, Velocity) == kFrom + sizeof(float),
                  "the velocity follows the position");
    const __m128 add = _mm_setr_ps(0.0f, change.X, change.Y, change.Z);
    for (GNPSParticle* p = first; p != last; ++p) {
        float* const at = lanes::floatsAt(*p, kFrom);
        const __m128 before = _mm_loadu_ps(at);
        // Adding 0 is not enough to preserve the first lane, since -0 + 0 is +0; the old value is
        // moved back instead.
        _mm_storeu_ps(at, _mm_move_ss(_mm_add_ps(before, add), before));
    }
}

#else

void addToVelocities(GNPSParticle* first, GNPSParticle* last, const core::vector3df& change) {
    for (GNPSParticle* p = first; p != last; ++p)
        p->Velocity += change;
}

#endif

} // namespace

// The settings are read once: a particle store cannot change them, but the compiler must assume it
// can. The pull along a fixed axis, and without falloff, is the same for every particle.
void PGravity::applyToRange(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context) {
    if (!parameters->matrix) return;
    const core::matrix4& m = *parameters->matrix;
    const core::vector3df origin = m.getTranslation();
    const float step = context.frameStep;
    const float strength = parameters->strength;
    const float decay = parameters->decay;
    const bool fades = decay > 0.0f;
    // At distance 0 the exponential is 1, so this is the full strength whether or not there is a
    // decay.
    const float pull = falloff(strength, decay, 0.0f);
    if (parameters->type == 0) {
        const core::vector3df g = normalized(axisOf(m, 2));
        if (!fades) {
            // Strength 0.01 gives a pull of 10, and a step of 0.02 then adds 0.2 to the velocity
            // along the axis.
            addToVelocities(first, last, g * (pull * step));
            return;
        }
        for (GNPSParticle* p = first; p != last; ++p)
            p->Velocity +=
                g * (falloff(strength, decay, std::fabs(g.dotProduct(p->Position - origin))) * step);
        return;
    }
    for (GNPSParticle* p = first; p != last; ++p) {
        core::vector3df g = origin - p->Position;
        const float distance = g.getLength();
        // A particle exactly at the origin keeps a zero vector: no division by zero, and no pull.
        if (distance > 0.0f) g /= distance;
        p->Velocity += g * ((fades ? falloff(strength, decay, distance) : pull) * step);
    }
}

// Wind shifts the position directly and leaves the velocity alone, so a particle gains no lasting
// speed from it.
void PWind::applyToRange(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context) {
    if (!parameters->matrix) return;
    const core::matrix4& m = *parameters->matrix;
    const core::vector3df origin = m.getTranslation();
    const float step = context.frameStep;
    for (GNPSParticle* p = first; p != last; ++p) {
        core::vector3df w;
        float distance = 0.0f;
        bool directional = true;
        if (parameters->type == 0) {
            w = normalized(axisOf(m, 2));
            distance = std::fabs(w.dotProduct(p->Position - origin));
        } else if (parameters->type == 1) {
            w = origin - p->Position;
            distance = w.getLength();
            if (distance > 0.0f) w /= distance;
        } else {
            // For other types w stays zero, so the strength has nothing to scale and only
            // turbulence moves the particle.
            directional = false;
        }
        const float f = directional ? falloff(parameters->strength, parameters->decay, distance)
                                    : static_cast<float>(kStrengthScale * parameters->strength);
        w *= f;
        if (parameters->turbulence > 0.0f) {
            // Three statements fix the order of the draws. They come from the C library's shared
            // generator and not from the context's state, so other callers of rand affect the
            // result.
            const float r1 = static_cast<float>(std::rand());
            const float r2 = static_cast<float>(std::rand());
            const float r3 = static_cast<float>(std::rand());
            w += core::vector3df(r1, r2, r3) *
                 (kRandScale * parameters->frequency * step * parameters->turbulence);
        }
        p->Position += w * step;
    }
}

void PVortex::applyToRange(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context) {
    if (!parameters->matrix) return;
    const core::matrix4& m = *parameters->matrix;
    const core::vector3df a = normalized(axisOf(m, 2));
    const core::vector3df origin = m.getTranslation();
    const float step = context.frameStep;
    const bool clockwise = parameters->clockwise != 0;
    for (GNPSParticle* p = first; p != last; ++p) {
        const core::vector3df d = origin - p->Position;
        // Builds a frame around the axis: e1 runs along the orbit and e2 straight in towards the
        // axis. With a = (0, 0, 1) and d = (2, 0, 0), clockwise gives e1 = (0, 1, 0) and e2 = (1,
        // 0, 0); otherwise e1 is reversed and e2 is the same.
        const core::vector3df e1 = normalized(clockwise ? a.crossProduct(d) : d.crossProduct(a));
        const core::vector3df e2 = normalized(clockwise ? e1.crossProduct(a) : a.crossProduct(e1));
        // As e2 points inwards, this is the distance from the axis, compared below with the two
        // ranges.
        const float r = d.dotProduct(e2);
        const core::vector3df drop = a * (parameters->axialDrop * (1.0f - parameters->adDamping) * step);
        if (finite(drop)) p->Velocity += drop;
        // Scales the orbital speed the particle already has: 4 along e1 with orbitalSpeed 0.5 and
        // step 0.1 gains 0.2, and none gains none. The drop above has already changed the velocity
        // read here, so the order of these changes matters.
        if (r <= parameters->osRange)
            p->Velocity += e1 * (p->Velocity.dotProduct(e1) * parameters->orbitalSpeed * step);
        if (r <= parameters->omRange) {
            const float omega = parameters->omAngularVelocity;
            core::vector3df change;
            if (parameters->orbitalMotionType == 0) {
                const float tangential = std::fabs(p->Velocity.dotProduct(e1));
                change = e2 * ((omega * omega * omega / tangential - p->Velocity.dotProduct(e2)) * step);
            } else {
                const core::vector3df around = p->Velocity - a * p->Velocity.dotProduct(a);
                // The inward acceleration that holds a circular path, speed squared over radius:
                // speed 4 at distance 2 with step 0.1 adds 0.8 towards the axis.
                change = e2 * (around.getLengthSQ() / r * step);
            }
            // A particle without tangential speed or on the axis gets no orbital change.
            if (finite(change)) p->Velocity += change;
        }
    }
}

PDeflector::PDeflector(const Parameters* parameters) : SForceLaw(parameters) {
    // Starting from the current matrix means a plane that has not moved passes on no velocity in
    // its first step.
    if (parameters->matrix) previousMatrix = *parameters->matrix;
}

// The rectangle a deflector bounces particles off, read from its matrix once a step.
struct PDeflector::SPlane {
    core::vector3df origin;
    core::vector3df x;
    core::vector3df y;
    core::vector3df n; // unit normal
};

// Only the crossing test runs for every particle; the bounce, out of line, for the few that cross, so
// that the walk keeps its settings in registers.
void PDeflector::applyToRange(GNPSParticle* first, GNPSParticle* last, IParticleSystemContext& context) {
    if (!parameters->matrix) return;
    const core::matrix4& m = *parameters->matrix;
    // The x and y axes keep the matrix's scale, which bounce allows for; only the normal is made
    // unit length.
    const SPlane plane{m.getTranslation(), axisOf(m, 0), axisOf(m, 1), normalized(axisOf(m, 2))};
    const core::vector3df n = plane.n;
    const core::vector3df origin = plane.origin;
    const float step = context.frameStep;
    // The vector walk answers the first particle it did not handle, and this loop finishes from
    // there.
    for (GNPSParticle* p = bounceByFours(first, last, plane, context); p != last; ++p) {
        // The path the particle would cover in this step. With the plane 3 ahead and 4 travelled
        // towards it, t is 0.75 and it bounces; with 2 travelled, t is 1.5 and it does not.
        const core::vector3df s = p->Velocity * p->SpeedScale * step;
        const float along = n.dotProduct(s);
        // Motion parallel to the plane cannot cross it and would make the division by along
        // meaningless.
        if (along == 0.0f) continue;
        float t = 0.0f;
        if (crossesWithinStep(n.dotProduct(origin - p->Position), along, t)) bounce(*p, plane, t, context);
    }
}

#ifdef __SSE2__

// The crossing test of applyToRange lane by lane; the crossing particles bounce in their order.
GNPSParticle* PDeflector::bounceByFours(GNPSParticle* first, GNPSParticle* last, const SPlane& plane,
                                        IParticleSystemContext& context) {
    using namespace lanes;
    // Rounds down to whole groups: with 4 lanes, 11 particles give 8 here and leave 3 to the
    // caller's loop.
    GNPSParticle* const end = first + (last - first) / kLanes * kLanes;
    const __m128 step = broadcast(context.frameStep);
    const __m128 n[kAxes] = {broadcast(plane.n.X), broadcast(plane.n.Y), broadcast(plane.n.Z)};
    const __m128 origin[kAxes] = {broadcast(plane.origin.X), broadcast(plane.origin.Y),
                                  broadcast(plane.origin.Z)};
    const __m128 zero = _mm_setzero_ps();
    for (GNPSParticle* p = first; p != end; p += kLanes) {
        const SBlock positionBlock = loadBlock(p, EPB_POSITION_VELOCITY_X);
        const SBlock velocityBlock = loadBlock(p, EPB_VELOCITY_YZ_SPEED_SCALE_COLOR);
        const __m128 velocity[kAxes] = {positionBlock.field[3], velocityBlock.field[0],
                                        velocityBlock.field[1]};
        // Dot products added from x on, the first term standing alone: 0 + -0 would lose a sign.
        __m128 along = zero, ahead = zero;
        for (int axis = 0; axis < kAxes; ++axis) {
            const __m128 s = _mm_mul_ps(_mm_mul_ps(velocity[axis], velocityBlock.field[2]), step);
            const __m128 towards = _mm_mul_ps(n[axis], s);
            const __m128 away = _mm_mul_ps(n[axis], _mm_sub_ps(origin[axis], positionBlock.field[axis]));
            along = axis == 0 ? towards : _mm_add_ps(along, towards);
            ahead = axis == 0 ? away : _mm_add_ps(ahead, away);
        }
        // As crossesWithinStep: the division only where the signs and sizes leave it open.
        const __m128 sameSigns = _mm_or_ps(_mm_and_ps(_mm_cmpgt_ps(ahead, zero), _mm_cmpgt_ps(along, zero)),
                                           _mm_and_ps(_mm_cmplt_ps(ahead, zero), _mm_cmplt_ps(along, zero)));
        // Lanes with the plane more than twice the path away are dropped early. The wide margin
        // leaves the cases near t = 1 to the exact division.
        const __m128 open = _mm_andnot_ps(
            _mm_cmpgt_ps(absolute(ahead), _mm_mul_ps(broadcast(2.0f), absolute(along))), sameSigns);
        if (laneBits(open) == 0) continue;
        const __m128 t = _mm_div_ps(ahead, along);
        // Lanes where along is 0 may hold infinity or NaN here; the open mask removes them in the
        // loop below.
        const __m128 within = _mm_and_ps(_mm_cmpgt_ps(t, zero), _mm_cmple_ps(t, broadcast(1.0f)));
        // Clearing the lowest set bit each time visits lanes in ascending order, so 1010 gives
        // lane 1, then 3. The order matters because bounce may draw from the shared random state.
        // Each bounce writes only its own particle, so the values loaded for the other lanes stay
        // valid.
        for (int bits = laneBits(_mm_and_ps(open, within)); bits != 0; bits &= bits - 1) {
            const int i = __builtin_ctz(static_cast<unsigned>(bits));
            bounce(p[i], plane, lane(t, i), context);
        }
    }
    return end;
}

#else

GNPSParticle* PDeflector::bounceByFours(GNPSParticle* first, GNPSParticle*, const SPlane&,
                                        IParticleSystemContext&) {
    // Nothing is handled here, so the scalar loop in applyToRange takes the whole range.
    return first;
}

#endif

void PDeflector::bounce(GNPSParticle& p, const SPlane& plane, float t, IParticleSystemContext& context) {
    const core::vector3df& origin = plane.origin;
    const core::vector3df& x = plane.x;
    const core::vector3df& y = plane.y;
    const core::vector3df& n = plane.n;
    const float step = context.frameStep;
    const float friction = std::max(0.0f, std::min(1.0f, parameters->friction));
    const float k = p.SpeedScale;
    const core::vector3df u = p.Velocity * k;
    const core::vector3df s = u * step;
    const core::vector3df crossing = p.Position + s * t;
    const core::vector3df r = crossing - origin;
    // Both sides carry the length of the axis, so it cancels and the size counts in world units:
    // with y of length 2, length 6 and a hit 2.5 along y, 5 is compared with 6 and lies inside. A
    // miss returns before any random draw.
    if (std::fabs(r.dotProduct(y)) > y.getLength() * parameters->length * 0.5f ||
        std::fabs(r.dotProduct(x)) > x.getLength() * parameters->width * 0.5f)
        return;
    float b = parameters->bounce;
    // A number is drawn only when it can matter. Bounce 0.8 with variation 0.5 ranges from 0.6 to
    // 1.
    if (parameters->bounce * parameters->variation != 0.0f)
        b = parameters->bounce + parameters->bounce * parameters->variation * (generatorDraw(context) - 0.5f);
    const float vn = n.dotProduct(u);
    const core::vector3df ut = u - n * vn;
    // Share of the sliding velocity that survives the contact; 1 is frictionless.
    float phi = 1.0f;
    if (friction >= 1.0f) {
        phi = 0.0f;
    } else if (friction > 0.0f) {
        const float c = -b * vn;
        const float rest = (1.0f - t) * step;
        const float keep = 1.0f - friction;
        const float tangential = ut.getLength();
        // A hard impact applies the friction in full at once, however much of the step remains.
        if (kHardImpact * tangential <= c) {
            phi = keep;
        } else if (kSoftImpact * tangential <= c) {
            // Between the limits kappa runs from 1 to 2 and blends the two rules, so phi has no
            // jump at either end. At 1.5 it is half keep and half keep to the power of rest. This
            // branch implies a tangential speed above 0, so the division is defined.
            const float kappa = c / (kSoftImpact * tangential);
            phi = keep * (kappa - 1.0f) + (2.0f - kappa) * powerOf(keep, rest);
        } else {
            // A light contact acts as gradual friction over the time left in the step: keep 0.25
            // with rest 0.5 gives 0.5.
            phi = powerOf(keep, rest);
        }
    }
    // Reverses the normal part: vn = -4 with b = 0.5 leaves the particle at 2 along the normal.
    core::vector3df out = ut * phi - n * (b * vn);
    if (parameters->chaos > 0.0f) {
        float angles[3];
        // Each angle lies within 90 degrees either way times chaos, in radians, so chaos 0.5
        // allows 45. The turns below go about Z, X and Y in that order, each working on the result
        // of the one before.
        for (float& angle : angles)
            angle = (generatorDraw(context) * kHalfTurnDegrees - kQuarterTurnDegrees) * parameters->chaos *
                    core::PI / kHalfTurnDegrees;
        const float x1 = out.X * std::cos(angles[0]) - out.Y * std::sin(angles[0]);
        const float y1 = out.X * std::sin(angles[0]) + out.Y * std::cos(angles[0]);
        const float y2 = y1 * std::cos(angles[1]) - out.Z * std::sin(angles[1]);
        const float z2 = y1 * std::sin(angles[1]) + out.Z * std::cos(angles[1]);
        const float x3 = x1 * std::cos(angles[2]) - z2 * std::sin(angles[2]);
        const float z3 = x1 * std::sin(angles[2]) + z2 * std::cos(angles[2]);
        out.set(x3, y2, z3);
        const float outward = n.dotProduct(out);
        // The turns may point the particle back into the plane; mirroring fixes that, taking a
        // normal speed of -3 to 3.
        if (outward < 0.0f) out -= n * (2.0f * outward);
    }
    if (parameters->inheritVelocity > 0.0f) {
        // Still the matrix of the step before, as endStep replaces it only after the particles
        // have been walked.
        const core::matrix4& prev = previousMatrix;
        const core::vector3df before =
            prev.getTranslation() + axisOf(prev, 0) * r.dotProduct(x) + axisOf(prev, 1) * r.dotProduct(y);
        out += (crossing - before) * parameters->inheritVelocity;
    }
    p.Position = crossing + n * kSurfaceLift;
    // The speed scale is divided out again, because the velocity was multiplied by it on entry and
    // will be at the next crossing test.
    p.Velocity = k != 0.0f ? out / k : out;
}

// Must follow the last range of the step; run earlier, it would make the previous and current
// planes equal and the inherited velocity zero.
void PDeflector::endStep() {
    if (parameters->matrix) previousMatrix = *parameters->matrix;
}

// The list owns its forces: whatever is added must come from new and be added only once, or it
// would be deleted twice.
PForceList::~PForceList() {
    for (PForce* force : forces)
        delete force;
}

void* PForceList::findParameter(int id) {
    // Hands out the vector itself. Changes made through this address do not set unsorted, as
    // addForce does.
    return id == EPSP_FORCES ? &forces : nullptr;
}

int32_t PForceList::addForce(PForce* force) {
    forces.push_back(force);
    unsorted = 1;
    // The index holds only until the next sort, which may move the force.
    return static_cast<int32_t>(forces.size()) - 1;
}

void PForceList::sortForces() {
    // std::sort is not stable, so forces that compare equal may end up in any order among
    // themselves.
    if (unsorted && forces.size() >= 2) std::sort(forces.begin(), forces.end(), SortPriorityForce());
    unsorted = 0;
}

void PForceList::updateParticles(GNPSParticle* first, GNPSParticle* last) {
    // Here every force covers the whole range before the next one starts, in sorted order.
    sortForces();
    for (PForce* force : forces)
        force->apply(first, last, *this);
}

bool PForceList::forcesActByRange() {
    // Sorting happens here because applyForcesToRange does not sort. An empty list answers true.
    sortForces();
    return std::all_of(forces.begin(), forces.end(),
                       [](const PForce* force) { return force->actsByRange(); });
}

void PForceList::applyForcesToRange(GNPSParticle* first, GNPSParticle* last) {
    // Takes one range through all forces, so a later force sees what the earlier ones did to these
    // particles.
    for (PForce* force : forces)
        force->applyToRange(first, last, *this);
}

void PForceList::endForcesStep() {
    for (PForce* force : forces)
        force->endStep();
}

} // namespace ps
} // namespace collada
} // namespace lumora
