/*
 * Shared helpers to reach the scene root, make a bare node and place nodes with their
 * transformations up to date.
 */
#include "engine/scene/SceneNodes.h"

#include "core/services/GameServices.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneManager.h"

lumora::scene::ISceneNode* SceneRoot() {
    GameServices* game = GameServices::Get();
    lumora::scene::CSceneManager* scene = game ? game->GetSceneManager() : nullptr;
    return scene ? scene->getRootSceneNode() : nullptr;
}

boost::intrusive_ptr<lumora::scene::ISceneNode> MakeEmptyNode() {
    return new lumora::scene::CEmptySceneNode(0);
}

void UpdateTree(lumora::scene::ISceneNode& node) {
    // Parent before children, because a child's absolute transformation builds on its parent's.
    node.updateAbsoluteTransformation();
    for (const auto& child : node.getChildren())
        UpdateTree(const_cast<lumora::scene::ISceneNode&>(child));
}

// Sets position and rotation only; a scale in the matrix is not passed on to the node.
void SetTransform(lumora::scene::ISceneNode& node, const lumora::core::matrix4& transform) {
    node.setPosition(transform.getTranslation());
    node.setRotation(lumora::core::quaternion(transform));
    UpdateTree(node);
}
