/*
 * Builds a node at the origin with no rotation, unit scale and a box from -1 to 1 on each axis,
 * and clones it by copying into a fresh node.
 */
#include "lumora/scene/EmptySceneNode.h"

namespace lumora {
namespace scene {

CEmptySceneNode::CEmptySceneNode(int32_t id)
    : ISceneNode(id, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(),
                 core::vector3df(1.0f, 1.0f, 1.0f)),
      box_(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f) {}

boost::intrusive_ptr<ISceneNode> CEmptySceneNode::clone() {
    // The copy has this exact type, so a subclass that needs its own type cloned must override
    // this method.
    boost::intrusive_ptr<CEmptySceneNode> copy(new CEmptySceneNode(getID()));
    copy->cloneEmptyMembers(this);
    return copy;
}

void CEmptySceneNode::cloneEmptyMembers(CEmptySceneNode* source) {
    cloneMembers(source);
    box_ = source->box_;
}

} // namespace scene
} // namespace lumora
