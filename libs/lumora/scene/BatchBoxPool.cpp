/*
 * Hands out boxes from fixed-size blocks and adds a block only when no box is free; blocks never
 * move, so a box's address holds for the pool's life.
 */
#include "lumora/scene/BatchBoxPool.h"

namespace lumora {
namespace scene {

core::aabbox3df* CBatchBoxPool::allocate() {
    if (free_.empty()) {
        blocks_.emplace_back(new core::aabbox3df[kBoxesPerBlock]);
        for (size_t i = 0; i < kBoxesPerBlock; ++i)
            free_.insert(&blocks_.back()[i]);
    }
    core::aabbox3df* box = *free_.begin();
    free_.erase(free_.begin());
    box->makeEmpty();
    return box;
}

void CBatchBoxPool::release(core::aabbox3df* box) {
    if (box) free_.insert(box);
}

} // namespace scene
} // namespace lumora
