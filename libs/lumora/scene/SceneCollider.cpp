/*
 * Answers segment hits against a selector's triangles, passes ellipsoid moves on to
 * CEllipsoidSlide, and converts between screen pixels and world space. findRayCollision gathers
 * candidates into triangles_, and the slide is given the same vector, so calls on one collider
 * must not overlap. The two screen conversions take the viewport size from the driver, but one
 * works from the camera's frustum corners and the other from its matrices.
 */
#include "lumora/scene/SceneCollider.h"

#include "lumora/io/AttributeText.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/EllipsoidSlide.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/TriangleBoxTest.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace lumora {
namespace scene {
namespace {

constexpr float kParallelLimit = 1e-6f;

// half + int(offset), int() dropping the fraction; saturated, since a point close to the camera's plane
// lies more pixels away than an int holds.
int32_t screenCoordinate(int32_t half, float offset) {
    // The sum is formed in double, which holds every int32_t exactly. A half of 400 with an offset
    // of -3.7 gives 400 - 3 = 397.
    return io::truncateToInt(half + std::trunc(static_cast<double>(offset)));
}

} // namespace

CSceneCollider::CSceneCollider(CSceneManager* manager,
                               const boost::intrusive_ptr<video::IVideoDriver>& driver)
    : manager_(manager), driver_(driver) {}

CCameraSceneNode* CSceneCollider::cameraOrActive(CCameraSceneNode* camera) const {
    // The result is tested for null again by the callers, as there may be no active camera either.
    return camera ? camera : manager_->getActiveCamera();
}

// outPoint and outTriangle are written only when a hit is found; on false they keep what the
// caller put there.
bool CSceneCollider::findRayCollision(const core::line3df& ray, ITriangleSelector* selector,
                                      core::vector3df& outPoint, core::triangle3df& outTriangle) {
    if (!selector) return false;
    core::aabbox3df box;
    box.reset(ray.start);
    box.addInternalPoint(ray.end);
    // Sized for the selector's full triangle count before the call, with a negative count taken as
    // 0. Only the first count entries are read afterwards, since the rest may be left from an
    // earlier query.
    triangles_.resize(static_cast<size_t>(std::max(selector->countTriangles(), 0)));
    int32_t count = 0;
    selector->collectTrianglesInBox(triangles_.data(), static_cast<int32_t>(triangles_.size()), &count, box,
                                    nullptr);

    core::vector3df direction = ray.getVector();
    direction.normalize();
    const float lengthSq = ray.getLengthSQ();
    float nearest = FLT_MAX;
    bool found = false;
    for (int32_t i = 0; i < count; ++i) {
        const core::triangle3df& t = triangles_[static_cast<size_t>(i)];
        if (isTriangleBeyondBox(t, box)) continue;
        if (t.pointA.getDistanceFromSQ(ray.start) >= nearest &&
            t.pointB.getDistanceFromSQ(ray.start) >= nearest &&
            t.pointC.getDistanceFromSQ(ray.start) >= nearest)
            continue;
        const core::vector3df normal = t.getNormal();
        const float normalDotDirection = normal.dotProduct(direction);
        if (std::fabs(normalDotDirection) <= kParallelLimit) continue;
        // The length of the normal cancels out in this quotient, and direction has unit length, so
        // along is a distance in world units, negative behind the start.
        const float along = (normal.dotProduct(t.pointA) - normal.dotProduct(ray.start)) / normalDotDirection;
        const core::vector3df point = ray.start + direction * along;
        const float distanceSq = point.getDistanceFromSQ(ray.start);
        // The two length checks together keep the point strictly between the ends. For a segment
        // from x = 0 to x = 10, a point at 4 passes with 16 and 36 against 100, one at -2 fails
        // with 144 from the end, and one at 12 fails with 144 from the start. A point exactly on
        // either end is refused, and of two equally near hits the first one stays.
        if (!t.isPointInside(point) || distanceSq >= lengthSq ||
            point.getDistanceFromSQ(ray.end) >= lengthSq || distanceSq >= nearest)
            continue;
        outTriangle = t;
        outPoint = point;
        nearest = distanceSq;
        found = true;
    }
    return found;
}

core::vector3df CSceneCollider::slideEllipsoid(ITriangleSelector* selector, const core::vector3df& position,
                                               const core::vector3df& radius, const core::vector3df& velocity,
                                               core::triangle3df& outTriangle, bool& outFalling,
                                               float slidingSpeed, const core::vector3df& gravity) {
    // A zero in any one radius component is enough to return the start position with no movement
    // applied. outTriangle and outFalling are not written on this path, so callers should set them
    // beforehand.
    if (!selector || radius.X == 0.0f || radius.Y == 0.0f || radius.Z == 0.0f) return position;
    CEllipsoidSlide slide(*selector, radius, slidingSpeed, triangles_);
    return slide.move(position, velocity, gravity, outTriangle, outFalling);
}

core::line3df CSceneCollider::getScreenRay(const core::vector2di& position, CCameraSceneNode* camera) {
    camera = cameraOrActive(camera);
    if (!camera || !driver_) return core::line3df();
    const SViewFrustum& frustum = camera->getFrustum();
    const core::vector3df farLeftUp =
        frustum.getFarCorner(SViewFrustum::VF_TOP_PLANE, SViewFrustum::VF_LEFT_PLANE);
    const core::vector3df farRightUp =
        frustum.getFarCorner(SViewFrustum::VF_TOP_PLANE, SViewFrustum::VF_RIGHT_PLANE);
    const core::vector3df farLeftDown =
        frustum.getFarCorner(SViewFrustum::VF_BOTTOM_PLANE, SViewFrustum::VF_LEFT_PLANE);
    const core::vector3df across = farRightUp - farLeftUp;
    const core::vector3df down = farLeftDown - farLeftUp;
    const core::dimension2d<int32_t>& viewport = driver_->getCurrentRenderTargetSize();
    // Both operands are converted first, because an integer quotient would drop the fraction:
    // pixel 200 of 800 has to give 0.25, measured from the left edge.
    const float dx = static_cast<float>(position.X) / static_cast<float>(viewport.Width);
    const float dy = static_cast<float>(position.Y) / static_cast<float>(viewport.Height);

    core::line3df ray;
    ray.end = farLeftUp + across * dx + down * dy;
    ray.start = frustum.cameraPosition;
    // Shifts the start by the same offset from the centre as the end, so that all rays of an
    // orthogonal camera are parallel. At dx = 0.25 the start moves by -0.25 of across.
    if (camera->isOrthogonal()) ray.start += across * (dx - 0.5f) + down * (dy - 0.5f);
    return ray;
}

core::vector2di CSceneCollider::projectToScreen(const core::vector3df& point, CCameraSceneNode* camera) {
    camera = cameraOrActive(camera);
    if (!camera || !driver_) return core::vector2di(-1000, -1000);
    const core::matrix4 m = camera->getProjectionMatrix() * camera->getViewMatrix();
    const float clip[4] = {
        m[0] * point.X + m[4] * point.Y + m[8] * point.Z + m[12],
        m[1] * point.X + m[5] * point.Y + m[9] * point.Z + m[13],
        m[2] * point.X + m[6] * point.Y + m[10] * point.Z + m[14],
        m[3] * point.X + m[7] * point.Y + m[11] * point.Z + m[15],
    };
    // Has to come before the division: a negative w would mirror a point behind the camera back
    // into the view.
    if (clip[3] < 0.0f) return core::vector2di(-10000, -10000);
    const core::dimension2d<int32_t>& viewport = driver_->getCurrentRenderTargetSize();
    const int32_t halfWidth = viewport.Width / 2;
    const int32_t halfHeight = viewport.Height / 2;
    const float f = clip[3] == 0.0f ? 1.0f : 1.0f / clip[3];
    // Screen y grows downwards, hence the negation. With halves of 400 and 300 and both quotients
    // at 0.25, x is 400 + trunc(100.5) = 500 and y is 300 + trunc(-75.5) = 225. Points outside the
    // view are not clamped to the viewport.
    return core::vector2di(screenCoordinate(halfWidth, f * clip[0] * halfWidth + 0.5f),
                           screenCoordinate(halfHeight, -(clip[1] * f * halfHeight + 0.5f)));
}

} // namespace scene
} // namespace lumora
