#pragma once

#include "lumora/core/SSharedString.h"
#include "lumora/video/ShaderParameters.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumora {
namespace video {

// One LUMORA_UNIFORM_PROPERTIES invocation of a GLSL source: the span it covers and the #define that
// replaces it.
struct SUniformPropertiesMacro {
    size_t Start = 0;
    size_t End = 0; // just after the invocation
    std::string Text;
};

// The marker that separates a uniform's name from the properties written into it.
constexpr char kParameterPropertiesMarker[] = "_lumoraprops";

// Clears the list and appends one record per invocation, in source order; false (logged) when an
// invocation is malformed.
bool expandUniformPropertiesMacros(const char* source, std::vector<SUniformPropertiesMacro>& out);

// Cuts the name at the marker and answers the text after it; false when the name has no marker.
bool splitParameterProperties(std::string& name, std::string& properties);

// Gives the definition its type, index, texture-coordinate attribute and per-instance flag from the
// property text (null: none), its name and its value type. A failed property is logged and leaves the
// definition as far as it got.
bool parseParameterProperties(SShaderParameterDef& def, const char* properties,
                              const SShaderVertexAttributeDef* attributes, size_t attributeCount,
                              const char* alternativeName);

// The light, bone, clip plane, fog or framebuffer number in a parameter name; 255 when none.
uint8_t getParameterSubIDFromName(const char* name, uint32_t type);

// "light" with the number that follows it in the name, interned; the null handle without "light".
core::SSharedString makeLightName(const char* name);

// Texture units for the textures without one, and texture-derived values tied to their textures.
void assignTextureUnits(SShaderParameterDef* defs, size_t count);
// Moves the automatic parameters to the front, keeping both groups' order; answers their count.
uint16_t sortAutomaticParameters(SShaderParameterDef* defs, size_t count);
// Ties texture matrices and texture-coordinate scales and offsets to their texture-coordinate
// attributes; a scale and its offset end up adjacent. False (logged) for a scale and offset whose
// sizes differ.
bool linkTexCoordParameters(SShaderParameterDef* defs, size_t count, SShaderVertexAttributeDef* attributes,
                            size_t attributeCount);

} // namespace video
} // namespace lumora
