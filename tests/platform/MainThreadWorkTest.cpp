#include "platform/app/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

TEST(MainThreadWorkTest, WorkSentAndWaitedForRunsOnTheLoopsThread) {
    platform::RunLoop& loop = platform::RunLoop::main();
    int ranHere = 0;
    loop.performOnMainThreadAndWait([&ranHere] { ++ranHere; }); // on the loop's thread: at once
    EXPECT_EQ(ranHere, 1);

    std::thread::id ranOn;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        loop.performOnMainThreadAndWait([&ranOn] { ranOn = std::this_thread::get_id(); });
        returned = true;
    });
    // The worker waits until the loop turns.
    while (!loop.runOnce())
        std::this_thread::yield();
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// A worker still posting while the process exits (a transfer's last report) finds the loop alive.
TEST(MainThreadWorkDeathTest, WorkPostedWhileTheProcessExitsDoesNotCorruptTheLoop) {
    EXPECT_EXIT(
        {
            platform::RunLoop& loop = platform::RunLoop::main();
            std::thread([&loop] {
                for (;;)
                    loop.performOnMainThread([] {});
            }).detach();
            while (!loop.runOnce())
                std::this_thread::yield();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
