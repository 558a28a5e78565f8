/*
 * Registers each buffer of the current mesh as a draw of its own and later draws it with driver
 * batching off. The draw item made at registration tells the draws of one node apart.
 */
#include "engine/scene/LayeredModularSkinnedMeshSceneNode.h"

#include "lumora/scene/SceneManager.h"

#include <cstdint>

bool LayeredModularSkinnedMeshSceneNode::registerPart(uint32_t part) {
    lumora::collada::IMesh* mesh = getCurrentMesh();
    lumora::scene::CSceneManager* manager = getSceneManager();
    // Without a mesh or manager nothing is registered, yet the answer is still true.
    if (!mesh || !manager) return true;
    lumora::video::IVideoDriver* driver = manager->getVideoDriver();
    lumora::scene::INodeRegisterer* registerer = manager->getRegisterer();
    for (uint32_t i = 0; i < mesh->getMeshBufferCount(); ++i) {
        // The mesh still prepares the buffer; its answer does not decide.
        if (driver) mesh->onPrepareBufferForRendering(0, driver, i);
        // The index travels inside the pointer value, raised by one: buffer 0 becomes 1, buffer 2
        // becomes 3, so no draw carries null.
        void* const drawItem = reinterpret_cast<void*>(static_cast<uintptr_t>(i + 1));
        registerer->registerNodeForRendering(this, part, mesh->getMaterial(i), drawItem,
                                             static_cast<uint32_t>(GetRenderLayer()), nullptr,
                                             lumora::scene::INodeRegisterer::kNodeLayer);
    }
    return true;
}

void LayeredModularSkinnedMeshSceneNode::render(uint32_t renderData) {
    lumora::scene::CSceneManager* manager = getSceneManager();
    lumora::video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    // Remembered so that the option returns to its earlier state, not simply to on.
    const bool batching = driver && driver->isOptionOn(lumora::video::EDO_BATCHING);
    if (driver) driver->setOption(lumora::video::EDO_BATCHING, false);
    LayeredColladaNode::render(renderData);
    if (driver) driver->setOption(lumora::video::EDO_BATCHING, batching);
}
