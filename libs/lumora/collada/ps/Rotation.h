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
        core::vector3df pivotBase;
        float step = 0.0f;
        float spinScale = 0.0f;
        bool alignToVelocity = false;
        bool spinOverLife = false;
    };
    SUpdate beginUpdate() const;
    void updateParticle(GNPSParticle& p, const SUpdate& update) const {
        applyPivot(p, update.pivotBase);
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

private:
    // The pivot, scaled by the node when sizes are; each particle's follows its size from there.
    core::vector3df pivotBase() const;
    // The pivot scaled per axis by size / base size, 0 where the base size is 0.
    static void applyPivot(GNPSParticle& p, const core::vector3df& base) {
        const core::vector3df ratio = sizeRatios(p.Size, p.BaseSize);
        p.Pivot = core::vector3df(base.X * ratio.X, base.Y * ratio.Y, base.Z * ratio.Z);
    }
    static float radians(float degrees) { return degrees / kDegreesPerHalfTurn * kRotationPi; }
    static void alignToScreenVelocity(GNPSParticle& p, const core::matrix4& view);

    static constexpr float kRotationPi = 3.1415927f;
    static constexpr float kDegreesPerHalfTurn = 180.0f;
};

// The angle of a velocity on screen under the view: 0 straight up, pi/2 to the right. False for a
// velocity without on-screen component.
bool getScreenAngle(const core::matrix4& view, const core::vector3df& velocity, float& angle);

} // namespace ps
} // namespace collada
} // namespace lumora
