#include "lumora/scene/SRenderTree.h"

#include "lumora/core/EngineAllocation.h"

#include "twf/thread/SpinLock.h"

#include <boost/pool/pool.hpp>

#include <mutex>
#include <new>

namespace lumora {
namespace scene {
namespace {

// The game's batching builds trees off the render thread, so the pool takes a lock.
struct SRenderTreePool {
    twf::SpinLock lock;
    boost::pool<EngineUserAllocator> records{sizeof(SRenderTree)};
};

SRenderTreePool& pool() {
    static SRenderTreePool instance;
    return instance;
}

} // namespace

SRenderTree* SRenderTree::create() {
    void* block;
    {
        std::lock_guard<twf::SpinLock> guard(pool().lock);
        block = pool().records.malloc();
    }
    return block ? new (block) SRenderTree() : nullptr;
}

void SRenderTree::release(SRenderTree* tree) {
    if (!tree) return;
    for (SRenderTree* child : tree->children)
        release(child);
    tree->~SRenderTree();
    std::lock_guard<twf::SpinLock> guard(pool().lock);
    pool().records.free(tree);
}

} // namespace scene
} // namespace lumora
