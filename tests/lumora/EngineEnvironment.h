#pragma once

#include "lumora/core/EngineModules.h"
#include "twf/core/Globals.h"

#include <gtest/gtest.h>

namespace lumoratest {

// The framework's globals for the calling thread (thread-local storage and thread hooks), which the
// engine's per-thread state needs; released again at the end of the test.
class FrameworkThreadScope {
public:
    FrameworkThreadScope() : globals_(twf::Globals::create(0, nullptr)) { globals_.init(); }
    ~FrameworkThreadScope() { globals_.deinit(); }
    FrameworkThreadScope(const FrameworkThreadScope&) = delete;
    FrameworkThreadScope& operator=(const FrameworkThreadScope&) = delete;

private:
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
