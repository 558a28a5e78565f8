#pragma once

#include <cstdint>

namespace lumora {
namespace video {

// Display names of video enumerations, kept with the image code for messages and attribute dumps.

// The 32 buffer usage values in value order ("Static" … "None (R,W)"), followed by a null entry.
// Unused values are null right after "None" (a walk of the table gives the five base usages, which
// texture usages share) and empty further on.
const char* const* getUsageNames();
// The display name of a usage byte; "unknown" for 255 and any value past the table.
const char* getBufferUsageName(uint32_t usage);

} // namespace video
} // namespace lumora
