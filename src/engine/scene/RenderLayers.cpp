/*
 * Sets or reads the render layer of nodes found by type in a subtree. The nodes read their layer
 * when they register, so a change shows from their next registration.
 */
#include "engine/scene/RenderLayers.h"

void SetRenderLayerOfType(lumora::scene::ISceneNode& node, uint32_t type, int32_t layer) {
    lumora::scene::ISceneNode::NodeList found;
    node.getSceneNodesFromType(type, found);
    for (const auto& each : found)
        if (auto* layered = dynamic_cast<RenderLayered*>(&*each)) layered->SetRenderLayer(layer);
}

void SetRenderLayerOfMeshes(lumora::scene::ISceneNode& node, int32_t layer) {
    SetRenderLayerOfType(node, lumora::scene::ESNT_DATABASE_MESH, layer);
}

void SetRenderLayerOfSkinnedMeshes(lumora::scene::ISceneNode& node, int32_t layer) {
    SetRenderLayerOfType(node, lumora::scene::ESNT_DATABASE_SKINNED_MESH, layer);
}

void SetRenderLayerOfModularMeshes(lumora::scene::ISceneNode& node, int32_t layer) {
    SetRenderLayerOfType(node, lumora::scene::ESNT_DATABASE_MODULAR_MESH, layer);
}

// Acts on particle-system nodes, not on meshes.
void SetRenderLayerOfGeometries(lumora::scene::ISceneNode& node, int32_t layer) {
    SetRenderLayerOfType(node, kParticleSystemNodeType, layer);
}

int32_t GetRenderLayerOfSkinnedMesh(lumora::scene::ISceneNode& node) {
    const boost::intrusive_ptr<lumora::scene::ISceneNode> found =
        node.getSceneNodeFromType(lumora::scene::ESNT_DATABASE_SKINNED_MESH);
    // Only the first node found counts; a null or unlayered one gives layer 3.
    const auto* layered = dynamic_cast<const RenderLayered*>(found.get());
    return layered ? layered->GetRenderLayer() : RenderLayered::kDefaultLayer;
}
