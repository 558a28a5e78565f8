#include "lumora/scene/LodNode.h"

#include "lumora/core/EngineAllocation.h"

#include "twf/thread/SpinLock.h"

#include <boost/pool/object_pool.hpp>

#include <mutex>

namespace lumora {
namespace scene {
namespace {

// Scene databases may build their level-of-detail trees off the render thread. Entries still
// allocated when the process ends are destroyed with the pool.
struct SLodNodePool {
    twf::SpinLock lock;
    boost::object_pool<SLodNode, EngineUserAllocator> entries{32};
};

SLodNodePool& pool() {
    static SLodNodePool instance;
    return instance;
}

} // namespace

SLodNode* SLodNode::create() {
    std::lock_guard<twf::SpinLock> guard(pool().lock);
    return pool().entries.construct();
}

void SLodNode::destroy(SLodNode* entry) {
    if (!entry) return;
    for (SLodNode* child : entry->children)
        destroy(child);
    std::lock_guard<twf::SpinLock> guard(pool().lock);
    pool().entries.destroy(entry);
}

} // namespace scene
} // namespace lumora
