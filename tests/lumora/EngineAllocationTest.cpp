/*
 * Installs a recording pair of allocation hooks, allocates and releases through the engine's
 * functions, and checks from two shared lists which calls reached the hooks.
 */
#include "lumora/core/EngineAllocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<int32_t> flagsSeen;
std::vector<void*> released;

void* recordingAlloc(size_t size, int32_t flag) {
    flagsSeen.push_back(flag);
    return std::malloc(size);
}

void recordingFree(void* block) {
    released.push_back(block);
    std::free(block);
}

TEST(EngineAllocationTest, InstalledHooksReceiveEveryCallButNullReleases) {
    flagsSeen.clear();
    released.clear();
    lumora::setAllocationHooks(&recordingAlloc, &recordingFree);
    void* block = EngineAlloc(64, 1);
    EngineFree(block);
    // Must leave no entry: the list is expected to hold the block alone.
    EngineFree(nullptr);
    lumora::setAllocationHooks(nullptr, nullptr);
    EXPECT_EQ(flagsSeen, std::vector<int32_t>{1});
    EXPECT_EQ(released, std::vector<void*>{block});
    // Back on the system allocator.
    void* plain = EngineAlloc(0, 0);
    EXPECT_NE(plain, nullptr);
    EngineFree(plain);
    // Still one entry, so this last release did not pass through recordingFree.
    EXPECT_EQ(released.size(), 1u);
}

} // namespace
