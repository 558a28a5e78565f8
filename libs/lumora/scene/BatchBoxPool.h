#pragma once

#include "lumora/math/Aabbox3d.h"

#include <cstddef>
#include <memory>
#include <set>
#include <vector>

namespace lumora {
namespace scene {

// Boxes of a batch's static segments, made in blocks: a released box is handed out again, the lowest
// free address first, so the live boxes stay packed at the front of the blocks.
class CBatchBoxPool {
public:
    // An empty box.
    core::aabbox3df* allocate();
    // Null is ignored.
    void release(core::aabbox3df* box);
    size_t getCapacity() const { return blocks_.size() * kBoxesPerBlock; }
    size_t getFreeCount() const { return free_.size(); }

private:
    static constexpr size_t kBoxesPerBlock = 64;

    std::vector<std::unique_ptr<core::aabbox3df[]>> blocks_;
    std::set<core::aabbox3df*> free_;
};

} // namespace scene
} // namespace lumora
