#pragma once

#include "lumora/core/SSharedString.h"
#include "lumora/video/EnumerationNames.h"
#include "lumora/video/ShaderParameters.h"

#include <cstdint>

namespace lumora {
namespace video {

// Ranges of parameter types that renderer creation and batching treat alike.
inline bool isLightParameterType(uint32_t type) {
    return type >= ESPT_LIGHT && type <= ESPT_LIGHT_SPOTLIGHT_LOOKUPTABLE;
}
inline bool isLightSubtype(uint32_t type) {
    return type > ESPT_LIGHT && type <= ESPT_LIGHT_SPOTLIGHT_LOOKUPTABLE;
}
// A renderer parameter of light values whose type is left to deduction: a whole light.
inline bool isDeducedLight(const SShaderParameterDef& parameter) {
    return parameter.Type == ESPT_NONE && parameter.ValueType == ESPVT_LIGHT;
}
// Values the driver derives from the texture of the same unit.
inline bool isTextureDerivedParameterType(uint32_t type) {
    return type >= ESPT_TEXTURE_BIAS && type <= ESPT_TEXTURE_SCALE_OFFSET;
}
// Values the driver supplies at draw time.
inline bool isAutomaticParameterType(uint32_t type) {
    return type >= ESPT_POINT_SIZE && type < ESPT_COUNT;
}
// Types a shader may leave to the driver when no global matches: lights to clip planes.
inline bool isDriverSuppliedParameterType(uint32_t type) {
    return type >= ESPT_LIGHT && type <= ESPT_CLIP_PLANE;
}

// A name for messages: "" for none.
inline const char* nameOf(const core::SSharedString& name) {
    return name.c_str() ? name.c_str() : "";
}

// Display names for messages; "unknown" for 255 (a type still to be deduced).
inline const char* parameterTypeName(uint32_t type) {
    return type == ESPT_NONE ? "unknown" : getEnumerationName(getShaderParameterTypeNames(), type);
}
inline const char* parameterValueTypeName(uint32_t valueType) {
    return valueType == ESPVT_NONE ? "unknown"
                                   : getEnumerationName(getShaderParameterValueTypeNames(), valueType);
}

} // namespace video
} // namespace lumora
