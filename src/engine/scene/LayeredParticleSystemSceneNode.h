#pragma once

#include "engine/scene/RenderLayers.h"
#include "lumora/collada/ParticleSystemSceneNode.h"

// The particle node of the layered factory: registers its draw in its render layer instead of the
// transparent pass.
class LayeredParticleSystemSceneNode : public lumora::collada::CParticleSystemSceneNode,
                                       public RenderLayered {
public:
    using CParticleSystemSceneNode::CParticleSystemSceneNode;

    bool registerPart(uint32_t part) override {
        return registerInPass(part, static_cast<uint32_t>(GetRenderLayer()));
    }
};
