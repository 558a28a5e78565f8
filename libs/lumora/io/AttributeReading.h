#pragma once

#include "lumora/io/IAttributes.h"

#include <cstdint>

namespace lumora {
namespace io {

// Readers of one attribute of the current group that keep the caller's value when the key is missing.

inline int32_t readInt(const IAttributes& in, const char* name, int32_t fallback) {
    return in.existsAttribute(name) ? in.getAttributeAsInt(name) : fallback;
}

inline float readFloat(const IAttributes& in, const char* name, float fallback) {
    return in.existsAttribute(name) ? in.getAttributeAsFloat(name) : fallback;
}

inline bool readBool(const IAttributes& in, const char* name, bool fallback) {
    return in.existsAttribute(name) ? in.getAttributeAsBool(name) : fallback;
}

// The index of an enumeration attribute, 255 for a name outside the table.
inline uint8_t readEnum(const IAttributes& in, const char* name, const char* const* literals,
                        uint8_t fallback) {
    if (!in.existsAttribute(name)) return fallback;
    const int32_t index = in.getAttributeAsEnumIndex(name, literals);
    return index < 0 ? 0xFF : static_cast<uint8_t>(index);
}

} // namespace io
} // namespace lumora
