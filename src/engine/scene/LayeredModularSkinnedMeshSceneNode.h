#pragma once

#include "engine/scene/LayeredMeshSceneNode.h"
#include "lumora/collada/ModularSkinnedMeshSceneNode.h"

// The modular skinned mesh node of the layered and modular factories: every buffer is registered in
// the render layer whatever the mesh answers (never in the view pass), and each is drawn alone, with
// the driver's draw batching off.
class LayeredModularSkinnedMeshSceneNode
    : public LayeredColladaNode<lumora::collada::CModularSkinnedMeshSceneNode> {
public:
    using LayeredColladaNode::LayeredColladaNode;

    bool registerPart(uint32_t part) override;
    void render(uint32_t renderData) override;
};
