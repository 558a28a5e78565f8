#pragma once

#include "lumora/math/Matrix4.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora::scene {
class ISceneNode;
}

// Small scene-graph moves the island controllers share.

// The game scene's root node; null without a game.
lumora::scene::ISceneNode* SceneRoot();
// A node without a model, for a marker whose model is missing.
boost::intrusive_ptr<lumora::scene::ISceneNode> MakeEmptyNode();
// The node's and its descendants' absolute transformations, refreshed.
void UpdateTree(lumora::scene::ISceneNode& node);
// Gives a node under the scene root the absolute transformation, refreshed with its children.
void SetTransform(lumora::scene::ISceneNode& node, const lumora::core::matrix4& transform);
