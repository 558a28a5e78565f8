// CSceneCollider, part: picking nodes on a ray, at a screen position and in the camera's view.
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SceneCollider.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/SceneNodeWalk.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace lumora {
namespace scene {
namespace {

// A model's meshes carry the box that picking should use rather than the model's own node.
constexpr uint32_t kPickBoxTypes[] = {ESNT_DATABASE_SKINNED_MESH, ESNT_DATABASE_MESH};

// The node whose box picking tests for the node.
ISceneNode& getPickBoxNode(ISceneNode& node) {
    for (uint32_t type : kPickBoxTypes)
        if (boost::intrusive_ptr<ISceneNode> mesh = node.getSceneNodeFromType(type)) return *mesh;
    return node;
}

// A skinned mesh's box follows its bones' absolute transformations: it is in world space already, and
// its node is placed with the identity while its vertices are skinned.
bool hasWorldSpaceBox(const ISceneNode& node) {
    const uint32_t type = node.getType();
    return type == ESNT_DATABASE_SKINNED_MESH || type == ESNT_DATABASE_MODULAR_MESH;
}

// Whether the segment from start to end enters the box (slab test over the segment's parameter).
bool segmentEntersBox(const core::vector3df& start, const core::vector3df& end, const core::aabbox3df& box) {
    const float from[3] = {start.X, start.Y, start.Z};
    const float delta[3] = {end.X - start.X, end.Y - start.Y, end.Z - start.Z};
    const float low[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
    const float high[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
    float tMin = 0.0f;
    float tMax = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (delta[axis] == 0.0f) {
            if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
            continue;
        }
        float tLow = (low[axis] - from[axis]) / delta[axis];
        float tHigh = (high[axis] - from[axis]) / delta[axis];
        if (tLow > tHigh) std::swap(tLow, tHigh);
        if (tLow > tMin) tMin = tLow;
        if (tHigh < tMax) tMax = tHigh;
        if (tMax < tMin) return false;
    }
    return true;
}

float farthestCornerDistanceSq(const core::vector3df& from, const core::aabbox3df& box) {
    core::vector3df corners[8];
    box.getEdges(corners);
    float farthest = 0.0f;
    for (const core::vector3df& corner : corners)
        farthest = std::max(farthest, corner.getDistanceFromSQ(from));
    return farthest;
}

} // namespace

boost::intrusive_ptr<ISceneNode> CSceneCollider::pickNodeOnRay(const core::line3df& ray, int32_t idMask,
                                                               bool skipDebug, ISceneNode* start) {
    if (!start) start = manager_->getRootSceneNode();
    boost::intrusive_ptr<ISceneNode> picked;
    if (!start) return picked;
    float best = FLT_MAX;
    SSceneNodeWalker::walk(start, [&](ISceneNode* node) {
        if (node == start) return EWalkStep::DESCEND;
        if (!node->isEffectivelyVisible()) return EWalkStep::SKIP;
        // Filtered nodes are not tested themselves, but their children are.
        if ((skipDebug && node->isDebugObject()) || (idMask != 0 && (node->getID() & idMask) == 0))
            return EWalkStep::DESCEND;
        ISceneNode& boxNode = getPickBoxNode(*node);
        core::matrix4 toLocal;
        if (!hasWorldSpaceBox(boxNode) && !node->getAbsoluteTransformation().getInverse(toLocal))
            return EWalkStep::SKIP;
        const core::vector3df localStart = toLocal.transformedVect(ray.start);
        const core::vector3df localEnd = toLocal.transformedVect(ray.end);
        const core::aabbox3df& box = boxNode.getBoundingBox();
        if (segmentEntersBox(localStart, localEnd, box)) {
            const float distance = farthestCornerDistanceSq(localStart, box);
            if (distance < best) {
                best = distance;
                picked = node;
            }
        }
        return EWalkStep::DESCEND;
    });
    return picked;
}

boost::intrusive_ptr<ISceneNode> CSceneCollider::pickNodeAtScreenPosition(const core::vector2di& position,
                                                                          int32_t idMask, bool skipDebug) {
    const core::line3df ray = getScreenRay(position, nullptr);
    if (ray.start == ray.end) return nullptr;
    return pickNodeOnRay(ray, idMask, skipDebug, nullptr);
}

boost::intrusive_ptr<ISceneNode> CSceneCollider::pickNodeInCameraView(CCameraSceneNode* camera,
                                                                      int32_t idMask, bool skipDebug) {
    if (!camera) return nullptr;
    const core::vector3df from = camera->getAbsolutePosition();
    core::vector3df direction = camera->getTarget() - from;
    direction.normalize();
    return pickNodeOnRay(core::line3df(from, from + direction * camera->getZFar()), idMask, skipDebug,
                         nullptr);
}

} // namespace scene
} // namespace lumora
