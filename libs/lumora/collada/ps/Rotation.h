#pragma once

#include "lumora/collada/ps/ParticleSystemContext.h"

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
    void applyPivot(GNPSParticle& p) const;
};

// The angle of a velocity on screen under the view: 0 straight up, pi/2 to the right. False for a
// velocity without on-screen component.
bool getScreenAngle(const core::matrix4& view, const core::vector3df& velocity, float& angle);

} // namespace ps
} // namespace collada
} // namespace lumora
