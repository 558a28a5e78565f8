/*
 * Turns a screen point into a scene node, a yes or no hit on mesh triangles, or a point on the
 * ground plane. The collider supplies the picked node in the first case and the screen ray in the
 * others. No state is kept between calls. ScreenToGroundCell builds on ScreenToGroundPoint and
 * passes its failure on.
 */
#include "game/data/ScenePicking.h"

#include "game/data/world/WorldGrid.h"

#include "lumora/scene/IMeshSceneNode.h"
#include "lumora/scene/MeshTriangleSelector.h"
#include "lumora/scene/SceneCollider.h"
#include "lumora/scene/SceneNodeTypes.h"

namespace {

using lumora::scene::ISceneNode;

// A ray through a screen point: the whole scene is searched, debug nodes included.
constexpr bool kSkipDebugNodes = false;

// A node that is no mesh node, or has no mesh, counts as missed. The selector is built for this
// one test and released on return.
bool MeshMeetsRay(ISceneNode& node, const lumora::core::line3df& ray) {
    auto* meshNode = dynamic_cast<lumora::scene::IMeshSceneNode*>(&node);
    const boost::intrusive_ptr<lumora::scene::IMesh> mesh = meshNode ? meshNode->getMesh() : nullptr;
    if (!mesh) return false;
    const boost::intrusive_ptr<lumora::scene::CMeshTriangleSelector> selector =
        new lumora::scene::CMeshTriangleSelector(mesh, &node, false);
    lumora::core::triangle3df triangle;
    int32_t count = 0;
    // Room for one triangle is enough, since only whether the count is above zero matters, not
    // which triangle was hit.
    selector->collectTrianglesOnLine(&triangle, 1, &count, ray, nullptr);
    return count > 0;
}

} // namespace

boost::intrusive_ptr<ISceneNode> PickSceneNodeAt(lumora::scene::CSceneCollider& collider, int32_t x,
                                                 int32_t y, int32_t idMask) {
    return collider.pickNodeAtScreenPosition({x, y}, idMask, kSkipDebugNodes);
}

bool IsScreenPointOnMeshes(ISceneNode& root, lumora::scene::CSceneCollider& collider, int32_t x, int32_t y) {
    ISceneNode::NodeList nodes;
    root.getSceneNodesFromType(lumora::scene::ESNT_DATABASE_MESH, nodes);
    root.getSceneNodesFromType(lumora::scene::ESNT_DATABASE_SKINNED_MESH, nodes);
    const lumora::core::line3df ray = collider.getScreenRay({x, y}, nullptr);
    for (const boost::intrusive_ptr<ISceneNode>& node : nodes)
        if (node && MeshMeetsRay(*node, ray)) return true;
    return false;
}

bool ScreenToGroundPoint(lumora::scene::CSceneCollider& collider, int32_t x, int32_t y,
                         lumora::core::vector3df& point) {
    const lumora::core::line3df ray = collider.getScreenRay({x, y}, nullptr);
    const float drop = ray.start.Y - ray.end.Y;
    // Equal heights would make the division below one by zero, so the call leaves before the point
    // is written.
    if (drop == 0.0f) return false;
    // The share of the ray at which y reaches 0: from (0, 10, 0) to (10, -10, 20) the drop is 20
    // and t is 0.5, which gives (5, 0, 10). It is not held to 0..1: heights 10 and 5 give t = 2, a
    // point beyond the ray's end.
    const float t = ray.start.Y / drop;
    point.set(ray.start.X + (ray.end.X - ray.start.X) * t, 0.0f, ray.start.Z + (ray.end.Z - ray.start.Z) * t);
    return true;
}

bool ScreenToGroundCell(lumora::scene::CSceneCollider& collider, int32_t x, int32_t y,
                        lumora::core::vector3df& cell) {
    lumora::core::vector3df point;
    if (!ScreenToGroundPoint(collider, x, y, point)) return false;
    cell.set(float(WorldGrid::RoundToCell(point.X)), 0.0f, float(WorldGrid::RoundToCell(point.Z)));
    return true;
}
