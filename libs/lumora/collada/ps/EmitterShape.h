#pragma once

#include "lumora/collada/ps/ParticleSystemContext.h"

#include <cstdint>
#include <memory>

namespace lumora {
namespace collada {
namespace ps {

enum E_PS_SHAPE : int32_t { EPSS_BOX = 0, EPSS_SPHERE = 1, EPSS_CYLINDER = 2 };

// Where new particles appear. Shapes read their size parameters again at every transform.
class PShape {
public:
    virtual ~PShape() = default;
    // A position for the birth at fraction t of this update's births.
    virtual core::vector3df generate(int32_t& randomState, float t) = 0;
    virtual void setTransform(const core::matrix4& m) = 0;
    virtual int32_t getType() const = 0;
};

// A box whose births of one update spread from its previous towards its current corner.
class PBoxShape : public PShape {
public:
    PBoxShape(const float* width, const float* height, const float* depth);
    core::vector3df generate(int32_t& randomState, float t) override;
    void setTransform(const core::matrix4& m) override;
    int32_t getType() const override { return EPSS_BOX; }

private:
    const float* width_;
    const float* height_;
    const float* depth_;
    core::vector3df corner_;
    core::vector3df previousCorner_;
    core::vector3df edges_[3];
};

// Points on a sphere's surface.
class PSphereShape : public PShape {
public:
    PSphereShape(const core::vector3df& centre, const float* radius);
    core::vector3df generate(int32_t& randomState, float t) override;
    void setTransform(const core::matrix4& m) override;
    int32_t getType() const override { return EPSS_SPHERE; }

private:
    core::vector3df centre_;
    const float* radiusParameter_;
    float radius_;
};

// Points inside a cylinder standing on the Y axis, denser near the axis.
class PCylinderShape : public PShape {
public:
    PCylinderShape(const float* height, const float* radius);
    core::vector3df generate(int32_t& randomState, float t) override;
    void setTransform(const core::matrix4& m) override;
    int32_t getType() const override { return EPSS_CYLINDER; }

private:
    void rebuild();

    const float* height_;
    const float* radius_;
    core::vector3df base_;
    core::vector3df axis_;
    core::vector3df radial_[2];
};

// Owns the shape of the emitter kind and places the new particles.
class PEmitterShape : public virtual IParticleSystemContext {
public:
    PEmitterShape();
    void* findParameter(int id);
    // A new shape for the kind (an unknown kind is a box), transformed by the world matrix for
    // world-space systems.
    void reset();
    void initParticles(GNPSParticle* first, GNPSParticle* last);
    PShape* getShape() const { return shape.get(); }

    int32_t shapeKind = EPSS_BOX;
    std::unique_ptr<PShape> shape;
    float depth = 2.0f;
    float width = 2.0f;
    float height = 2.0f;

private:
    void buildShape();
};

} // namespace ps
} // namespace collada
} // namespace lumora
