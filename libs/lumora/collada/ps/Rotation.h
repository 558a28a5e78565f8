#pragma once

#include "lumora/collada/ps/ParticleArithmetic.h"
#include "lumora/collada/ps/ParticleSystemContext.h"
#include "lumora/collada/ps/SizeMotion.h"

namespace lumora {
namespace collada {
namespace ps {

// Angular speed, angle, rotation axis and pivot of the particles; optionally the angle follows the
// particle's on-screen velocity.
class PRotation : public virtual IParticleSystemContext {
public:
    virtual bool usesRotationAxis() const { return axisInNodeSpace > 0; }
    void* findParameter(int id);
    void reset() {}
    void initParticles(GNPSParticle* first, GNPSParticle* last);
    void updateParticles(GNPSParticle* first, GNPSParticle* last);

    // The settings of one update, read once for all its particles.
    struct SUpdate {
        const core::matrix4* view = nullptr;
        float step = 0.0f;
        float spinScale = 0.0f;
        bool alignToVelocity = false;
        bool spinOverLife = false;
    };
    // Also takes this update's pivot for pivotOf.
    SUpdate beginUpdate();
    void updateParticle(GNPSParticle& p, const SUpdate& update) const {
        if (update.alignToVelocity) {
            alignToScreenVelocity(p, *update.view);
            return;
        }
        float scale = update.spinScale;
        if (update.spinOverLife) sample(spinScaleCurve, lifeFraction(p), 0, &scale, sizeof(scale));
        const float s = scale * p.BaseSpin;
        p.Spin = s;
        if (s != 0.0f) p.Angle += radians(s) * update.step;
    }

    float spin = 0.0f;
    float spinVariation = 0.0f;
    float angle = 0.0f;
    float angleVariation = 0.0f;
    core::vector3df rotationAxis;
    core::vector3df rotationAxisVariation;
    int32_t angleMode = 0;
    int32_t alignToVelocityParameter = 0;
    core::vector3df pivot;
    float spinScale = 0.0f;
    const SAnimation* spinScaleCurve = nullptr;
    int32_t spinScaleCurveEnabled = 1;
    int32_t axisInNodeSpace = 0;

    static float radians(float degrees) { return degrees / kDegreesPerHalfTurn * kRotationPi; }
    static constexpr float kRotationPi = 3.1415927f;
    static constexpr float kDegreesPerHalfTurn = 180.0f;

    // A particle's pivot: the pivot of the last birth or update scaled per axis by size / base size,
    // 0 where the base size is 0. Worked out where it is drawn, as the step never reads it.
    core::vector3df pivotOf(const GNPSParticle& p, const SParticleDetails& details) const {
        const core::vector3df ratio = sizeRatios(p.Size, details.BaseSize);
        return core::vector3df(stepPivot_.X * ratio.X, stepPivot_.Y * ratio.Y, stepPivot_.Z * ratio.Z);
    }

private:
    // The pivot, scaled by the node when sizes are; each particle's follows its size from there.
    core::vector3df pivotBase() const;
    void alignToScreenVelocity(GNPSParticle& p, const core::matrix4& view) const;

    core::vector3df stepPivot_;
};

// The angle of a velocity on screen under the view: 0 straight up, pi/2 to the right. False for a
// velocity without on-screen component.
bool getScreenAngle(const core::matrix4& view, const core::vector3df& velocity, float& angle);

} // namespace ps
} // namespace collada
} // namespace lumora
