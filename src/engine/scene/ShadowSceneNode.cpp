/*
 * Chooses pass and depth testing for each pickup mesh by its parent's name. Registration settles
 * isShadow_, which render then reads, so it has to come first.
 */
#include "engine/scene/ShadowSceneNode.h"

#include "engine/scene/DepthTestOff.h"
#include "engine/scene/GameSceneManager.h"

#include <cstring>

namespace {

bool isShadowParent(const lumora::scene::ISceneNode* parent) {
    if (!parent) return false;
    const char* name = parent->getName();
    return std::strcmp(name, "shadow_PIVOT") == 0 || std::strcmp(name, "shadow") == 0;
}

} // namespace

bool ShadowSceneNode::registerPart(uint32_t part) {
    if (!getCurrentMesh()) return true;
    // Only ever set, never cleared: a mesh moved to another parent later stays a shadow.
    if (isShadowParent(getParent())) isShadow_ = true;
    const uint32_t pass = isShadow_ ? uint32_t{lumora::scene::ERP_AUTOMATIC} : uint32_t{GRP_SHADOW};
    return registerBuffers(part, pass, false);
}

void ShadowSceneNode::render(uint32_t renderData) {
    const boost::intrusive_ptr<lumora::video::CMaterial> material = MaterialOfDraw(*this, renderData);
    const DepthTestOff bracket(material.get(), !isShadow_);
    renderBuffer(renderData);
}
