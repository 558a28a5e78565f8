#include "lumora/collada/RootSceneNode.h"

namespace lumora {
namespace collada {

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
