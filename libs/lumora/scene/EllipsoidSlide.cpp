/*
 * Moves an ellipsoid among triangles and lets it slide along what it hits. move divides positions
 * and velocities by the radius, which makes the ellipsoid a unit sphere, runs collide for the
 * velocity and again for gravity, and scales the result back. Each collide step gathers nearby
 * triangles, tests them, advances to the nearest contact and recurses with the motion left along
 * the surface. The steps pass their findings through members, so one object can serve only one
 * move at a time.
 */
#include "lumora/scene/EllipsoidSlide.h"

#include "lumora/math/Matrix4.h"
#include "lumora/math/Plane3d.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace lumora {
namespace scene {
namespace {

// Up to this size the velocity's share along a normal counts as zero, which also keeps
// testTriangle from dividing by zero.
constexpr float kParallelLimit = 1e-6f;

// The smaller root of a t² + b t + c = 0 that lies in [0, limit].
bool getLowestRoot(float a, float b, float c, float limit, float& root) {
    const float discriminant = b * b - 4.0f * a * c;
    // For the edge test a is zero when the edge has no length or runs parallel to the velocity;
    // there is no quadratic to solve then.
    if (discriminant < 0.0f || a == 0.0f) return false;
    const float s = std::sqrt(discriminant);
    float r1 = (-b - s) / (2.0f * a);
    float r2 = (-b + s) / (2.0f * a);
    // A negative a, as the edge test passes, reverses the order of the two roots.
    if (r1 > r2) std::swap(r1, r2);
    if (r1 >= 0.0f && r1 <= limit) {
        root = r1;
        return true;
    }
    if (r2 >= 0.0f && r2 <= limit) {
        root = r2;
        return true;
    }
    return false;
}

core::vector3df normalized(const core::vector3df& v) {
    core::vector3df unit = v;
    return unit.normalize();
}

} // namespace

CEllipsoidSlide::CEllipsoidSlide(ITriangleSelector& selector, const core::vector3df& radius,
                                 float slidingSpeed, std::vector<core::triangle3df>& triangles)
    : selector_(selector), triangles_(triangles), radius_(radius), slidingSpeed_(slidingSpeed) {}

core::vector3df CEllipsoidSlide::move(const core::vector3df& position, const core::vector3df& velocity,
                                      const core::vector3df& gravity, core::triangle3df& outTriangle,
                                      bool& outFalling) {
    // No component of the radius may be zero.
    const core::vector3df inverseRadius(1.0f / radius_.X, 1.0f / radius_.Y, 1.0f / radius_.Z);
    worldPosition_ = position;
    worldVelocity_ = velocity;
    core::vector3df result = collide(0, position * inverseRadius, velocity * inverseRadius);
    outFalling = false;
    if (gravity != core::vector3df(0, 0, 0)) {
        // collectTriangles builds its search box from these world values, so the gravity pass must
        // start where the first pass ended.
        worldPosition_ = result * radius_;
        worldVelocity_ = gravity;
        found_ = false;
        result = collide(0, result, gravity * inverseRadius);
        outFalling = !found_;
    }
    // The hit triangle is in scaled space and returns to world size here; outTriangle stays
    // untouched when found_ is false.
    if (found_) {
        outTriangle.pointA = hitTriangle_.pointA * radius_;
        outTriangle.pointB = hitTriangle_.pointB * radius_;
        outTriangle.pointC = hitTriangle_.pointC * radius_;
    }
    return result * radius_;
}

core::vector3df CEllipsoidSlide::collide(int depth, const core::vector3df& position,
                                         const core::vector3df& velocity) {
    // Bounds the recursion; the motion still left is dropped.
    if (depth > kMaxDepth) return position;
    velocity_ = velocity;
    direction_ = normalized(velocity);
    basePoint_ = position;
    found_ = false;
    nearestDistance_ = FLT_MAX;

    collectTriangles();
    for (const core::triangle3df& triangle : triangles_)
        testTriangle(triangle);
    if (!found_) return position + velocity;

    // Serves as a length in scaled space: the gap kept before a surface and the shortest slide
    // worth another step.
    const float closest = slidingSpeed_;
    core::vector3df newBasePoint = position;
    if (nearestDistance_ >= closest) {
        newBasePoint = position + direction_ * (nearestDistance_ - closest);
        // The contact point moves back by the same gap as the sphere's centre, so the direction
        // between the two remains the contact normal.
        intersectionPoint_ -= direction_ * closest;
    }
    const core::plane3df slidingPlane(intersectionPoint_, normalized(newBasePoint - intersectionPoint_));
    // With a floor at Y = 0, position (0, 2.5, 0), velocity (4, -3, 0) and a negligible gap, the
    // sphere stops at (2, 1, 0) and touches (2, 0, 0). The destination (4, -0.5, 0) is projected
    // to (4, 0, 0), which leaves (2, 0, 0) as the next velocity.
    const core::vector3df destination = position + velocity;
    const core::vector3df newDestination =
        destination - slidingPlane.Normal * slidingPlane.getDistanceTo(destination);
    const core::vector3df newVelocity = newDestination - intersectionPoint_;
    if (newVelocity.getLength() < closest) return newBasePoint;
    return collide(depth + 1, newBasePoint, newVelocity);
}

void CEllipsoidSlide::collectTriangles() {
    core::aabbox3df box;
    // The box spans both ends of the motion, widened by the radius, in world coordinates; the
    // matrix is what brings the triangles into scaled space.
    box.reset(worldPosition_);
    box.addInternalPoint(worldPosition_ + worldVelocity_);
    box.MinEdge -= radius_;
    box.MaxEdge += radius_;
    core::matrix4 toEllipsoidSpace;
    toEllipsoidSpace[0] = 1.0f / radius_.X;
    toEllipsoidSpace[5] = 1.0f / radius_.Y;
    toEllipsoidSpace[10] = 1.0f / radius_.Z;
    // Sized for all the selector's triangles, since the number inside the box is known only after
    // the call; the vector then shrinks to that number.
    triangles_.resize(static_cast<size_t>(std::max(selector_.countTriangles(), 0)));
    int32_t count = 0;
    selector_.collectTrianglesInBox(triangles_.data(), static_cast<int32_t>(triangles_.size()), &count, box,
                                    &toEllipsoidSpace);
    triangles_.resize(static_cast<size_t>(count));
}

void CEllipsoidSlide::testTriangle(const core::triangle3df& triangle) {
    const core::vector3df normal = triangle.getNormal();
    // A triangle whose normal points along the motion is skipped, so a surface stops the sphere
    // only from its front.
    if (normal.dotProduct(direction_) > 0.0f) return;
    const core::plane3df plane(triangle.pointA, normal);
    const float distance = plane.getDistanceTo(basePoint_);
    const float normalDotVelocity = normal.dotProduct(velocity_);

    bool embedded = false;
    float t0 = 0.0f;
    if (std::fabs(normalDotVelocity) <= kParallelLimit) {
        // Moving parallel to the plane, the sphere either stays clear of it or cuts it all the
        // way; in the second case only corners and edges are tested.
        if (std::fabs(distance) >= 1.0f) return;
        embedded = true;
    } else {
        // Fractions of the velocity at which the centre is 1 behind and 1 in front of the plane. A
        // distance of 2.5 and a normalDotVelocity of -3 give 1.167 and 0.5, swapped so that
        // contact begins at 0.5.
        t0 = (-1.0f - distance) / normalDotVelocity;
        float t1 = (1.0f - distance) / normalDotVelocity;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > 1.0f || t1 < 0.0f) return;
        // A sphere already cutting the plane at the start gives a negative t0, which becomes 0.
        t0 = std::min(std::max(t0, 0.0f), 1.0f);
    }

    if (!embedded) {
        const core::vector3df planePoint = basePoint_ - normal + velocity_ * t0;
        if (triangle.isPointInside(planePoint)) {
            // The sphere cannot touch a corner or edge before it touches the face, so the sweep
            // below is not needed.
            recordCollision(triangle, t0, planePoint);
            return;
        }
    }
    float t = 1.0f;
    core::vector3df point;
    if (sweepCornersAndEdges(triangle, t, point)) recordCollision(triangle, t, point);
}

bool CEllipsoidSlide::sweepCornersAndEdges(const core::triangle3df& triangle, float& t,
                                           core::vector3df& point) const {
    bool hit = false;
    const float velocitySq = velocity_.getLengthSQ();
    const core::vector3df* corners[3] = {&triangle.pointA, &triangle.pointB, &triangle.pointC};
    for (const core::vector3df* corner : corners) {
        // Solves for the time when the centre is 1 away from the corner. With the corner 3 ahead
        // and a velocity of 4, a = 16, b = -24 and c = 8 give the root 0.5: the centre has moved
        // 2.
        const float b = 2.0f * velocity_.dotProduct(basePoint_ - *corner);
        const float c = (*corner - basePoint_).getLengthSQ() - 1.0f;
        float root;
        // With t as the limit, each hit narrows the search and a later contact cannot replace an
        // earlier one.
        if (getLowestRoot(velocitySq, b, c, t, root)) {
            t = root;
            point = *corner;
            hit = true;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const core::vector3df& from = *corners[i];
        const core::vector3df edge = *corners[(i + 1) % 3] - from;
        const core::vector3df baseToVertex = from - basePoint_;
        const float edgeSq = edge.getLengthSQ();
        const float edgeDotVelocity = edge.dotProduct(velocity_);
        const float edgeDotBaseToVertex = edge.dotProduct(baseToVertex);
        // The same condition for the distance to the endless line through the edge, multiplied by
        // edgeSq so that no division is needed.
        const float a = edgeSq * -velocitySq + edgeDotVelocity * edgeDotVelocity;
        const float b = edgeSq * (2.0f * velocity_.dotProduct(baseToVertex)) -
                        2.0f * edgeDotVelocity * edgeDotBaseToVertex;
        const float c =
            edgeSq * (1.0f - baseToVertex.getLengthSQ()) + edgeDotBaseToVertex * edgeDotBaseToVertex;
        float root;
        if (!getLowestRoot(a, b, c, t, root)) continue;
        // Where the contact lies along the edge, 0 at from and 1 at the other end. Beyond that
        // range only the line is touched, not the edge.
        const float f = (edgeDotVelocity * root - edgeDotBaseToVertex) / edgeSq;
        if (f < 0.0f || f > 1.0f) continue;
        t = root;
        point = from + edge * f;
        hit = true;
    }
    return hit;
}

void CEllipsoidSlide::recordCollision(const core::triangle3df& triangle, float t,
                                      const core::vector3df& point) {
    const float distance = t * velocity_.getLength();
    // On a tie the triangle found first stays.
    if (found_ && distance >= nearestDistance_) return;
    nearestDistance_ = distance;
    intersectionPoint_ = point;
    hitTriangle_ = triangle;
    found_ = true;
}

} // namespace scene
} // namespace lumora
