#pragma once

#include "engine/scene/DepthTestOff.h"
#include "engine/scene/RenderLayers.h"
#include "lumora/collada/ParticleSystemSceneNode.h"

// The particle node of the layered factory: registers its draw in its render layer instead of the
// transparent pass; above layer 10 it draws without depth testing.
class LayeredParticleSystemSceneNode : public lumora::collada::CParticleSystemSceneNode,
                                       public RenderLayered {
public:
    using CParticleSystemSceneNode::CParticleSystemSceneNode;

    bool registerPart(uint32_t part) override {
        return registerInPass(part, static_cast<uint32_t>(GetRenderLayer()));
    }
    void render(uint32_t part) override {
        const boost::intrusive_ptr<lumora::video::CMaterial> material = getMaterial(0);
        const DepthTestOff bracket(material.get(), DrawsOverEverything());
        CParticleSystemSceneNode::render(part);
    }
};
