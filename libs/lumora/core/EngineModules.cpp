#include "lumora/core/EngineModules.h"

#include "lumora/core/ProcessBufferHeap.h"

#include "twf/core/Globals.h"

#include <vector>

namespace lumora {
namespace {

std::vector<EngineModuleCallback>& modules() {
    static std::vector<EngineModuleCallback> list;
    return list;
}

int startCount = 0;
bool threadHooksRegistered = false;

} // namespace

int registerEngineModule(EngineModuleCallback callback) {
    modules().push_back(callback);
    return static_cast<int>(modules().size());
}

bool initEngine() {
    const bool first = startCount == 0;
    if (first) {
        core::createThreadProcessBufferHeap(nullptr);
        // The framework's table has 16 slots and no removal: one pair serves every later start.
        if (!threadHooksRegistered)
            threadHooksRegistered =
                twf::addThreadCallbacks(&core::createThreadProcessBufferHeap,
                                        &core::destroyThreadProcessBufferHeap, nullptr) >= 0;
        for (EngineModuleCallback callback : modules())
            callback(true);
    }
    ++startCount;
    return first;
}

bool shutdownEngine() {
    --startCount;
    if (startCount != 0) return false;
    const std::vector<EngineModuleCallback>& list = modules();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)(false);
    return true;
}

int getEngineStartCount() {
    return startCount;
}

} // namespace lumora
