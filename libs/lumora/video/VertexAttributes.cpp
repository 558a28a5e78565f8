/*
 * Holds the byte size of each component type and the default layout of each attribute, which
 * stream sets use to compute strides.
 */
#include "lumora/video/VertexAttributes.h"

namespace lumora {
namespace video {

uint32_t getVertexValueTypeSize(uint32_t valueType) {
    static const uint8_t sizes[EVAVT_COUNT] = {1, 1, 2, 2, 4, 4, 4};
    return valueType < EVAVT_COUNT ? sizes[valueType] : 0;
}

void getDefaultVertexLayout(uint32_t attribute, uint16_t& valueType, uint16_t& componentCount) {
    valueType = EVAVT_FLOAT;
    componentCount = 3;
    // Attributes 1 to 15 get two floats, 8 bytes; position, normal, tangents and binormals keep
    // three, 12 bytes.
    if (attribute >= EVA_TEXCOORD0 && attribute < EVA_NORMAL) componentCount = 2;
    if (attribute == EVA_COLOR0 || attribute == EVA_COLOR1 || attribute == EVA_SKIN_INDICES) {
        valueType = EVAVT_UBYTE;
        componentCount = 4;
    }
    if (attribute == EVA_SKIN_WEIGHTS) componentCount = 4;
    if (attribute == EVA_INSTANCE_ID) {
        valueType = EVAVT_UBYTE;
        componentCount = 1;
    }
}

} // namespace video
} // namespace lumora
