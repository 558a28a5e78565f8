/*
 * Keeps the process-wide list of module callbacks and the start count that decides when they run.
 * Modules register first; the first initEngine then prepares the calling thread's heap and calls
 * them in registration order. The shutdownEngine that brings the count back to zero calls them in
 * reverse, so a module stops before those registered ahead of it.
 */
#include "lumora/core/EngineModules.h"

#include "lumora/core/ProcessBufferHeap.h"

#include "twf/core/Globals.h"

#include <vector>

namespace lumora {
namespace {

std::vector<EngineModuleCallback>& modules() {
    // A local static exists as soon as the first registration needs it, even from another unit's
    // static initializer.
    static std::vector<EngineModuleCallback> list;
    return list;
}

const char* const defaultEffectNames[kDefaultEffectCount] = {
    "Unlit Non Textured",
    "Unlit Non Textured Blend",
    "Unlit Non Textured Blend Material Color",
    "Unlit Non Textured No Depth",
    "Unlit Non Textured Blend No Depth",
    "Unlit Textured",
    "Unlit Textured Blend",
    "Unlit Textured Blend No Depth",
    "Unlit Textured Additive Blend No Depth No Culling",
    "Unlit Textured Blend Texture Alpha No Culling",
    "Unlit Textured Blend Texture Alpha No Culling No Depth",
    "Unlit Textured No Depth",
    "Unlit Textured On Far",
    "Unlit Cube Map On Far",
    "Unlit Textured Blend Color Filter",
    "Unlit Multi Textured Blend",
    "Unlit Two Texture Lerp No Matrices",
    "Force Commit Texture",
};

int startCount = 0;
// Survives shutdownEngine. It stays false when the framework refuses the pair, so the next first
// start tries again.
bool threadHooksRegistered = false;

} // namespace

int registerEngineModule(EngineModuleCallback callback) {
    modules().push_back(callback);
    return static_cast<int>(modules().size());
}

bool initEngine() {
    const bool first = startCount == 0;
    if (first) {
        // The thread callbacks don't serve the thread already running here, so its heap is made
        // directly, before any module runs.
        core::createThreadProcessBufferHeap(nullptr);
        // The framework's table has 16 slots and no removal: one pair serves every later start.
        if (!threadHooksRegistered)
            threadHooksRegistered =
                twf::addThreadCallbacks(&core::createThreadProcessBufferHeap,
                                        &core::destroyThreadProcessBufferHeap, nullptr) >= 0;
        for (EngineModuleCallback callback : modules())
            callback(true);
    }
    // Counted after the callbacks, which therefore still see a start count of 0.
    ++startCount;
    return first;
}

bool shutdownEngine() {
    --startCount;
    // After two starts, the first stop leaves 1 and reaches no module; the second leaves 0 and
    // stops them all.
    if (startCount != 0) return false;
    const std::vector<EngineModuleCallback>& list = modules();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)(false);
    return true;
}

int getEngineStartCount() {
    return startCount;
}

const char* const* getDefaultEffectNames() {
    return defaultEffectNames;
}

} // namespace lumora
