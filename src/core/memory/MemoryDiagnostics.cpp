/*
 * Keeps two independent switches in atomics, both off at start, so threads can set and read them
 * without a lock.
 */
#include "core/memory/MemoryDiagnostics.h"

#include <atomic>

namespace {

std::atomic<bool> trackMemory{false};
std::atomic<bool> recordStack{false};

} // namespace

void SetTrackMemory(bool on) {
    trackMemory = on;
}
bool GetTrackMemory() {
    return trackMemory;
}
void SetRecordStack(bool on) {
    recordStack = on;
}
bool GetRecordStack() {
    return recordStack;
}
