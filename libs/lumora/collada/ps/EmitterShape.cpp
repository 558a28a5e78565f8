/*
 * Places new particles at random points of a box, a sphere or a cylinder. PEmitterShape builds the
 * shape for its kind, hands it the current matrix before each range of births, then asks it for
 * one position per birth. The shapes hold pointers to the emitter's size fields, so those fields
 * must outlive them. Random numbers come from the state passed in, and each draw advances it.
 */
#include "lumora/collada/ps/EmitterShape.h"

#include "lumora/collada/ps/ParticleParameters.h"
#include "lumora/math/MathUtil.h"

#include <cmath>

namespace lumora {
namespace collada {
namespace ps {
namespace {

constexpr float kShapeHalf = 0.5f;
constexpr float kThird = 0.33333334f;
constexpr float kParallelLimit = 0.999f;

core::vector3df transformPoint(const core::matrix4& m, const core::vector3df& p) {
    return m.transformedVect(p);
}

// Turns an offset rather than a point, so the translation must stay out; v is a copy, and the
// caller's vector is untouched.
core::vector3df transformDirection(const core::matrix4& m, core::vector3df v) {
    m.rotateVect(v);
    return v;
}

core::vector3df column(const core::matrix4& m, int index) {
    return core::vector3df(m[4 * index], m[4 * index + 1], m[4 * index + 2]);
}

} // namespace

PBoxShape::PBoxShape(const float* width, const float* height, const float* depth)
    : width_(width), height_(height), depth_(depth),
      corner_(-*width * kShapeHalf, -*height * kShapeHalf, -*depth * kShapeHalf),
      edges_{core::vector3df(*width, 0, 0), core::vector3df(0, *height, 0), core::vector3df(0, 0, *depth)} {}

void PBoxShape::setTransform(const core::matrix4& m) {
    // Must be saved before the corner is overwritten, since generate moves from the one to the
    // other. Every call shifts this pair on, so an extra call within an update would lose the
    // spread.
    previousCorner_ = corner_;
    corner_ = transformPoint(
        m, core::vector3df(-*width_ * kShapeHalf, -*height_ * kShapeHalf, -*depth_ * kShapeHalf));
    edges_[0] = transformDirection(m, core::vector3df(*width_, 0, 0));
    edges_[1] = transformDirection(m, core::vector3df(0, *height_, 0));
    edges_[2] = transformDirection(m, core::vector3df(0, 0, *depth_));
}

core::vector3df PBoxShape::generate(int32_t& state, float t) {
    const float u1 = nextUniform(state);
    const float u2 = nextUniform(state);
    const float u3 = nextUniform(state);
    // Only the corner is interpolated; the edges are the current ones. A corner moving in x from 0
    // to 10 over four births starts them at 2.5, 5, 7.5 and 10.
    return previousCorner_ + (corner_ - previousCorner_) * t + edges_[0] * u1 + edges_[1] * u2 +
           edges_[2] * u3;
}

PSphereShape::PSphereShape(const core::vector3df& centre, const float* radius)
    : centre_(centre), radiusParameter_(radius), radius_(*radius) {}

void PSphereShape::setTransform(const core::matrix4& m) {
    centre_ = m.getTranslation();
    // The mean of the three axis scales keeps the shape a sphere under uneven scaling: radius 2
    // with scales 1, 2 and 3 gives 4.
    radius_ = *radiusParameter_ *
              (column(m, 0).getLength() + column(m, 1).getLength() + column(m, 2).getLength()) * kThird;
}

core::vector3df PSphereShape::generate(int32_t& state, float) {
    constexpr float kInsideSq = 0.25f;
    core::vector3df v;
    do {
        const float u1 = nextUniform(state);
        const float u2 = nextUniform(state);
        const float u3 = nextUniform(state);
        v.set(u1 - kShapeHalf, u2 - kShapeHalf, u3 - kShapeHalf);
    } while (v.getLengthSQ() > kInsideSq);
    // Points of the unit cube outside its inscribed sphere were drawn again, because normalizing
    // them would crowd directions towards the cube's corners. The number of draws per position
    // therefore varies.
    v.normalize();
    return centre_ + v * radius_;
}

PCylinderShape::PCylinderShape(const float* height, const float* radius) : height_(height), radius_(radius) {
    rebuild();
}

void PCylinderShape::rebuild() {
    base_.set(0, -*height_ * kShapeHalf, 0);
    axis_.set(0, *height_, 0);
    core::vector3df unitAxis = axis_;
    unitAxis.normalize();
    core::vector3df reference(1, 0, 0);
    // A reference nearly parallel to the axis would leave almost nothing after the projection
    // below, and normalizing that would be unstable.
    if (std::fabs(unitAxis.dotProduct(reference)) > kParallelLimit) reference.set(0, 1, 0);
    radial_[0] = reference - unitAxis * unitAxis.dotProduct(reference);
    radial_[0].normalize();
    radial_[1] = unitAxis.crossProduct(core::vector3df(1, 0, 0));
}

void PCylinderShape::setTransform(const core::matrix4& m) {
    // Starts again from local space, because the lines below transform the members in place and
    // would otherwise pile one matrix on another. It also picks up a changed height.
    rebuild();
    base_ = transformPoint(m, base_);
    axis_ = transformDirection(m, axis_);
    radial_[0] = transformDirection(m, radial_[0]);
    radial_[1] = transformDirection(m, radial_[1]);
}

core::vector3df PCylinderShape::generate(int32_t& state, float) {
    const float u1 = nextUniform(state);
    const float u2 = nextUniform(state);
    const float u3 = nextUniform(state);
    const float angle = u2 * 2.0f * core::PI;
    // The radius is drawn evenly, not by area, so half the births fall within half the radius,
    // which is a quarter of the cross-section.
    const float r = u3 * *radius_;
    return base_ + axis_ * u1 + radial_[0] * (r * std::cos(angle)) + radial_[1] * (r * std::sin(angle));
}

PEmitterShape::PEmitterShape() {
    buildShape();
}

void* PEmitterShape::findParameter(int id) {
    switch (id) {
    case EPSP_SHAPE:
        return &shapeKind;
    case EPSP_SHAPE_DEPTH:
        return &depth;
    case EPSP_SHAPE_WIDTH:
        return &width;
    case EPSP_SHAPE_HEIGHT:
        return &height;
    default:
        return nullptr;
    }
}

// The depth field serves as the radius of the sphere and the cylinder. A changed kind has no
// effect until reset builds the shape again, whereas size changes need no new shape.
void PEmitterShape::buildShape() {
    switch (shapeKind) {
    case EPSS_SPHERE:
        shape.reset(new PSphereShape(core::vector3df(), &depth));
        break;
    case EPSS_CYLINDER:
        shape.reset(new PCylinderShape(&height, &depth));
        break;
    default:
        shape.reset(new PBoxShape(&width, &height, &depth));
        break;
    }
}

void PEmitterShape::reset() {
    buildShape();
    // For a box this replaces the untransformed corner, so that the first births spread from the
    // emitter's place and not from around the origin.
    if (!localSpace && worldMatrix) shape->setTransform(*worldMatrix);
}

void PEmitterShape::initParticles(GNPSParticle* first, GNPSParticle* last) {
    const auto count = last - first;
    const float each = count > 0 ? 1.0f / static_cast<float>(count) : 1.0f;
    // Local-space systems pass the identity, which still makes the shape read its sizes again.
    // This runs for an empty range too and moves the box's previous corner on.
    if (worldMatrix) shape->setTransform(localSpace ? core::matrix4() : *worldMatrix);
    int32_t index = 1;
    // Counting from 1 makes the last birth's fraction 1, the shape's current place.
    for (GNPSParticle* p = first; p != last; ++p, ++index)
        p->Position = shape->generate(randomState, static_cast<float>(index) * each);
}

} // namespace ps
} // namespace collada
} // namespace lumora
