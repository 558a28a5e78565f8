/*
 * Holds a target set's values for several slots in one process-buffer block, which resize swaps
 * for a new one, clear zeroes and the destructor gives back.
 */
#include "lumora/collada/BlendingBuffer.h"

#include "lumora/core/ProcessBufferHeap.h"

#include <cstring>

namespace lumora {
namespace collada {
namespace detail {

CBlendingBuffer::~CBlendingBuffer() {
    core::releaseProcessBuffer(data_);
}

bool CBlendingBuffer::resize(int32_t slots) {
    if (slots == slotCount_ && data_) return true;
    core::releaseProcessBuffer(data_);
    data_ = nullptr;
    slotCount_ = 0;
    const size_t bytes = static_cast<size_t>(targetSet->totalValueSize) * static_cast<size_t>(slots);
    // Asking for at least one byte keeps a null result meaning failure, even for zero slots or an
    // empty set.
    data_ = static_cast<uint8_t*>(core::allocProcessBuffer(bytes > 0 ? bytes : 1));
    if (!data_) return false;
    slotCount_ = slots;
    return true;
}

void CBlendingBuffer::clear() {
    if (data_)
        std::memset(data_, 0,
                    static_cast<size_t>(targetSet->totalValueSize) * static_cast<size_t>(slotCount_));
}

} // namespace detail
} // namespace collada
} // namespace lumora
