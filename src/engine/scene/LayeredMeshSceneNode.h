#pragma once

#include "engine/scene/DepthTestOff.h"
#include "engine/scene/RenderLayers.h"
#include "lumora/collada/MeshSceneNode.h"
#include "lumora/scene/SceneNodeFlags.h"

// An engine collada mesh node that registers its draws in its render layer instead of pass 3 (still in
// the view pass when the node asks for it); above layer 10 it draws without depth testing.
template <class EngineNode> class LayeredColladaNode : public EngineNode, public RenderLayered {
public:
    using EngineNode::EngineNode;

    bool registerPart(uint32_t part) override {
        return this->registerBuffers(part, static_cast<uint32_t>(GetRenderLayer()),
                                     (this->getFlags() & lumora::scene::ESNF_SUBCLASS) != 0);
    }
    void render(uint32_t renderData) override {
        const boost::intrusive_ptr<lumora::video::CMaterial> material = MaterialOfDraw(*this, renderData);
        const DepthTestOff bracket(material.get(), DrawsOverEverything());
        this->renderBuffer(renderData);
    }
};

class LayeredMeshSceneNode : public LayeredColladaNode<lumora::collada::CMeshSceneNode> {
public:
    using LayeredColladaNode::LayeredColladaNode;
};
