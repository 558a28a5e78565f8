#pragma once

#include "lumora/core/EngineModules.h"
#include "twf/core/Globals.h"

namespace testsupport {

// The framework's globals and the started engine on the calling thread (shared strings, the per-thread
// scratch heap), for programs outside a test fixture such as the benchmarks; stopped again at the end.
class EngineScope {
public:
    EngineScope() : globals_(twf::Globals::create(0, nullptr)) {
        globals_.init();
        lumora::initEngine();
    }
    ~EngineScope() {
        lumora::shutdownEngine();
        globals_.deinit();
    }
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

private:
    twf::Globals& globals_;
};

} // namespace testsupport
