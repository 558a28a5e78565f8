/*
 * Runs an allocator under four threads that mark each block they get and check the marks just
 * before release, so a block given to two owners at once shows up as damage. A thread keeps a
 * window of its newest blocks and, as they age out, puts those from even rounds into the next
 * thread's mailbox and releases the rest itself. Once all four have finished allocating, each
 * empties its mailbox a last time, and the totals are returned after the joins.
 */
#include "BlockStress.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace gametest {
namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 20000;
constexpr size_t kLiveBlocks = 120;
// Below, at and above pool sizes; the largest is above every pool of the tests' tables.
constexpr size_t kSizes[] = {16, 24, 40, 100, 128, 300, 512, 700};

struct Header {
    uint32_t owner;
    uint32_t round;
};

// The cast keeps the low eight bits: owner 3 in round 200 gives 293, stored as 37.
uint8_t fillByte(const Header& header) {
    return static_cast<uint8_t>(header.owner * 31 + header.round);
}

// The size has to be at least the 8 bytes of a Header, or the length of the memset would wrap
// around; the smallest entry of kSizes is 16.
void fill(void* block, size_t size, uint32_t owner, uint32_t round) {
    const Header header{owner, round};
    std::memcpy(block, &header, sizeof(header));
    std::memset(static_cast<char*>(block) + sizeof(header), fillByte(header), size - sizeof(header));
}

bool intact(const void* block, size_t size, uint32_t owner, uint32_t round) {
    Header header{};
    std::memcpy(&header, block, sizeof(header));
    if (header.owner != owner || header.round != round) return false;
    const auto* bytes = static_cast<const uint8_t*>(block);
    for (size_t i = sizeof(header); i < size; ++i)
        if (bytes[i] != fillByte(header)) return false;
    return true;
}

struct Held {
    void* block;
    size_t size;
    uint32_t owner;
    uint32_t round;
};

struct Mailbox {
    std::mutex mutex;
    std::vector<Held> blocks;
};

} // namespace

StressResult stressAcrossThreads(const StressAllocator& allocator) {
    Mailbox mailboxes[kThreads];
    std::atomic<int> damaged{0}, freedElsewhere{0}, spilled{0};
    std::mutex doneMutex;
    std::condition_variable allDone;
    int producing = kThreads;

    auto check = [&](const Held& held) {
        if (!intact(held.block, held.size, held.owner, held.round)) ++damaged;
        allocator.release(held.block);
    };
    auto emptyMailbox = [&](int thread) {
        std::vector<Held> received;
        {
            // Only the swap happens under the lock, so the sending thread is not held up by the
            // checks and releases.
            std::lock_guard<std::mutex> hold(mailboxes[thread].mutex);
            received.swap(mailboxes[thread].blocks);
        }
        for (const Held& held : received)
            check(held);
        freedElsewhere += static_cast<int>(received.size());
    };

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const auto owner = static_cast<uint32_t>(t);
            std::deque<Held> mine;
            for (uint32_t round = 0; round < kRounds; ++round) {
                // 7 and the 8 sizes share no factor, so eight rounds in a row use each size once:
                // thread 0 starts with 16, 700, 512.
                const size_t size = kSizes[(round * 7 + owner) % std::size(kSizes)];
                Held held{allocator.allocate(size), size, owner, round};
                if (allocator.spilled && allocator.spilled(held.block, size)) ++spilled;
                fill(held.block, size, owner, round);
                mine.push_back(held);
                if (mine.size() > kLiveBlocks) {
                    const Held oldest = mine.front();
                    mine.pop_front();
                    if (oldest.round % 2 == 0) {
                        Mailbox& next = mailboxes[(t + 1) % kThreads];
                        std::lock_guard<std::mutex> hold(next.mutex);
                        next.blocks.push_back(oldest);
                    } else {
                        check(oldest);
                    }
                }
                if (round % 64 == 0) emptyMailbox(t);
            }
            for (const Held& held : mine)
                check(held);
            // Blocks may still arrive until every thread is done allocating.
            std::unique_lock<std::mutex> hold(doneMutex);
            // A thread counts down after its last push into a mailbox, so at zero no mailbox can
            // grow any more and one more emptying leaves nothing behind.
            if (--producing == 0) allDone.notify_all();
            allDone.wait(hold, [&] { return producing == 0; });
            hold.unlock();
            emptyMailbox(t);
        });
    for (std::thread& thread : threads)
        thread.join();
    return StressResult{damaged.load(), freedElsewhere.load(), spilled.load()};
}

} // namespace gametest
