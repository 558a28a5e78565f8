#pragma once

#include <cstdint>

namespace lumora {
namespace video {

// Display names of the engine's enumerations, for messages and attribute dumps: each table is indexed
// by the enumeration's value and ends with a null entry. A value past the table is shown as "unknown".

// The name of a value in one of these tables (or any null-terminated name table); "unknown" past it.
const char* getEnumerationName(const char* const* names, uint32_t value);

// Buffer and texture usages: getUsageNames() (NameTables.h).

// Texture types: "1D" ... "Projection".
const char* const* getTextureTypeNames();
// Texture memory layouts: "Linear" ... "PSP2 Raw".
const char* const* getTextureLayoutNames();
// Minification and magnification filters: "Nearest" ... "Linear Mipmap Linear".
const char* const* getTextureFilterNames();
// Per-axis wrap modes: "Repeat", "Clamp", "Clamp to Edge", "Clamp to Border", "Mirror".
const char* const* getTextureWrapNames();
// The OpenGL extensions the drivers know, by extension bit.
const char* const* getGLExtensionNames();

} // namespace video
} // namespace lumora
