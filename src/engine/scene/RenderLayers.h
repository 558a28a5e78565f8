#pragma once

#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"

#include <cstdint>

// The collada particle-system node's type.
constexpr uint32_t kParticleSystemNodeType = lumora::scene::makeTypeCode("daeg");

// What a node with a render layer adds: the render pass it registers its draws in. Layers above 10
// draw without depth testing.
class RenderLayered {
public:
    static constexpr int32_t kDefaultLayer = 3;
    static constexpr int32_t kLastDepthTestedLayer = 10;

    int32_t GetRenderLayer() const { return renderLayer_; }
    void SetRenderLayer(int32_t layer) { renderLayer_ = layer; }
    bool DrawsOverEverything() const { return renderLayer_ > kLastDepthTestedLayer; }

protected:
    RenderLayered() = default;
    ~RenderLayered() = default;

private:
    int32_t renderLayer_ = kDefaultLayer;
};

// Gives every layered node of the type in the subtree (the node included) the layer; nodes of the type
// made by another factory stay as they are.
void SetRenderLayerOfType(lumora::scene::ISceneNode& node, uint32_t type, int32_t layer);
void SetRenderLayerOfMeshes(lumora::scene::ISceneNode& node, int32_t layer);
void SetRenderLayerOfSkinnedMeshes(lumora::scene::ISceneNode& node, int32_t layer);
void SetRenderLayerOfModularMeshes(lumora::scene::ISceneNode& node, int32_t layer);
void SetRenderLayerOfGeometries(lumora::scene::ISceneNode& node, int32_t layer);
// The layer of the first skinned mesh node of the subtree; the default layer when it is not layered
// or there is none.
int32_t GetRenderLayerOfSkinnedMesh(lumora::scene::ISceneNode& node);
