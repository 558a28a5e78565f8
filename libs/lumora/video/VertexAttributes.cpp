#include "lumora/video/VertexAttributes.h"

namespace lumora {
namespace video {

const char* const* getVertexAttributeNames() {
    static const char* const names[EVA_COUNT + 1] = {
        "Position",    "TexCoord0",  "TexCoord1", "TexCoord2", "TexCoord3",  "TexCoord4",  "TexCoord5",
        "TexCoord6",   "TexCoord7",  "TexCoord8", "TexCoord9", "TexCoord10", "TexCoord11", "TexCoord12",
        "TexCoord13",  "TexCoord14", "Normal",    "Color0",    "Color1",     "Tangent0",   "Tangent1",
        "Tangent2",    "Tangent3",   "Binormal0", "Binormal1", "Binormal2",  "Binormal3",  "SkinWeights",
        "SkinIndices", "InstanceId", nullptr};
    return names;
}

const char* const* getVertexAttributeValueTypeNames() {
    static const char* const names[EVAVT_COUNT + 1] = {"Byte", "Unsigned Byte", "Short", "Unsigned Short",
                                                       "Int",  "Unsigned Int",  "Float", nullptr};
    return names;
}

uint32_t getVertexValueTypeSize(uint32_t valueType) {
    static const uint8_t sizes[EVAVT_COUNT] = {1, 1, 2, 2, 4, 4, 4};
    return valueType < EVAVT_COUNT ? sizes[valueType] : 0;
}

void getDefaultVertexLayout(uint32_t attribute, uint16_t& valueType, uint16_t& componentCount) {
    valueType = EVAVT_FLOAT;
    componentCount = 3;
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
