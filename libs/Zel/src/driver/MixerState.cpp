/*
 * Holds the process's one MixerState and manages its gather block, which grows on demand and keeps
 * its size until freed.
 */
#include "zel/core/ZelAlloc.h"
#include "zel/driver/Global3DParameters.h"

namespace zel {
namespace {

MixerState g_state;

} // namespace

MixerState& SharedMixerState() {
    return g_state;
}

bool GrowGatherBlock(int32_t bytes) {
    if (bytes <= g_state.gatherBytes) return true;
    // Growing discards the old contents, so a caller gathers its frames, and fetches the pointer,
    // afterwards.
    Free(g_state.gather);
    g_state.gather = static_cast<int16_t*>(Alloc(bytes));
    g_state.gatherBytes = g_state.gather ? bytes : 0;
    return g_state.gather != nullptr;
}

void FreeSharedBlocks() {
    Free(g_state.gather);
    g_state.gather = nullptr;
    g_state.gatherBytes = 0;
}

} // namespace zel
