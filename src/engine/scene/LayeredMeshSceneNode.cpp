/*
 * Registers a mesh's buffers in the node's render layer and draws them one by one; draw data
 * counts from one, so 3 picks material 2 and 0 picks none.
 */
#include "engine/scene/LayeredMeshSceneNode.h"

#include "engine/scene/DepthTestOff.h"
#include "lumora/scene/SceneNodeFlags.h"

bool LayeredMeshSceneNode::registerPart(uint32_t part) {
    return registerBuffers(part, static_cast<uint32_t>(GetRenderLayer()),
                           (getFlags() & lumora::scene::ESNF_SUBCLASS) != 0);
}

void LayeredMeshSceneNode::render(uint32_t renderData) {
    const boost::intrusive_ptr<lumora::video::CMaterial> material =
        renderData > 0 ? getMaterial(renderData - 1) : nullptr;
    // Must stay alive across renderBuffer.
    const DepthTestOff bracket(material.get(), DrawsOverEverything());
    renderBuffer(renderData);
}
