/*
 * Implements the shader base, which keeps parameter definitions per stage and vertex attribute
 * definitions, searches them, and saves and loads them as attributes. The definition arrays are
 * kept by pointer without a copy, so they have to outlive their use here. The lowest light index
 * and the vertex attribute mask are derived from them and recomputed when the setters, loading or
 * specializeParameter alter what they depend on. Loading fills existing definitions and creates
 * none, so the arrays have to be set first.
 */
#include "lumora/video/material/Shader.h"

#include "lumora/core/SSharedString.h"
#include "lumora/io/AttributeReading.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/DriverBinding.h"
#include "lumora/video/material/ParameterTypeRanges.h"
#include "lumora/video/material/ShaderManager.h"

#include <algorithm>
#include <cstdio>

namespace lumora {
namespace video {
namespace {

const char* const kStageKeys[IShader::kStageCount] = {"Stage 0", "Stage 1"};
const char* const kParametersGroup = "Parameters";

} // namespace

IShader::IShader(uint16_t id, const char* name, IVideoDriver* driver)
    : driver_(driver), name_(name ? name : ""), id_(id) {}

const SShaderParameterDef* IShader::getParameters(uint32_t stage) const {
    return stage < kStageCount ? stages_[stage].parameters : nullptr;
}

uint16_t IShader::getParameterCount(uint32_t stage) const {
    return stage < kStageCount ? stages_[stage].count : 0;
}

uint16_t IShader::getAutomaticParameterCount(uint32_t stage) const {
    return stage < kStageCount ? stages_[stage].automaticCount : 0;
}

// The clamp in setStage keeps the automatic count from exceeding the total, so the difference
// cannot wrap: 5 parameters with 2 automatic leave 3, and 7 automatic of 5 are stored as 5 and
// leave 0.
uint16_t IShader::getBindableParameterCount(uint32_t stage) const {
    return static_cast<uint16_t>(getParameterCount(stage) - getAutomaticParameterCount(stage));
}

bool IShader::hasPerInstanceParameters() const {
    for (const SStage& stage : stages_)
        for (uint16_t i = 0; i < stage.count; ++i)
            if (stage.parameters[i].Flags & ESPF_PER_INSTANCE) return true;
    return false;
}

void IShader::setStage(uint32_t stage, SShaderParameterDef* parameters, uint16_t automaticCount,
                       uint16_t count) {
    if (stage >= kStageCount) return;
    stages_[stage] = SStage{parameters, std::min(automaticCount, count), count};
    updateLowestLightIndex();
}

// Starts over from the sentinel each time, because a changed type may have removed the light that
// gave the old minimum. SubIDs 2 and 1 in different stages give 1; a plain ESPT_LIGHT does not
// count.
void IShader::updateLowestLightIndex() {
    lowestLightIndex_ = kNoLightIndex;
    for (const SStage& stage : stages_)
        for (uint16_t i = 0; i < stage.count; ++i)
            if (isLightSubtype(stage.parameters[i].Type))
                lowestLightIndex_ = std::min(lowestLightIndex_, stage.parameters[i].SubID);
}

void IShader::setVertexAttributes(SShaderVertexAttributeDef* attributes, uint8_t count,
                                  const uint16_t* links) {
    attributes_ = attributes;
    attributeCount_ = count;
    attributeLinks_ = links;
    rebuildVertexAttributeMask();
}

void IShader::rebuildVertexAttributeMask() {
    vertexAttributeMask_ = 0;
    // Attribute type 3 sets bit 3, the value 8. Types from EVA_COUNT upwards have no bit and are
    // passed over.
    for (uint8_t i = 0; i < attributeCount_; ++i)
        if (attributes_[i].Type < EVA_COUNT) vertexAttributeMask_ |= 1u << attributes_[i].Type;
}

// Passing the last result plus one as first finds the next match. For a stage out of range the
// array is null but the count is 0, so the loop does not touch it.
uint16_t IShader::getParameterIndex(uint8_t type, uint32_t stage, uint16_t first) const {
    const SShaderParameterDef* parameters = getParameters(stage);
    for (uint16_t i = first; i < getParameterCount(stage); ++i)
        if (parameters[i].Type == type) return i;
    return kNoIndex;
}

uint16_t IShader::getParameterIndexByName(const char* name, uint32_t stage, uint16_t first) const {
    // The name is interned once and then compared as a shared string; a null result ends the
    // search before any parameter is visited.
    const core::SSharedString interned = core::SSharedString::intern(name, false);
    if (interned.isNull()) return kNoIndex;
    const SShaderParameterDef* parameters = getParameters(stage);
    for (uint16_t i = first; i < getParameterCount(stage); ++i)
        if (parameters[i].Name == interned) return i;
    return kNoIndex;
}

boost::intrusive_ptr<CDriverBinding> IShader::getDriverBinding() const {
    // The binding is looked up by id on each call; without a driver or manager the result is null.
    IShaderManager* manager = driver_ ? driver_->getShaderManager() : nullptr;
    return manager ? manager->getDriverBinding(id_) : nullptr;
}

void IShader::serializeAttributes(io::IAttributes* out) const {
    if (!out) return;
    out->addString("Name", name_.c_str(), false);
    out->pushContext("Vertex Attributes");
    for (uint8_t i = 0; i < attributeCount_; ++i)
        attributes_[i].serializeAttributes(out);
    out->popContext();
    out->addInt("VertexAttributeMask", static_cast<int32_t>(vertexAttributeMask_), false);
    for (uint32_t stage = 0; stage < kStageCount; ++stage) {
        out->pushContext(kStageKeys[stage]);
        out->addInt("ParameterCount", stages_[stage].count, true);
        out->pushContext(kParametersGroup);
        for (uint16_t i = 0; i < stages_[stage].count; ++i)
            stages_[stage].parameters[i].serializeAttributes(out);
        out->popContext();
        out->popContext();
    }
    out->addBool("HasDiscard", hasDiscard_ != 0, false);
}

void IShader::deserializeAttributes(io::IAttributes* in) {
    if (!in) return;
    if (in->existsAttribute("Name")) {
        const std::string name = in->getAttributeAsString("Name");
        if (name != name_) name_ = name;
    }
    in->pushContext("Vertex Attributes");
    // The loop runs over the attributes already set, as the input gives no count for them.
    for (uint8_t i = 0; i < attributeCount_; ++i)
        attributes_[i].deserializeAttributes(in);
    in->popContext();
    rebuildVertexAttributeMask();
    // Stage 1 is read only when stage 0 has definitions.
    const bool readStages = stages_[0].count != 0;
    for (uint32_t stage = 0; stage < kStageCount; ++stage) {
        in->pushContext(kStageKeys[stage]);
        if (readStages) {
            in->pushContext(kParametersGroup);
            for (uint16_t i = 0; i < stages_[stage].count; ++i)
                stages_[stage].parameters[i].deserializeAttributes(in);
            in->popContext();
        }
        in->popContext();
    }
    // Loading may have changed types and SubIDs, so the minimum is taken again.
    updateLowestLightIndex();
    // A stored mask takes precedence over the one just rebuilt, which serves as the default when
    // the input has none.
    vertexAttributeMask_ = static_cast<uint32_t>(
        io::readInt(*in, "VertexAttributeMask", static_cast<int32_t>(vertexAttributeMask_)));
    hasDiscard_ = io::readBool(*in, "HasDiscard", hasDiscard_ != 0) ? 1 : 0;
}

CNullShader::CNullShader(uint16_t id, const char* name, IVideoDriver* driver) : IShader(id, name, driver) {
    // Set directly, as this shader has no attribute array from which the mask could be derived.
    setVertexAttributeMask(1u << EVA_POSITION);
}

CNullShader::CNullShader(IVideoDriver* driver) : IShader(0, "", driver) {}

// Changes the type in place and resets Extra and Flags, which also clears a per-instance mark.
// SubID and the value type stay, so a parameter turned into a light subtype enters the lowest
// light index with the SubID it already had. A stage or index out of range is ignored.
void IShader::specializeParameter(uint32_t stage, uint16_t index, uint8_t type) {
    if (stage >= kStageCount || index >= stages_[stage].count) return;
    SShaderParameterDef& def = stages_[stage].parameters[index];
    def.Type = type;
    def.Extra = 0xFFFF;
    def.Flags = 0;
    updateLowestLightIndex();
}

} // namespace video
} // namespace lumora
