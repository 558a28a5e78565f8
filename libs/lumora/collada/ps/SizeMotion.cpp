/*
 * Sets the size and velocity of particles at birth and gathers the settings that their updates
 * read. Both classes draw from the context's shared random source, so the number and order of
 * draws decide which values later particles get. Size keeps an unscaled base beside the current
 * size, while motion keeps a direction, a velocity and a separate random push. The push is written
 * through a single function that also keeps its idle flag in step.
 */
#include "lumora/collada/ps/SizeMotion.h"

#include "lumora/collada/ps/ParticleParameters.h"

#include <cmath>

namespace lumora {
namespace collada {
namespace ps {
namespace {

constexpr float kSizeMotionCentre = 0.5f;

// Takes a draw even when the variation is zero; callers that want to save the draw test the
// variation first.
float jitter(IParticleSystemContext& context, float variation) {
    return variation * (2.0f * context.random() - 1.0f);
}

} // namespace

core::vector3df centredDraws(IParticleSystemContext& context) {
    // Named locals fix the order of the draws, as C++ leaves the evaluation order of function
    // arguments open. varied does the same.
    const float u1 = context.random();
    const float u2 = context.random();
    const float u3 = context.random();
    return core::vector3df(u1 - kSizeMotionCentre, u2 - kSizeMotionCentre, u3 - kSizeMotionCentre);
}

core::vector3df varied(IParticleSystemContext& context, const core::vector3df& mean,
                       const core::vector3df& variation) {
    const float x = mean.X + jitter(context, variation.X);
    const float y = mean.Y + jitter(context, variation.Y);
    const float z = mean.Z + jitter(context, variation.Z);
    return core::vector3df(x, y, z);
}

void* PSize::findParameter(int id) {
    switch (id) {
    case EPSP_SIZE:
        return &size;
    case EPSP_SIZE_UNIFORM:
        return &uniformVariation;
    case EPSP_SIZE_VARIATION:
        return &sizeVariation;
    case EPSP_SIZE_SCALE:
        return &sizeScale;
    case EPSP_SIZE_SCALE_CURVE:
        return &sizeScaleCurve;
    case EPSP_SIZE_SCALE_CURVE_ENABLED:
        return &sizeScaleCurveEnabled;
    case EPSP_SIZE_LOD:
        return &sizeLodCurve;
    default:
        return nullptr;
    }
}

void PSize::initParticles(GNPSParticle* first, GNPSParticle* last) {
    SParticleDetails* d = particles.detailsOf(first);
    for (GNPSParticle* p = first; p != last; ++p, ++d) {
        if (uniformVariation) {
            // One draw serves the three axes and adds the same amount to each: size (2, 4, 2) with
            // X variation 1 and a draw of 0.75 becomes (2.5, 4.5, 2.5). The Y and Z variations are
            // not used.
            const float j = jitter(*this, sizeVariation.X);
            d->BaseSize = size + core::vector3df(j, j, j);
        } else {
            d->BaseSize = varied(*this, size, sizeVariation);
        }
        // The base size takes the node scale but not sizeScale, so the ratio of size to base size
        // used by PRotation::pivotOf reflects sizeScale and not the node.
        if (scaleSizes) d->BaseSize = perAxis(d->BaseSize, nodeScale);
        p->Size = perAxis(d->BaseSize, sizeScale);
    }
}

PSize::SUpdate PSize::beginUpdate() const {
    SUpdate update;
    update.overLife = sizeScaleCurveEnabled > 0 && sizeScaleCurve;
    // The distance curve depends on lodFactor and not on a particle, so one sample serves the
    // whole update.
    update.byDistance =
        sample(sizeLodCurve, lodFactor, 0, &update.distanceScale, sizeof(update.distanceScale));
    return update;
}

void* PMotion::findParameter(int id) {
    switch (id) {
    case EPSP_DIRECTION:
        return &direction;
    case EPSP_DIRECTION_VARIATION:
        return &directionVariation;
    case EPSP_SPEED:
        return &speed;
    case EPSP_SPEED_VARIATION:
        return &speedVariation;
    case EPSP_SPEED_SCALE:
        return &speedScale;
    case EPSP_SPEED_SCALE_CURVE:
        return &speedScaleCurve;
    case EPSP_SPEED_SCALE_CURVE_ENABLED:
        return &speedScaleCurveEnabled;
    case EPSP_MOTION_RANDOM_SPEED:
        return &randomSpeed;
    case EPSP_MOTION_RANDOM_SPEED_VARIATION:
        return &randomSpeedVariation;
    case EPSP_MOTION_RANDOM_SCALE:
        return &randomScale;
    case EPSP_MOTION_RANDOM_SCALE_CURVE:
        return &randomScaleCurve;
    case EPSP_MOTION_RANDOM_SCALE_CURVE_ENABLED:
        return &randomScaleCurveEnabled;
    case EPSP_MOTION_RANDOM_CHANGE_TIME:
        return &changeTime;
    case EPSP_MOTION_RANDOM_CHANGE_TIME_CURVE:
        return &changeTimeCurve;
    case EPSP_MOTION_RANDOM_CHANGE_TIME_CURVE_ENABLED:
        return &changeTimeCurveEnabled;
    case EPSP_MOTION_RANDOM_RANDOMNESS:
        return &randomness;
    case EPSP_MOTION_RANDOM_RANDOMNESS_CURVE:
        return &randomnessCurve;
    case EPSP_MOTION_RANDOM_RANDOMNESS_CURVE_ENABLED:
        return &randomnessCurveEnabled;
    default:
        return nullptr;
    }
}

float PMotion::overLife(const SAnimation* curve, int32_t enabled, float constant,
                        const GNPSParticle& p) const {
    if (enabled <= 0 || !curve) return constant;
    const float fraction = lifeFraction(p);
    // Starting from the constant means it is also the result when sample writes nothing.
    float value = constant;
    sample(curve, fraction, lifeKeyHint(fraction), &value, sizeof(value));
    return value;
}

void PMotion::initParticles(GNPSParticle* first, GNPSParticle* last) {
    const float step = frameStep;
    // Drawn once per call, so the particles of a batch share one random speed.
    const float batchJitter = jitter(*this, randomSpeedVariation);
    const auto count = last - first;
    // Spreads a batch over the frame instead of releasing it in one clump. With a step of 0.1 and
    // 4 particles, back runs -0.075, -0.05, -0.025, 0: the first is set farthest back along its
    // velocity and the last stays put. The count test avoids dividing by zero.
    const float each = count > 0 ? step / static_cast<float>(count) : 0.0f;
    float back = each - step;
    const core::matrix4 identity;
    const core::matrix4& m = worldMatrix && !localSpace ? *worldMatrix : identity;
    // With neither a direction nor a variation there is nothing to normalize, so the direction is
    // drawn at random instead.
    const bool randomDirection = direction == core::vector3df() && directionVariation == core::vector3df();
    SParticleDetails* details = particles.detailsOf(first);
    for (GNPSParticle* p = first; p != last; ++p, ++details) {
        const float s = speedVariation != 0.0f ? jitter(*this, speedVariation) : 0.0f;
        core::vector3df d;
        if (randomDirection) {
            d = centredDraws(*this);
        } else {
            d = varied(*this, direction, directionVariation);
            m.rotateVect(d);
        }
        // Normalizing before the speed is applied lets the direction variation turn the particle
        // without changing how fast it goes.
        d.normalize();
        details->Direction = d;
        p->Velocity = d * (speed + s);
        // Scaling per axis can bend the velocity as well as lengthen it; the stored Direction
        // stays unscaled.
        if (scaleVelocities)
            p->Velocity = core::vector3df(p->Velocity.X * nodeScale.X, p->Velocity.Y * nodeScale.Y,
                                          p->Velocity.Z * nodeScale.Z);
        const float motionSpeed = randomSpeed + batchJitter;
        setRandomMotion(*p, *particles.randomMotionOf(p), centredDraws(*this), motionSpeed);
        p->Position += p->Velocity * back;
        back += each;
    }
}

PMotion::SUpdate PMotion::beginUpdate() const {
    SUpdate update;
    update.step = frameStep;
    update.changeTime = changeTime;
    update.randomScale = randomScale;
    update.speedScale = speedScale;
    // Zero times infinity or NaN is NaN, so a particle with zero random speed surely has a zero
    // push only when this product is finite.
    update.finiteRandomPush = std::isfinite(randomScale * frameStep);
    update.speedScaleOverLife = speedScaleCurveEnabled > 0 && speedScaleCurve;
    update.changeTimeOverLife = changeTimeCurveEnabled > 0 && changeTimeCurve;
    update.randomScaleOverLife = randomScaleCurveEnabled > 0 && randomScaleCurve;
    return update;
}

void PMotion::changeRandomDirection(GNPSParticle& p) {
    const float r = overLife(randomnessCurve, randomnessCurveEnabled, randomness, p);
    SParticleRandomMotion& motion = *particles.randomMotionOf(&p);
    // Randomness sets how far the old direction is bent: from (1, 0, 0) with r = 2 and centred
    // draws (0, 0.25, 0), the sum (1, 0.5, 0) normalizes to about (0.894, 0.447, 0). With r = 0
    // the direction holds, yet three draws are still taken.
    core::vector3df changed = motion.MotionRandomDirection + centredDraws(*this) * r;
    setRandomMotion(p, motion, changed.normalize(), motion.MotionRandomSpeed);
}

// Direction and speed must be changed through here, or RandomMotionIdle would no longer match
// them.
void PMotion::setRandomMotion(GNPSParticle& p, SParticleRandomMotion& motion,
                              const core::vector3df& direction, float speed) {
    motion.MotionRandomDirection = direction;
    motion.MotionRandomSpeed = speed;
    const bool finiteDirection =
        std::isfinite(direction.X) && std::isfinite(direction.Y) && std::isfinite(direction.Z);
    // A non-finite direction times zero speed gives NaN rather than no motion, so such a particle
    // does not count as idle.
    p.RandomMotionIdle = speed == 0.0f && finiteDirection;
}

} // namespace ps
} // namespace collada
} // namespace lumora
