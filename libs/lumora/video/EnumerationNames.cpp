/*
 * Holds the display-name tables and the lookup that walks them; because the walk stops at the
 * closing null, callers pass no table length.
 */
#include "lumora/video/EnumerationNames.h"

#include "lumora/video/opengles/ExtensionNames.h"

namespace lumora {
namespace video {
namespace {

// The order must follow the texture type values, since a name inserted in the middle would shift
// those after it.
constexpr const char* kTextureTypeNames[] = {
    "1D", "2D", "3D", "Cube Map", "Rectangle", "Shadow 2D", "Shadow Cube", "Projection", nullptr,
};

constexpr const char* kTextureLayoutNames[] = {
    "Linear", "Linear Uniform Pitch", "Tiled 32", "Swizzled", "PSP2 Raw", nullptr,
};

constexpr const char* kTextureFilterNames[] = {
    "Nearest",
    "Linear",
    "Nearest Mipmap Nearest",
    "Linear Mipmap Nearest",
    "Nearest Mipmap Linear",
    "Linear Mipmap Linear",
    nullptr,
};

constexpr const char* kTextureWrapNames[] = {
    "Repeat", "Clamp", "Clamp to Edge", "Clamp to Border", "Mirror", nullptr,
};

} // namespace

// Walks from the start because the length is unknown: value 9 in the texture type table meets the
// null after eight names.
const char* getEnumerationName(const char* const* names, uint32_t value) {
    for (uint32_t i = 0; names[i]; ++i)
        if (i == value) return names[i];
    return "unknown";
}

const char* const* getTextureTypeNames() {
    return kTextureTypeNames;
}

const char* const* getTextureLayoutNames() {
    return kTextureLayoutNames;
}

const char* const* getTextureFilterNames() {
    return kTextureFilterNames;
}

const char* const* getTextureWrapNames() {
    return kTextureWrapNames;
}

const char* const* getGLExtensionNames() {
    return ExtensionNames;
}

} // namespace video
} // namespace lumora
