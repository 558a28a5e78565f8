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

} // namespace collada
} // namespace lumora
