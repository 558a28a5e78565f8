#include "lumora/video/NameTables.h"

namespace lumora {
namespace video {
namespace {

constexpr uint32_t kBufferUsageCount = 32;

} // namespace

const char* const* getUsageNames() {
    // The first gap is null, so that a walk of the table ends after the base usages.
    // clang-format off
    static const char* const names[kBufferUsageCount + 1] = {
        "Static",       "Dynamic",       "Stream",       "System",       "None",       nullptr, nullptr, nullptr,
        "Static (R)",   "Dynamic (R)",   "Stream (R)",   "System (R)",   "None (R)",   "",      "",      "",
        "Static (W)",   "Dynamic (W)",   "Stream (W)",   "System (W)",   "None (W)",   "",      "",      "",
        "Static (R,W)", "Dynamic (R,W)", "Stream (R,W)", "System (R,W)", "None (R,W)", "",      "",      "",
        nullptr};
    // clang-format on
    return names;
}

const char* getBufferUsageName(uint32_t usage) {
    if (usage >= kBufferUsageCount) return "unknown";
    const char* name = getUsageNames()[usage];
    return name ? name : "";
}

} // namespace video
} // namespace lumora
