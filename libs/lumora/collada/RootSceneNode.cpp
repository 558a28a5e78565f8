#include "lumora/collada/RootSceneNode.h"

#include <algorithm>
#include <cstring>

namespace lumora {
namespace collada {

CRootSceneNode::~CRootSceneNode() {
    // The list's own releases must not call back into it.
    for (const boost::intrusive_ptr<video::CMaterial>& material : materials_)
        material->setOwner(nullptr);
}

void CRootSceneNode::addMaterial(const boost::intrusive_ptr<video::CMaterial>& material) {
    if (!material) return;
    material->setOwner(this);
    materials_.push_back(material);
}

void CRootSceneNode::removeMaterial(video::CMaterial* material) {
    const auto found = std::find(materials_.begin(), materials_.end(), material);
    if (found == materials_.end()) return;
    const boost::intrusive_ptr<video::CMaterial> released = std::move(*found);
    materials_.erase(found);
}

boost::intrusive_ptr<video::CMaterial> CRootSceneNode::getMaterialByName(const char* name) const {
    if (!name) return nullptr;
    for (const boost::intrusive_ptr<video::CMaterial>& material : materials_)
        if (std::strcmp(material->getName(), name) == 0) return material;
    return nullptr;
}

void CRootSceneNode::addLightParameterBinding(const boost::intrusive_ptr<video::CMaterial>& material,
                                              uint16_t parameter, uint32_t index, const char* lightName) {
    SLightParameterBinding binding;
    binding.lightName = lightName ? lightName : "";
    binding.material = material;
    binding.parameter = parameter;
    binding.index = index;
    pendingLightBindings_.push_back(std::move(binding));
}

void CRootSceneNode::addLightParameterBinding(const boost::intrusive_ptr<video::CMaterialRenderer>& renderer,
                                              uint16_t parameter, uint32_t index, const char* lightName) {
    SLightParameterBinding binding;
    binding.kind = 1;
    binding.lightName = lightName ? lightName : "";
    binding.renderer = renderer;
    binding.parameter = parameter;
    binding.index = index;
    pendingLightBindings_.push_back(std::move(binding));
}

bool CRootSceneNode::registerPart(uint32_t part) {
    if (!walkIn_) runDatabaseModelPass(time_);
    return true;
}

boost::intrusive_ptr<scene::ISceneNode> CRootSceneNode::clone() {
    boost::intrusive_ptr<CRootSceneNode> copy(new CRootSceneNode(getID()));
    copy->cloneEmptyMembers(this);
    copy->walkIn_ = walkIn_;
    copy->time_ = time_;
    return copy;
}

scene::ILODSelector* CRootSceneNode::getLODSelector(const char* id) const {
    const auto found = lodSelectors_.find(id ? id : "");
    return found == lodSelectors_.end() ? nullptr : found->second.get();
}

void CRootSceneNode::setLODSelector(const char* id,
                                    const boost::intrusive_ptr<scene::ILODSelector>& selector) {
    lodSelectors_[id ? id : ""] = selector;
}

} // namespace collada
} // namespace lumora
