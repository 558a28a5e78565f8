/*
 * Fills the SDL table on first use and remembers the outcome, failure included.
 */
#include "platform/dynamic/SdlFunctions.h"

namespace platform {

const SdlFunctions* sdlFunctions() {
    static SdlFunctions table;
    static const bool loaded = loadFunctionTable(kSdlLibrary, table);
    return loaded ? &table : nullptr;
}

} // namespace platform
