#pragma once

#include <cstdint>

namespace lumora {
namespace video {

// Display names of video enumerations, kept with the image code for messages and attribute dumps.

// The 32 buffer usage values in value order ("Static" … "None (R,W)"; unused values are empty),
// followed by a null entry.
const char* const* getBufferUsageNames();
// The display name of a usage byte; "unknown" for 255 and any value past the table.
const char* getBufferUsageName(uint32_t usage);

} // namespace video
} // namespace lumora
