#include "lumora/video/NameTables.h"

namespace lumora {
namespace video {
namespace {

constexpr uint32_t kBufferUsageCount = 32;

} // namespace

const char* const* getBufferUsageNames() {
    static const char* const names[kBufferUsageCount + 1] = {
        "Static",       "Dynamic",       "Stream",       "System",       "None",       "", "", "",
        "Static (R)",   "Dynamic (R)",   "Stream (R)",   "System (R)",   "None (R)",   "", "", "",
        "Static (W)",   "Dynamic (W)",   "Stream (W)",   "System (W)",   "None (W)",   "", "", "",
        "Static (R,W)", "Dynamic (R,W)", "Stream (R,W)", "System (R,W)", "None (R,W)", "", "", "",
        nullptr};
    return names;
}

const char* getBufferUsageName(uint32_t usage) {
    return usage < kBufferUsageCount ? getBufferUsageNames()[usage] : "unknown";
}

} // namespace video
} // namespace lumora
