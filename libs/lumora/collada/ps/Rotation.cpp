/*
 * Gives particles a spin, an angle and a rotation axis at birth, then turns them in each update,
 * either by their spin or to follow their velocity on screen. Birth stores a base spin and an
 * offset from the screen direction, and updates work from these stored values. Birth and update
 * both refresh the pivot that pivotOf scales at drawing time.
 */
#include "lumora/collada/ps/Rotation.h"

#include "lumora/collada/ps/ParticleParameters.h"
#include "lumora/collada/ps/SizeMotion.h"

#include <cmath>

namespace lumora {
namespace collada {
namespace ps {
namespace {

constexpr float kTwoPi = 6.2831855f;

// fmod keeps the sign of its argument, so results lie between minus and plus one full turn: 7
// becomes about 0.717 and -7 about -0.717.
float wrap(float angle) {
    return std::fmod(angle, kTwoPi);
}

} // namespace

bool getScreenAngle(const core::matrix4& m, const core::vector3df& v, float& angle) {
    const float x = v.X * m[0] + v.Y * m[4] + v.Z * m[8];
    const float y = v.X * m[1] + v.Y * m[5] + v.Z * m[9];
    const float length = std::sqrt(x * x + y * y);
    if (length == 0.0f) return false;
    // Rounding can push the quotient just past 1 or -1, where acos gives NaN, hence the clamp. The
    // sign of x then picks the side: a velocity to the left gives -pi/2, and straight down gives
    // -pi.
    const float a = std::acos(std::fmax(-1.0f, std::fmin(1.0f, y / length)));
    angle = x > 0.0f ? a : -a;
    return true;
}

void* PRotation::findParameter(int id) {
    switch (id) {
    case EPSP_SPIN:
        return &spin;
    case EPSP_SPIN_VARIATION:
        return &spinVariation;
    case EPSP_SPIN_SCALE:
        return &spinScale;
    case EPSP_SPIN_SCALE_CURVE:
        return &spinScaleCurve;
    case EPSP_SPIN_SCALE_CURVE_ENABLED:
        return &spinScaleCurveEnabled;
    case EPSP_ANGLE:
        return &angle;
    case EPSP_ANGLE_VARIATION:
        return &angleVariation;
    case EPSP_ROTATION_AXIS:
        return &rotationAxis;
    case EPSP_ROTATION_AXIS_VARIATION:
        return &rotationAxisVariation;
    case EPSP_ROTATION_AXIS_IN_NODE_SPACE:
        return &axisInNodeSpace;
    case EPSP_ANGLE_MODE:
        return &angleMode;
    case EPSP_ALIGN_TO_VELOCITY:
        return &alignToVelocityParameter;
    case EPSP_PIVOT:
        return &pivot;
    default:
        return nullptr;
    }
}

core::vector3df PRotation::pivotBase() const {
    if (!scaleSizes) return pivot;
    return core::vector3df(pivot.X * nodeScale.X, pivot.Y * nodeScale.Y, pivot.Z * nodeScale.Z);
}

void PRotation::initParticles(GNPSParticle* first, GNPSParticle* last) {
    const core::matrix4& view = getView();
    stepPivot_ = pivotBase();
    // The screen angle (a square root and an arc cosine) only where a birth angle follows it.
    const bool readsScreen = angleMode == 2 || alignToVelocityParameter >= 1;
    SParticleDetails* d = particles.detailsOf(first);
    for (GNPSParticle* p = first; p != last; ++p, ++d) {
        // No random number is drawn when the variation is zero, so changing a variation to or from
        // zero shifts the later draws. With variation 10, a draw of 0.75 adds 5.
        const float spinJitter = spinVariation != 0.0f ? spinVariation * (2.0f * random() - 1.0f) : 0.0f;
        p->BaseSpin = spin + spinJitter;
        p->Spin = p->BaseSpin * spinScale;
        const float angleJitter = angleVariation != 0.0f ? angleVariation * (2.0f * random() - 1.0f) : 0.0f;
        const float birthAngle = radians(angle + angleJitter);
        float screen = 0.0f;
        const bool onScreen = readsScreen && getScreenAngle(view, p->Velocity, screen);
        // With mode 1, a 90 degree birth angle and a screen direction of 45 degrees, alignment
        // stores an offset of 45; when the direction later reaches 60, the particle stands at 105.
        // Other modes than 0, 1 and 2 leave the angle as it was.
        switch (angleMode) {
        case 0:
            p->Angle = wrap(random() * 2.0f * kRotationPi);
            break;
        case 1:
            p->Angle = wrap(birthAngle);
            break;
        case 2:
            p->Angle = wrap(screen + birthAngle);
            d->AngleOffset = wrap(birthAngle);
            break;
        default:
            break;
        }
        // The offset keeps the birth angle relative to the screen direction; a particle without
        // screen velocity keeps its angle.
        if (alignToVelocityParameter >= 1) d->AngleOffset = onScreen ? p->Angle - screen : p->Angle;
        core::vector3df axis = varied(*this, rotationAxis, rotationAxisVariation);
        axis.normalize();
        if (axisInNodeSpace > 0 && worldMatrix) worldMatrix->rotateVect(axis);
        d->RotationAxis = axis;
    }
}

PRotation::SUpdate PRotation::beginUpdate() {
    stepPivot_ = pivotBase();
    SUpdate update;
    // Only a pointer is kept, so the view matrix must outlive the update.
    update.view = &getView();
    update.step = frameStep;
    update.spinScale = spinScale;
    update.alignToVelocity = alignToVelocityParameter >= 1;
    // The pointer is tested together with the flag, so updateParticle can sample the curve without
    // testing it again.
    update.spinOverLife = spinScaleCurveEnabled >= 1 && spinScaleCurve;
    return update;
}

void PRotation::alignToScreenVelocity(GNPSParticle& p, const core::matrix4& view) const {
    float screen = 0.0f;
    if (getScreenAngle(view, p.Velocity, screen))
        p.Angle = wrap(screen + particles.detailsOf(&p)->AngleOffset);
}

void PRotation::updateParticles(GNPSParticle* first, GNPSParticle* last) {
    const SUpdate update = beginUpdate();
    for (GNPSParticle* p = first; p != last; ++p)
        updateParticle(*p, update);
}

} // namespace ps
} // namespace collada
} // namespace lumora
