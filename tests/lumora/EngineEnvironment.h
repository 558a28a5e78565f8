#pragma once

#include "lumora/core/EngineModules.h"
#include "twf/core/Globals.h"

#include <gtest/gtest.h>

#include <atomic>

namespace lumoratest {

// The framework's globals for the calling thread (thread-local storage and thread hooks), which the
// engine's per-thread state needs; released again at the end of the test. The outermost scope sets
// the globals up and takes them down; a scope on another thread only starts and ends that thread, and
// one nested on the same thread does nothing, so no thread's storage outlives its key.
class FrameworkThreadScope {
public:
    FrameworkThreadScope() : globals_(existingOrNewGlobals()) {
        if (openScopes()++ == 0)
            globals_.init();
        else if (scopesOnThisThread() == 0)
            globals_.onThreadStart();
        ++scopesOnThisThread();
    }
    ~FrameworkThreadScope() {
        --scopesOnThisThread();
        if (--openScopes() == 0)
            globals_.deinit();
        else if (scopesOnThisThread() == 0)
            globals_.onThreadEnd();
    }
    FrameworkThreadScope(const FrameworkThreadScope&) = delete;
    FrameworkThreadScope& operator=(const FrameworkThreadScope&) = delete;

private:
    // A worker thread's scope finds the globals its test made: creating them again would rewrite them
    // while other threads read them.
    static twf::Globals& existingOrNewGlobals() {
        twf::Globals* existing = twf::Globals::getInstance();
        return existing ? *existing : twf::Globals::create(0, nullptr);
    }

    static std::atomic<int>& openScopes() {
        static std::atomic<int> count{0};
        return count;
    }
    static int& scopesOnThisThread() {
        thread_local int count = 0;
        return count;
    }

    twf::Globals& globals_;
};

// A test that runs with the engine started on its thread (shared strings, the scratch heap).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(lumora::initEngine()); }
    void TearDown() override { EXPECT_TRUE(lumora::shutdownEngine()); }

    FrameworkThreadScope framework_;
};

} // namespace lumoratest
