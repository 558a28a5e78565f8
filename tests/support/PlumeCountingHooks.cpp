#include "support/PlumeCountingHooks.h"

#include "plume/base/Allocation.h"

#include <cstdlib>

namespace testsupport {

namespace {

size_t allocations = 0;
size_t releases = 0;
size_t bytes = 0;

void* countingAllocate(size_t size) {
    ++allocations;
    bytes += size;
    return std::malloc(size != 0 ? size : 1);
}

void countingFree(void* block) {
    ++releases;
    std::free(block);
}

} // namespace

PlumeCountingHooks::PlumeCountingHooks() {
    allocations = releases = bytes = 0;
    plume::setAllocationHooks(&countingAllocate, &countingFree);
}

PlumeCountingHooks::~PlumeCountingHooks() {
    plume::setAllocationHooks(nullptr, nullptr);
}

size_t PlumeCountingHooks::allocated() {
    return allocations;
}

size_t PlumeCountingHooks::allocatedBytes() {
    return bytes;
}

size_t PlumeCountingHooks::freed() {
    return releases;
}

} // namespace testsupport
