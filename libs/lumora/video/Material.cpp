/*
 * Stores a material's own parameter values in a table shaped by its renderer's parameter list, and
 * gives typed access to them. The getter and the setters go through findValue, which checks id,
 * type and array index in one place, so a mismatch changes nothing. The file also pairs a renderer
 * with a vertex-stream set and holds the shared stencil-shadow slot.
 */
#include "lumora/video/Material.h"

#include "lumora/video/VertexStreams.h"

namespace lumora {
namespace video {

CMaterial::CMaterial(const boost::intrusive_ptr<CMaterialRenderer>& renderer, const char* name)
    : renderer_(renderer), name_(name ? name : "") {
    if (!renderer_) return;
    // A parameter's id is its position in the renderer's list, so values_ must keep that order and
    // length; findValue uses one id for both.
    for (const SShaderParameterDef& parameter : renderer_->getParameters())
        values_.emplace_back(parameter.ArraySize);
}

const STechnique* CMaterial::getEffectiveTechnique() const {
    return renderer_ ? renderer_->getTechnique(getTechnique()) : nullptr;
}

const CMaterial::SValue* CMaterial::findValue(uint16_t id, uint32_t arrayIndex, uint8_t valueType) const {
    // The id test must come first: without a renderer values_ is empty, so any id fails here
    // before renderer_ is dereferenced. The index is tested last because it needs a valid id.
    if (id >= values_.size() || renderer_->getParameters()[id].ValueType != valueType ||
        arrayIndex >= values_[id].size())
        return nullptr;
    return &values_[id][arrayIndex];
}

CMaterial::SValue* CMaterial::findValue(uint16_t id, uint32_t arrayIndex, uint8_t valueType) {
    // Casting const away is sound because this overload runs on a non-const material; it keeps the
    // checks in one place.
    return const_cast<SValue*>(static_cast<const CMaterial*>(this)->findValue(id, arrayIndex, valueType));
}

bool CMaterial::getParameter(uint16_t id, uint32_t arrayIndex, boost::intrusive_ptr<ITexture>& out) const {
    const SValue* value = findValue(id, arrayIndex, ESPVT_SAMPLER2D);
    if (!value) return false;
    // A fitting parameter that was never set still returns true, with a null texture.
    out = value->texture;
    return true;
}

bool CMaterial::setParameter(uint16_t id, uint32_t arrayIndex,
                             const boost::intrusive_ptr<ITexture>& texture) {
    SValue* value = findValue(id, arrayIndex, ESPVT_SAMPLER2D);
    if (!value) return false;
    value->texture = texture;
    return true;
}

bool CMaterial::setParameter(uint16_t id, uint32_t arrayIndex, const SColor& color) {
    SValue* value = findValue(id, arrayIndex, ESPVT_COLOR);
    if (!value) return false;
    value->color = color;
    return true;
}

boost::intrusive_ptr<CMaterialVertexAttributeMap>
CMaterialVertexAttributeMap::create(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                    const boost::intrusive_ptr<CVertexStreams>& streams) {
    boost::intrusive_ptr<CMaterialVertexAttributeMap> map(new CMaterialVertexAttributeMap());
    // The map holds counted references to both, so they live at least as long as it does.
    map->renderer_ = renderer;
    map->streams_ = streams;
    return map;
}

boost::intrusive_ptr<CMaterial>& getStencilShadowMaterial() {
    // Created empty on the first call and returned by reference, so a caller can fill or replace
    // the material for the whole process.
    static boost::intrusive_ptr<CMaterial> slot;
    return slot;
}

} // namespace video
} // namespace lumora
