#pragma once

#include "lumora/math/Vector3d.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora::scene {
class CSceneCollider;
class ISceneNode;
} // namespace lumora::scene

// A touch on the screen turned into something of the 3D world, through the rays of the active camera.

// The node whose box the ray through the screen point enters, among the nodes of the id mask; none
// when nothing is hit.
boost::intrusive_ptr<lumora::scene::ISceneNode> PickSceneNodeAt(lumora::scene::CSceneCollider& collider,
                                                                int32_t x, int32_t y, int32_t idMask);

// Whether the ray through the screen point meets a triangle of a mesh node below the root; the mesh
// nodes are tried before the skinned mesh nodes.
bool IsScreenPointOnMeshes(lumora::scene::ISceneNode& root, lumora::scene::CSceneCollider& collider,
                           int32_t x, int32_t y);

// Where the ray through the screen point meets the ground plane y = 0; false (and the point left as
// it was) for a ray that runs along the ground.
bool ScreenToGroundPoint(lumora::scene::CSceneCollider& collider, int32_t x, int32_t y,
                         lumora::core::vector3df& point);

// The ground point with x and z rounded to whole numbers, halves away from zero.
bool ScreenToGroundCell(lumora::scene::CSceneCollider& collider, int32_t x, int32_t y,
                        lumora::core::vector3df& cell);
