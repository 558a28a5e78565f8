#pragma once

#include "lumora/scene/ISceneNode.h"

namespace lumora {
namespace scene {

// What a visit step answers: go into the node's children, pass over them, or end the walk.
enum class EWalkStep { DESCEND, SKIP, STOP };

// The one walk over a subtree: pre-order, depth first, children in list order, the start node
// included and its siblings never. It follows parent and sibling links, so it neither recurses nor
// allocates. A walk that clears the move bit (8) clears it on each node it descended into once it
// leaves that node's subtree, so a node's parent still carries the bit while the node updates.
class SSceneNodeWalker {
public:
    // Answers the number of nodes visited.
    template <class Visit>
    static uint32_t walk(ISceneNode* start, Visit&& visit, bool clearsMoveBit = false) {
        uint32_t visited = 0;
        ISceneNode* node = start;
        for (;;) {
            ++visited;
            const EWalkStep step = visit(node);
            if (step == EWalkStep::STOP) return visited;
            const bool descended = step == EWalkStep::DESCEND;
            if (descended && !node->children_.empty()) {
                node = &node->children_.front();
                continue;
            }
            if (descended && clearsMoveBit) node->flags_ &= ~ESNF_ABSOLUTE_DIRTY;
            node = nextAfterSubtree(start, node, clearsMoveBit);
            if (!node) return visited;
        }
    }

private:
    // The node after the subtree of `node`, climbing out of finished parents; null at the walk's end.
    static ISceneNode* nextAfterSubtree(ISceneNode* start, ISceneNode* node, bool clearsMoveBit) {
        while (node != start) {
            ISceneNode* parent = node->parent_;
            auto next = ++parent->children_.iterator_to(*node);
            if (next != parent->children_.end()) return &*next;
            node = parent;
            if (clearsMoveBit) node->flags_ &= ~ESNF_ABSOLUTE_DIRTY;
        }
        return nullptr;
    }
};

} // namespace scene
} // namespace lumora
