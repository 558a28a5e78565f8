#pragma once

#include "engine/scene/RenderLayers.h"
#include "lumora/collada/MeshSceneNode.h"

// A collada mesh node that registers its draws in its render layer instead of pass 3 (still in the
// view pass when the node asks for it); above layer 10 it draws without depth testing.
class LayeredMeshSceneNode : public lumora::collada::CMeshSceneNode, public RenderLayered {
public:
    using CMeshSceneNode::CMeshSceneNode;

    bool registerPart(uint32_t part) override;
    void render(uint32_t renderData) override;
};
