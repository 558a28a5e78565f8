/*
 * Checks which allocator serves each way of getting memory: plain new, the game's own form of new,
 * the hooks of the libraries and the Lua allocator. A test asks UnitHeap whether a block lies in a
 * pool, and compares the assigned counts of the pools before and after to prove that blocks were
 * handed back. InstallLibraryHooks is called by each test that relies on it, so it has to bear
 * being called repeatedly in one process.
 */
#include "core/memory/GameNew.h"
#include "core/memory/LibraryHooks.h"
#include "core/memory/UnitHeap.h"
#include "lumora/core/EngineAllocation.h"
#include "plume/base/Allocation.h"
#include "plume/base/CountedBuffer.h"
#include "twf/core/Memory.h"
#include "twwebtools/Memory.h"
#include "twwebtools/MutableData.h"

#include <gtest/gtest.h>

#include <openssl/crypto.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

bool inAPool(const void* block) {
    return UnitHeap::PoolHolding(block) >= 0;
}

// Pool blocks where the pools are built in; the system allocator otherwise.
bool fromTheHeapsAllocator(const void* block) {
    // With the pools on, the block must lie in one; with them off, it must not. One comparison
    // covers both builds.
    return inAPool(block) == UnitHeap::PoolsEnabled();
}

// Gives one count per pool, so a block returned to the wrong pool shows up even when the total is
// right.
std::vector<int> assignedCounts() {
    std::vector<int> counts;
    for (int i = 0; i < UnitHeap::PoolCount(); ++i)
        counts.push_back(UnitHeap::GetPoolStats(i).assigned);
    return counts;
}

struct Probe {
    int value[6] = {1, 2, 3, 4, 5, 6};
};

class AllocationHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pools must exist before a test takes its first snapshot of their counts.
        UnitHeap::Free(UnitHeap::Alloc(0, 1, nullptr, 0)); // builds the pools
    }
};

TEST_F(AllocationHooksTest, PlainNewTakesTheSystemAllocatorAndDeleteHandsItBack) {
    const std::vector<int> before = assignedCounts();
    auto* probe = new Probe();
    EXPECT_FALSE(inAPool(probe));
    delete probe;
    auto* array = new int[4];
    EXPECT_FALSE(inAPool(array));
    delete[] array;
    EXPECT_EQ(assignedCounts(), before);
}

// The three extra arguments choose the game's form of new, but the delete is the ordinary one. It
// gets nothing but the address and must find out from it where the block belongs. The value 6
// shows that the constructor ran on the pool block.
TEST_F(AllocationHooksTest, GameNewTakesAPoolBlockThatDeleteReturns) {
    const std::vector<int> before = assignedCounts();
    auto* probe = new (0, nullptr, 0) Probe();
    EXPECT_TRUE(fromTheHeapsAllocator(probe));
    EXPECT_EQ(probe->value[5], 6);
    delete probe;
    auto* array = new (0, nullptr, 0) Probe[3];
    EXPECT_TRUE(fromTheHeapsAllocator(array));
    delete[] array;
    EXPECT_EQ(assignedCounts(), before);
}

// The forms with extra arguments are called by name, because the language calls them by itself
// only when a constructor throws.
TEST_F(AllocationHooksTest, DeleteOfNullDoesNothingInEveryForm) {
    const std::vector<int> before = assignedCounts();
    Probe* none = nullptr;
    delete none;
    delete[] none;
    ::operator delete(nullptr, 0, nullptr, 0);
    ::operator delete[](nullptr, 0, nullptr, 0);
    ::operator delete(nullptr, std::nothrow);
    EXPECT_EQ(assignedCounts(), before);
}

TEST_F(AllocationHooksTest, ThrowingNewThrowsBadAllocWhenMemoryRunsOut) {
    if (!UnitHeap::PoolsEnabled()) GTEST_SKIP() << "the sanitizers' allocator ends the program instead";
    // Half the range of size_t is more than a system can supply. Being volatile, the size is not
    // known to the compiler, which could otherwise judge the request while building.
    volatile size_t huge = static_cast<size_t>(-1) / 2;
    void* block = nullptr;
    EXPECT_THROW(block = ::operator new(huge), std::bad_alloc);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
}

TEST_F(AllocationHooksTest, FrameworkHookServesFromThePoolsOnceInstalled) {
    InstallLibraryHooks();
    const std::vector<int> before = assignedCounts();
    void* block = TwfAlloc(100);
    EXPECT_TRUE(fromTheHeapsAllocator(block));
    TwfFree(block);
    EXPECT_EQ(assignedCounts(), before);
}

// Two kinds of block meet one free function: a small one from the pools and one too large for
// them. It has to tell them apart and accept null as well.
TEST_F(AllocationHooksTest, EngineHookServesFromThePoolsOnceInstalled) {
    InstallLibraryHooks();
    const std::vector<int> before = assignedCounts();
    void* plain = EngineAlloc(40, 0);
    void* hinted = EngineAlloc(4000, 1); // above the largest pool
    EXPECT_TRUE(fromTheHeapsAllocator(plain));
    EXPECT_FALSE(inAPool(hinted));
    EngineFree(plain);
    EngineFree(hinted);
    EngineFree(nullptr);
    EXPECT_EQ(assignedCounts(), before);
}

TEST_F(AllocationHooksTest, PlayerBlocksComeFromThePoolsOnceInstalled) {
    InstallLibraryHooks();
    const std::vector<int> before = assignedCounts();
    void* block = plume::allocate(40);
    auto* shared = new plume::counted_buffer;
    EXPECT_TRUE(fromTheHeapsAllocator(block));
    EXPECT_TRUE(fromTheHeapsAllocator(shared));
    // The 40 bytes grow to 80. The block may move, so the old pointer is replaced by the result,
    // and the equal counts at the end show that the old block was not leaked.
    block = plume::reallocate(block, 80, 40);
    EXPECT_TRUE(fromTheHeapsAllocator(block));
    plume::deallocate(block);
    delete shared;
    EXPECT_EQ(assignedCounts(), before);
}

TEST_F(AllocationHooksTest, WebToolsObjectsAndBuffersComeFromThePoolsOnceInstalled) {
    InstallLibraryHooks();
    const std::vector<int> before = assignedCounts();
    auto* data = new twwt::MutableData(16);
    ASSERT_TRUE(data->AppendData("abc", 3));
    const void* bytes = nullptr;
    size_t size = 0;
    // The bytes belong to the data object. They are checked apart from it because object and
    // buffer are separate allocations, and deleting the object must return both.
    data->GetData(bytes, size);
    EXPECT_TRUE(fromTheHeapsAllocator(data));
    EXPECT_TRUE(fromTheHeapsAllocator(bytes));
    auto* block = static_cast<char*>(TwwtNew(40, twwt::kAllocationHint, __FILE__, "test", __LINE__));
    EXPECT_TRUE(fromTheHeapsAllocator(block));
    // Five bytes include the terminator, so the comparison after the growth from 40 to 80 reads a
    // complete string.
    std::memcpy(block, "kept", 5);
    block = static_cast<char*>(TwwtRealloc(block, 80, twwt::kAllocationHint, __FILE__, __LINE__));
    EXPECT_TRUE(fromTheHeapsAllocator(block));
    EXPECT_STREQ("kept", block);
    TwwtFree(block);
    delete data;
    EXPECT_EQ(assignedCounts(), before);
}

// OpenSSL takes allocators only before its first allocation, which any earlier test of the process may
// have made: the check runs in a process started afresh for it.
TEST_F(AllocationHooksTest, CryptoAllocationsComeFromThePools) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // This style runs the test program again for the child process, where the default would fork
    // the current one with OpenSSL's state in it. The flag is shared by later tests, hence the
    // saved value.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallCryptoAllocators();
            void* block = CRYPTO_malloc(40, __FILE__, __LINE__);
            const bool pooled = block && fromTheHeapsAllocator(block);
            CRYPTO_free(block, __FILE__, __LINE__);
            std::exit(pooled ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "OpenSSL allocated before the allocators were installed";
    GTEST_FLAG_SET(death_test_style, style);
}

// The last two arguments are the old and the new size. Shrinking from 100 to 40 keeps the address;
// growing back to 100 gives a new block, although the old one once held as much, and carries over
// the 40 bytes. They start at 1, so zeroed memory would not pass.
TEST_F(AllocationHooksTest, LuaBlocksShrinkInPlaceAndGrowByCopying) {
    auto* block = static_cast<unsigned char*>(LuaAlloc(nullptr, nullptr, 0, 100));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(LuaAlloc(nullptr, block, 100, 40), block);
    for (int i = 0; i < 40; ++i)
        block[i] = static_cast<unsigned char>(i + 1);
    auto* grown = static_cast<unsigned char*>(LuaAlloc(nullptr, block, 40, 100));
    EXPECT_NE(grown, block);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(grown[i], i + 1);
    // A new size of 0 frees the block and returns null, and it does the same when there is no
    // block.
    EXPECT_EQ(LuaAlloc(nullptr, grown, 100, 0), nullptr);
    EXPECT_EQ(LuaAlloc(nullptr, nullptr, 0, 0), nullptr);
}

} // namespace
