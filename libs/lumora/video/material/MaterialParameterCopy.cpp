// CMaterial, part: the comparison and copy of parameters between materials.
#include "lumora/video/material/Material.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumora {
namespace video {
namespace {

// Value types whose values are neither compared nor copied.
bool isIgnoredValueType(uint32_t valueType) {
    return valueType == ESPVT_UBYTE || valueType == ESPVT_FLOAT2X2 || valueType == ESPVT_FLOAT3X3;
}

bool floatsEqual(const uint8_t* a, const uint8_t* b, uint32_t count) {
    for (uint32_t c = 0; c < count; ++c)
        if (detail::loadElement<float>(a + c * sizeof(float)) !=
            detail::loadElement<float>(b + c * sizeof(float)))
            return false;
    return true;
}

bool elementEquals(const SShaderParameterDef& def, const uint8_t* a, const uint8_t* b) {
    switch (def.ValueType) {
    case ESPVT_FLOAT:
    case ESPVT_FLOAT2:
    case ESPVT_FLOAT3:
    case ESPVT_FLOAT4:
        return floatsEqual(a, b, getValueTypeComponentCount(def.ValueType));
    case ESPVT_FLOAT4X4:
        return floatsEqual(reinterpret_cast<const uint8_t*>(detail::loadMatrix(a).pointer()),
                           reinterpret_cast<const uint8_t*>(detail::loadMatrix(b).pointer()), 16);
    case ESPVT_COLORF:
        for (uint32_t c = 0; c < 4; ++c) {
            const float x = detail::loadElement<float>(a + c * sizeof(float));
            const float y = detail::loadElement<float>(b + c * sizeof(float));
            if (!(std::fabs(x - y) <= detail::kColorfTolerance)) return false;
        }
        return true;
    default:
        // Integers, packed colours, and textures and lights by object.
        return std::memcmp(a, b, getValueTypeSize(def.ValueType)) == 0;
    }
}

} // namespace

bool CMaterial::parameterEquals(const CMaterial& a, uint16_t i, const CMaterial& b, uint16_t j) {
    const SShaderParameterDef* defA = a.findDef(i);
    const SShaderParameterDef* defB = b.findDef(j);
    if (!defA || !defB || defA->ValueType != defB->ValueType || defA->ArraySize != defB->ArraySize)
        return false;
    if (isIgnoredValueType(defA->ValueType)) return true;
    for (uint32_t e = 0; e < defA->ArraySize; ++e)
        if (!elementEquals(*defA, detail::elementAt(a.values(), *defA, e),
                           detail::elementAt(b.values(), *defB, e)))
            return false;
    return true;
}

bool CMaterial::copyParameter(CMaterial& destination, uint16_t destinationId, const CMaterial& source,
                              uint16_t sourceId) {
    const SShaderParameterDef* to = destination.findDef(destinationId);
    const SShaderParameterDef* from = source.findDef(sourceId);
    if (!to || !from) return false;
    if (isIgnoredValueType(from->ValueType)) return true;
    const uint32_t count = std::min(to->ArraySize, from->ArraySize);
    for (uint32_t e = 0; e < count; ++e)
        detail::copyElement(destination, destinationId, e, *from, source.values(), e);
    return true;
}

void CMaterial::copyTechniqueParameters(CMaterial& destination, const CMaterial& source) {
    const STechnique* to = destination.getEffectiveTechnique();
    const STechnique* from = source.getEffectiveTechnique();
    if (!to || !from || to->PassCount == 0 || from->PassCount == 0) return;
    const SRenderPass& toPass = to->Passes[0];
    const SRenderPass& fromPass = from->Passes[0];
    if (!toPass.Bindings || !fromPass.Bindings) return;
    // Material values, then textures and lights: the two runs walked in step.
    const uint32_t count = toPass.MaterialBindingCount + toPass.TextureBindingCount;
    const uint32_t available = fromPass.MaterialBindingCount + fromPass.TextureBindingCount;
    for (uint32_t k = 0; k < std::min(count, available); ++k) {
        const uint16_t toId = toPass.Bindings[k].getParameterID();
        const uint16_t fromId = fromPass.Bindings[k].getParameterID();
        if (destination.findDef(toId) && source.findDef(fromId))
            copyParameter(destination, toId, source, fromId);
    }
}

} // namespace video
} // namespace lumora
