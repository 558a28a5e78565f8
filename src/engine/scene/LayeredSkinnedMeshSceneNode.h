#pragma once

#include "engine/scene/LayeredMeshSceneNode.h"
#include "lumora/collada/SkinnedMesh.h"

// The skinned mesh node of the layered factory.
class LayeredSkinnedMeshSceneNode : public LayeredColladaNode<lumora::collada::CSkinnedMeshSceneNode> {
public:
    using LayeredColladaNode::LayeredColladaNode;
};
