#pragma once

#include <cstdint>
#include <string>

namespace lumora {
namespace video {

// Parameter types (the meaning of a value) that engine code looks for by type.
enum E_SHADER_PARAMETER_TYPE : uint8_t {
    ESPT_TEXTURE = 2,
    ESPT_DIFFUSE_COLOR = 6,
    ESPT_BONE_MATRICES = 13,
    ESPT_WEIGHT_MASK = 17,
    ESPT_NONE = 255,
};

// How a value is stored: a 2D texture or an 8-bit colour.
enum E_SHADER_PARAMETER_VALUE_TYPE : uint8_t {
    ESPVT_SAMPLER2D = 13,
    ESPVT_COLOR = 17,
    ESPVT_NONE = 255,
};

// Parameter types whose values change per draw; they never keep two draws from sharing a batch.
constexpr uint64_t kPerDrawParameterTypes = 1ull << ESPT_BONE_MATRICES | 1ull << ESPT_WEIGHT_MASK;

// One parameter of a material renderer.
struct SShaderParameterDef {
    std::string name;
    uint8_t type = ESPT_NONE;
    uint8_t valueType = ESPVT_NONE;
    uint16_t arraySize = 1;
};

} // namespace video
} // namespace lumora
