#pragma once

#include <cstdint>

namespace lumora {
namespace video {

// The OpenGL extensions the drivers know; a name's position is its bit in a driver's extension set.
constexpr uint32_t kGLExtensionCount = 496;

// The names by position, then a null entry. Two of them end in a space and so never match a name the
// context reports.
extern const char* const ExtensionNames[kGLExtensionCount + 1];

} // namespace video
} // namespace lumora
