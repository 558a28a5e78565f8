#pragma once

#include "twf/core/Globals.h"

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

} // namespace lumoratest
