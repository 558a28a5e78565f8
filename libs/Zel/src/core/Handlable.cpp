/*
 * Counts the handles on an object under its own mutex, never letting the count fall below zero.
 */
#include "zel/core/Handlable.h"

namespace zel {

void Handlable::AddHandle() {
    ZelMutexLock hold(mutex);
    ++handleCount_;
}

void Handlable::RemoveHandle() {
    ZelMutexLock hold(mutex);
    if (handleCount_ > 0) --handleCount_;
}

int32_t Handlable::GetHandleCount() {
    ZelMutexLock hold(mutex);
    return handleCount_;
}

} // namespace zel
