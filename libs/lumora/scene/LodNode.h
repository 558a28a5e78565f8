#pragma once

#include "lumora/scene/ISceneNode.h"

#include <boost/intrusive_ptr.hpp>

#include <vector>

namespace lumora {
namespace scene {

// One entry of a level-of-detail node's tree. The entry's level is its depth from the coarse end: the
// root entry stands for the coarsest level, its children for the next finer one, and so on. At the
// entry's own level its level node shows this part of the model; at finer levels the finer nodes and
// what the child entries show take its place.
struct SLodNode {
    boost::intrusive_ptr<ISceneNode> levelNode;
    SLodNode* parent = nullptr;
    std::vector<boost::intrusive_ptr<ISceneNode>> finerNodes;
    std::vector<SLodNode*> children;

    // A fresh entry from the process-wide pool.
    static SLodNode* create();
    // Gives the entry, its child entries and the node references they hold back to the pool.
    static void destroy(SLodNode* entry);
};

} // namespace scene
} // namespace lumora
