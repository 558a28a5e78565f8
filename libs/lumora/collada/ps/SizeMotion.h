#pragma once

#include "lumora/collada/ps/ParticleSystemContext.h"

#include <cstdint>
#include <cstring>

namespace lumora {
namespace collada {
namespace ps {

// Age / Life, 0 for a particle without life.
inline float lifeFraction(const GNPSParticle& p) {
    return p.Life != 0.0f ? p.Age / p.Life : 0.0f;
}

inline core::vector3df perAxis(const core::vector3df& a, const core::vector3df& b) {
    return core::vector3df(a.X * b.X, a.Y * b.Y, a.Z * b.Z);
}

// Whether a coordinate is -0: its bits are the sign bit alone. Compared as bits, without branches.
inline bool hasNegativeZero(const core::vector3df& v) {
    constexpr uint32_t kNegativeZeroBits = 0x80000000u;
    uint32_t x = 0, y = 0, z = 0;
    std::memcpy(&x, &v.X, sizeof(x));
    std::memcpy(&y, &v.Y, sizeof(y));
    std::memcpy(&z, &v.Z, sizeof(z));
    return (x == kNegativeZeroBits) | (y == kNegativeZeroBits) | (z == kNegativeZeroBits);
}

// Sizes at birth, then over life or by camera distance.
class PSize : public virtual IParticleSystemContext {
public:
    void* findParameter(int id);
    void reset() {}
    void initParticles(GNPSParticle* first, GNPSParticle* last);

    // The settings of one update, read once for all its particles.
    struct SUpdate {
        bool overLife = false;
        bool byDistance = false;
        core::vector3df distanceScale{1.0f, 1.0f, 1.0f};
        bool changesSizes() const { return overLife || byDistance; }
    };
    SUpdate beginUpdate() const;
    void updateParticle(GNPSParticle& p, const SUpdate& update) const {
        const core::vector3df& baseSize = particles.detailsOf(&p)->BaseSize;
        if (update.overLife) {
            core::vector3df v(1.0f, 1.0f, 1.0f);
            if (sample(sizeScaleCurve, lifeFraction(p), 0, &v, sizeof(v))) p.Size = perAxis(v, baseSize);
        }
        if (update.byDistance) p.Size = perAxis(update.distanceScale, baseSize);
    }

    core::vector3df size{1.0f, 1.0f, 1.0f};
    core::vector3df sizeVariation;
    int32_t uniformVariation = 0;
    core::vector3df sizeScale{1.0f, 1.0f, 1.0f};
    const SAnimation* sizeScaleCurve = nullptr;
    int32_t sizeScaleCurveEnabled = 1;
    const SAnimation* sizeLodCurve = nullptr;
};

// Directions and velocities at birth, movement with the speed scale, and a random motion whose
// direction changes every change time.
class PMotion : public virtual IParticleSystemContext {
public:
    void* findParameter(int id);
    void reset() {}
    void initParticles(GNPSParticle* first, GNPSParticle* last);

    // The settings of one update, read once for all its particles: which values follow a curve.
    struct SUpdate {
        float step = 0.0f;
        float changeTime = 0.0f;
        float randomScale = 1.0f;
        float speedScale = 0.0f;
        bool finiteRandomPush = true; // randomScale step is finite
        bool speedScaleOverLife = false;
        bool changeTimeOverLife = false;
        bool randomScaleOverLife = false;
    };
    SUpdate beginUpdate() const;
    float speedScaleOf(const GNPSParticle& p, const SUpdate& update) const {
        return update.speedScaleOverLife
                   ? overLife(speedScaleCurve, speedScaleCurveEnabled, update.speedScale, p)
                   : update.speedScale;
    }
    // Draws three numbers when the particle's random direction changes.
    void moveParticle(GNPSParticle& p, const SUpdate& update) {
        const float step = update.step;
        p.Position += p.Velocity * (step * p.SpeedScale);
        const float period = update.changeTimeOverLife
                                 ? overLife(changeTimeCurve, changeTimeCurveEnabled, changeTime, p)
                                 : update.changeTime;
        if (period != 0.0f && truncateToInt(p.Age / period) != truncateToInt((p.Age - step) / period))
            changeRandomDirection(p);
        const float k = update.randomScaleOverLife
                            ? overLife(randomScaleCurve, randomScaleCurveEnabled, randomScale, p)
                            : update.randomScale;
        // An idle motion with finite factors adds signed zeros, which change only a coordinate of -0.
        const bool finitePush =
            update.randomScaleOverLife ? std::isfinite(k * step) : update.finiteRandomPush;
        if (p.RandomMotionIdle && finitePush && !hasNegativeZero(p.Position)) return;
        const SParticleRandomMotion& motion = *particles.randomMotionOf(&p);
        p.Position += motion.MotionRandomDirection * (k * motion.MotionRandomSpeed * step);
    }
    // Gives the particle its random motion, keeping its idle mark.
    static void setRandomMotion(GNPSParticle& p, SParticleRandomMotion& motion,
                                const core::vector3df& direction, float speed);

    core::vector3df direction;
    core::vector3df directionVariation;
    float speed = 0.0f;
    float speedVariation = 0.0f;
    float speedScale = 0.0f;
    const SAnimation* speedScaleCurve = nullptr;
    int32_t speedScaleCurveEnabled = 1;
    float randomSpeed = 0.0f;
    float randomSpeedVariation = 0.0f;
    float changeTime = 0.0f;
    const SAnimation* changeTimeCurve = nullptr;
    int32_t changeTimeCurveEnabled = 1;
    float randomness = 0.0f;
    const SAnimation* randomnessCurve = nullptr;
    int32_t randomnessCurveEnabled = 1;
    float randomScale = 1.0f;
    const SAnimation* randomScaleCurve = nullptr;
    int32_t randomScaleCurveEnabled = 1;

private:
    // The curve over the particle's life when enabled and set, else the constant.
    float overLife(const SAnimation* curve, int32_t enabled, float constant, const GNPSParticle& p) const;
    void changeRandomDirection(GNPSParticle& p);
};

// The random vector (u1 - 0.5, u2 - 0.5, u3 - 0.5) of three draws.
core::vector3df centredDraws(IParticleSystemContext& context);

// mean + variation (2u - 1) per component, three draws.
core::vector3df varied(IParticleSystemContext& context, const core::vector3df& mean,
                       const core::vector3df& variation);

} // namespace ps
} // namespace collada
} // namespace lumora
