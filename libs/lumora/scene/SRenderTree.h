#pragma once

#include <cstdint>
#include <list>

namespace lumora {
namespace scene {

class ISceneNode;

// A render tree mirrors a subtree of nodes: a group lists its node's leaf first, then one group per
// child. Records come from one process-wide pool; whoever asks a node for a tree owns its records.
struct SRenderTree {
    enum EKind : int32_t { ERT_LEAF = 0, ERT_GROUP = 1, ERT_LOD = 2 };

    // A record from the pool: a leaf naming no node, with no entries; null when memory ran out.
    static SRenderTree* create();
    // Gives the record and, recursively, its entries back to the pool.
    static void release(SRenderTree* tree);

    int32_t kind = ERT_LEAF;
    ISceneNode* node = nullptr;
    std::list<SRenderTree*> children;
};

} // namespace scene
} // namespace lumora
