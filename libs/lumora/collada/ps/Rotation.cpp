#include "lumora/collada/ps/Rotation.h"

#include "lumora/collada/ps/ParticleParameters.h"
#include "lumora/collada/ps/SizeMotion.h"

#include <cmath>

namespace lumora {
namespace collada {
namespace ps {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDegreesPerHalfTurn = 180.0f;

float wrap(float angle) {
    return std::fmod(angle, kTwoPi);
}

float radians(float degrees) {
    return degrees / kDegreesPerHalfTurn * kPi;
}

} // namespace

bool getScreenAngle(const core::matrix4& m, const core::vector3df& v, float& angle) {
    const float x = v.X * m[0] + v.Y * m[4] + v.Z * m[8];
    const float y = v.X * m[1] + v.Y * m[5] + v.Z * m[9];
    const float length = std::sqrt(x * x + y * y);
    if (length == 0.0f) return false;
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

void PRotation::applyPivot(GNPSParticle& p) const {
    core::vector3df base = pivot;
    if (scaleSizes) base = core::vector3df(base.X * nodeScale.X, base.Y * nodeScale.Y, base.Z * nodeScale.Z);
    const auto ratio = [](float size, float baseSize) { return baseSize != 0.0f ? size / baseSize : 0.0f; };
    p.Pivot = core::vector3df(base.X * ratio(p.Size.X, p.BaseSize.X), base.Y * ratio(p.Size.Y, p.BaseSize.Y),
                              base.Z * ratio(p.Size.Z, p.BaseSize.Z));
}

void PRotation::initParticles(GNPSParticle* first, GNPSParticle* last) {
    const core::matrix4& view = getView();
    for (GNPSParticle* p = first; p != last; ++p) {
        const float spinJitter = spinVariation != 0.0f ? spinVariation * (2.0f * random() - 1.0f) : 0.0f;
        p->BaseSpin = spin + spinJitter;
        p->Spin = p->BaseSpin * spinScale;
        applyPivot(*p);
        const float angleJitter = angleVariation != 0.0f ? angleVariation * (2.0f * random() - 1.0f) : 0.0f;
        const float birthAngle = radians(angle + angleJitter);
        float screen = 0.0f;
        const bool onScreen = getScreenAngle(view, p->Velocity, screen);
        switch (angleMode) {
        case 0:
            p->Angle = wrap(random() * 2.0f * kPi);
            break;
        case 1:
            p->Angle = wrap(birthAngle);
            break;
        case 2:
            p->Angle = wrap(screen + birthAngle);
            p->AngleOffset = wrap(birthAngle);
            break;
        default:
            break;
        }
        // The offset keeps the birth angle relative to the screen direction; a particle without
        // screen velocity keeps its angle.
        if (alignToVelocityParameter >= 1) p->AngleOffset = onScreen ? p->Angle - screen : p->Angle;
        core::vector3df axis = varied(*this, rotationAxis, rotationAxisVariation);
        axis.normalize();
        if (axisInNodeSpace > 0 && worldMatrix) worldMatrix->rotateVect(axis);
        p->RotationAxis = axis;
    }
}

void PRotation::updateParticles(GNPSParticle* first, GNPSParticle* last) {
    const core::matrix4& view = getView();
    const float step = frameStep;
    for (GNPSParticle* p = first; p != last; ++p) {
        applyPivot(*p);
        if (alignToVelocityParameter >= 1) {
            float screen = 0.0f;
            if (getScreenAngle(view, p->Velocity, screen)) p->Angle = wrap(screen + p->AngleOffset);
            continue;
        }
        float scale = spinScale;
        if (spinScaleCurveEnabled >= 1 && spinScaleCurve) {
            sample(spinScaleCurve, lifeFraction(*p), 0, &scale, sizeof(scale));
        }
        const float s = scale * p->BaseSpin;
        p->Spin = s;
        if (s != 0.0f) p->Angle += radians(s) * step;
    }
}

} // namespace ps
} // namespace collada
} // namespace lumora
