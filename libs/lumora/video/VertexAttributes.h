#pragma once

#include <cstdint>

namespace lumora {
namespace video {

// Vertex attributes; bit n of an attribute mask stands for attribute n.
enum E_VERTEX_ATTRIBUTE : uint32_t {
    EVA_POSITION = 0,
    EVA_TEXCOORD0 = 1, // up to EVA_TEXCOORD0 + 14
    EVA_NORMAL = 16,
    EVA_COLOR0 = 17,
    EVA_COLOR1 = 18,
    EVA_TANGENT0 = 19,  // up to EVA_TANGENT0 + 3
    EVA_BINORMAL0 = 23, // up to EVA_BINORMAL0 + 3
    EVA_SKIN_WEIGHTS = 27,
    EVA_SKIN_INDICES = 28,
    EVA_INSTANCE_ID = 29,
    EVA_COUNT = 30,
    EVA_NONE = 255,
};

// The texture-coordinate attributes of a mask.
constexpr uint32_t kTexCoordAttributeMask = 0xFFFEu;

// Component types of a stream; EVAVT_UNSET marks an unused stream.
enum E_VERTEX_ATTRIBUTE_VALUE_TYPE : uint16_t {
    EVAVT_BYTE = 0,
    EVAVT_UBYTE = 1,
    EVAVT_SHORT = 2,
    EVAVT_USHORT = 3,
    EVAVT_INT = 4,
    EVAVT_UINT = 5,
    EVAVT_FLOAT = 6,
    EVAVT_COUNT = 7,
    EVAVT_UNSET = 255,
};

// The display names of both enumerations are collada::getVertexAttributeNames and
// collada::getComponentTypeNames.

// Bytes of one component of the type; 0 for EVAVT_UNSET and unknown types.
uint32_t getVertexValueTypeSize(uint32_t valueType);

// The component type and count an attribute's stream gets when a set lays it out by default.
void getDefaultVertexLayout(uint32_t attribute, uint16_t& valueType, uint16_t& componentCount);

} // namespace video
} // namespace lumora
