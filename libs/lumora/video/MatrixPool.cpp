/*
 * Hands out matrix storage from one shared pool, with a single lock held around both taking and
 * returning a block.
 */
#include "lumora/video/MatrixPool.h"

#include "lumora/core/EngineAllocation.h"
#include "lumora/core/MatrixPoolLock.h"

#include <boost/pool/pool.hpp>

#include <mutex>
#include <new>

namespace lumora {
namespace video {
namespace {

boost::pool<EngineUserAllocator>& matrixPool() {
    static boost::pool<EngineUserAllocator> pool(sizeof(core::matrix4));
    return pool;
}

} // namespace

core::matrix4* takePooledMatrix() {
    void* block;
    {
        std::lock_guard<twf::SpinLock> guard(core::MatrixPoolLock);
        block = matrixPool().malloc();
    }
    // Construction needs no lock, since the block already belongs to this caller; an exhausted
    // pool gives null.
    return block ? new (block) core::matrix4(core::matrix4::EM4CONST_NOTHING) : nullptr;
}

void givePooledMatrix(core::matrix4* matrix) {
    if (!matrix) return;
    std::lock_guard<twf::SpinLock> guard(core::MatrixPoolLock);
    matrixPool().free(matrix);
}

} // namespace video
} // namespace lumora
