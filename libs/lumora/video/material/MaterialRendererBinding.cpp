/*
 * Ties each shader parameter of a renderer still being created to its source: a material
 * parameter, a global parameter or the driver. Explicit requests (bindParameter, the two global
 * variants and the deferred list) and the automatic walk of a technique all end in bindSlot, which
 * checks types, value types and array sizes before it writes one slot of the pass. The creation
 * state is shared by all of them: it owns the material parameters, the name map, the techniques
 * and the deferred list. Parameters may be added with open types, so that they fit whatever shader
 * parameter they meet. Refusals are logged and reported through the return value, not thrown.
 */
#include "lumora/core/Printer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/MaterialRendererManager.h"
#include "lumora/video/material/ParameterTypeRanges.h"
#include "lumora/video/material/ParameterValues.h"

#include <cctype>
#include <cstring>
#include <string>

namespace lumora {
namespace video {
namespace {

using SParameterDef = SCreationState::SParameterDef;
using SPass = SCreationState::SPass;
using STechniqueRecord = SCreationState::STechniqueRecord;

// Marks an array size left open: addParameter records it as to be deduced, and bindSlot then
// accepts a shader parameter of any array size.
constexpr uint16_t kDeducedArraySize = 0xFFFF;

bool bothTextureLike(uint32_t a, uint32_t b) {
    return isTextureLikeParameterType(a) && isTextureLikeParameterType(b);
}

// These three value types are interchangeable in valueTypesFit, so a color parameter can feed a
// float4 shader parameter and the reverse.
bool isColourValueType(uint32_t valueType) {
    return valueType == ESPVT_FLOAT4 || valueType == ESPVT_COLOR || valueType == ESPVT_COLORF;
}

// Whether a parameter of the target's value type can feed the shader parameter.
bool valueTypesFit(uint32_t target, const SShaderParameterDef& shader) {
    // An open value type fits everything; it is the state of parameters that automatic binding
    // creates from a shader name.
    if (target == SCreationState::kUnknown || target == shader.ValueType) return true;
    // A whole light may feed a shader parameter that takes just one part of it, whatever value
    // type that part has.
    if (isLightParameterType(shader.Type) && target == ESPVT_LIGHT) return true;
    if (isColourValueType(target) && isColourValueType(shader.ValueType)) return true;
    // This works in one direction: a float3 can feed a float2 shader parameter, but a float2
    // target is refused for a float3 one.
    return target == ESPVT_FLOAT3 && shader.ValueType == ESPVT_FLOAT2;
}

// "light" and the first run of digits after that word of the lower-cased name; "" without one.
std::string makeLightName(const char* name) {
    std::string lower = name ? name : "";
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t word = lower.find("light");
    if (word == std::string::npos) return std::string();
    // The digits need not touch the word, but they must follow it. "gLight12Color" becomes
    // "glight12color", the word is found at 1, the digits run from 6 to 8, and the result is
    // "light12". "LightColor0" gives "light0", while "tex0_light" gives "".
    const size_t digits = lower.find_first_of("0123456789", word + 5);
    if (digits == std::string::npos) return std::string();
    const size_t end = lower.find_first_not_of("0123456789", digits);
    return "light" + lower.substr(digits, end == std::string::npos ? std::string::npos : end - digits);
}

} // namespace

// Names are compared as interned strings; a null result from intern ends the search before any
// technique is looked at.
bool SCreationState::hasTechnique(const std::string& name) const {
    const core::SSharedString interned = core::SSharedString::intern(name.c_str(), false);
    if (interned.isNull()) return false;
    for (const STechniqueRecord& technique : Techniques)
        if (technique.Name == interned) return true;
    return false;
}

// A null name is looked up as "", the same key addParameter stores for a null name, so the two
// stay consistent.
SParameterDef* SCreationState::findParameter(const char* name) const {
    const auto found = ParametersByName.find(name ? name : "");
    return found == ParametersByName.end() ? nullptr : found->second;
}

// Slots exist only for bindable parameters. The automatic ones come first in each stage, so an
// index below their count has no slot and gives null, as do a missing shader, a bad stage and an
// index past the end.
SCreationState::SBindingSlot* SCreationState::findSlot(SPass& pass, uint32_t stage, uint16_t index) {
    const IShader* shader = pass.Creation.Shader.get();
    if (!shader || stage >= IShader::kStageCount) return nullptr;
    const uint16_t automatic = shader->getAutomaticParameterCount(stage);
    if (index < automatic || index >= shader->getParameterCount(stage)) return nullptr;
    // Slots of stage 0 come first, then those of stage 1. With 4 bindable parameters in stage 0
    // and 1 automatic parameter in stage 1, index 3 of stage 1 lands in slot (3 - 1) + 4 = 6.
    const size_t slot = (index - automatic) + (stage == 1 ? shader->getBindableParameterCount(0) : 0);
    return slot < pass.Slots.size() ? &pass.Slots[slot] : nullptr;
}

// Every check comes before the first write, so a refused parameter leaves the creation state as it
// was. The strict switch decides what a known name means: an error for explicit additions, or
// reuse of the existing parameter for automatic binding.
SParameterDef* CMaterialRendererManager::addParameter(SCreationState& state, const char* name, uint8_t type,
                                                      uint8_t valueType, uint16_t arraySize, bool strict) {
    const char* renderer = state.Name.c_str();
    // A type still to be deduced takes the bound shader parameter's: any value type may wait for it.
    if (valueType != SCreationState::kUnknown && type != SCreationState::kUnknown &&
        isTextureLikeParameterType(type) != detail::isSamplerValueType(valueType)) {
        os::Printer::logf(ELL_ERROR,
                          "creating renderer %s: texture parameter \"%s\"'s type (%s) and value type (%s) "
                          "mismatch",
                          renderer, name, parameterTypeName(type), parameterValueTypeName(valueType));
        return nullptr;
    }
    // A material holds whole lights only. The part a shader wants is chosen per binding, through
    // the type passed to bindSlot.
    if (isLightSubtype(type)) {
        os::Printer::logf(
            ELL_ERROR,
            "creating renderer %s: adding parameter \"%s\": light parameter subtypes not allowed "
            "in materials, only in shaders.",
            renderer, name);
        return nullptr;
    }
    if (isTextureDerivedParameterType(type)) {
        os::Printer::logf(ELL_ERROR,
                          "creating renderer %s: can not add automatically bound parameters to materials.",
                          renderer);
        return nullptr;
    }
    if (isAutomaticParameterType(type)) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: can not add automatic parameters to materials.",
                          renderer);
        return nullptr;
    }
    const std::string key = name ? name : "";
    if (SParameterDef* existing = state.findParameter(key.c_str())) {
        // The existing parameter is returned without comparing its types with the requested ones;
        // a conflict shows up later, when bindSlot compares it with the shader parameter.
        if (!strict) return existing;
        os::Printer::logf(ELL_ERROR, "creating renderer %s: duplicate parameter name: \"%s\"", renderer,
                          key.c_str());
        return nullptr;
    }
    // The name map, and later the binding slots, keep the address of this element, so the
    // container must not move its elements when it grows.
    state.Parameters.emplace_back();
    SParameterDef& added = state.Parameters.back();
    added.Definition = SShaderParameterDef(key.c_str(), type, valueType, arraySize);
    // These flags remember which fields were left open. Binding does not close them: bindSlot
    // copies only SubID and Extra into the definition.
    added.DeduceType = type == SCreationState::kUnknown;
    added.DeduceValueType = valueType == SCreationState::kUnknown;
    added.DeduceArraySize = arraySize == kDeducedArraySize;
    state.ParametersByName[key] = &added;
    return &added;
}

// The entry for explicit additions is strict, so adding the same name twice logs an error and
// returns null instead of the first parameter.
SParameterDef* CMaterialRendererManager::addParameter(CreationContext& context, const char* name,
                                                      uint8_t type, uint8_t valueType, uint16_t arraySize) {
    return context ? addParameter(*context, name, type, valueType, arraySize, true) : nullptr;
}

SParameterDef* CMaterialRendererManager::getParameter(CreationContext& context, const char* name) const {
    return context ? context->findParameter(name) : nullptr;
}

// Returns the address of an element in the context's technique list, the record the bind methods
// expect. A null interned name matches nothing, not even a technique whose own name is null.
const STechniqueRecord* CMaterialRendererManager::getTechnique(CreationContext& context,
                                                               const char* name) const {
    if (!context || !name) return nullptr;
    const core::SSharedString interned = core::SSharedString::intern(name, false);
    for (const STechniqueRecord& technique : context->Techniques)
        if (!interned.isNull() && technique.Name == interned) return &technique;
    return nullptr;
}

// The slot is written only after all checks have passed, so a refused binding keeps the previous
// one. The target describes the source, whether material or global; a null parameter means the
// source is global and globalID is used. The type says which aspect of the target is bound, such
// as one part of a light. passIndex is not checked here, so callers must pass a valid one.
bool CMaterialRendererManager::bindSlot(SCreationState& state, const SShaderParameterDef& target,
                                        SParameterDef* parameter, uint16_t globalID, uint8_t type,
                                        const STechniqueRecord& technique, uint8_t passIndex, uint16_t index,
                                        uint32_t stage) {
    // Techniques are handed out as const records, but binding has to change the slots of their
    // passes; the record must therefore belong to the mutable creation state.
    SPass& pass = const_cast<SPass&>(technique.Passes[passIndex]);
    IShader* shader = pass.Creation.Shader.get();
    const char* prefix = state.Name.c_str();
    const char* techniqueName = nameOf(technique.Name);
    const char* targetName = nameOf(target.Name);
    if (!shader || stage >= IShader::kStageCount || index >= shader->getParameterCount(stage)) {
        os::Printer::logf(ELL_ERROR, "%s/%s: binding parameter \"%s\": invalid shader parameter id (%u)",
                          prefix, techniqueName, targetName, unsigned(index));
        return false;
    }
    const SShaderParameterDef& p = shader->getParameters(stage)[index];
    const uint8_t targetType = target.Type;
    // A texture-like shader parameter needs a texture-like source. A target of unknown type
    // passes, since it has yet to take its type from the shader.
    if (isTextureLikeParameterType(p.Type) && !isTextureLikeParameterType(targetType) &&
        targetType != SCreationState::kUnknown) {
        os::Printer::logf(ELL_ERROR,
                          "%s/%s: binding parameter \"%s\": texture parameter type mismatch with shader "
                          "parameter \"%s\"",
                          prefix, techniqueName, targetName, nameOf(p.Name));
        return false;
    }
    // A light value still to be typed becomes a whole light, so any part of a light binds to it.
    const bool wholeLight = targetType == ESPT_LIGHT || isDeducedLight(target);
    // Three pairings count as a subtype: the same type (unknown with unknown included), any light
    // type against a whole light, and two texture-like types.
    const bool subtype =
        type == targetType || (isLightParameterType(type) && wholeLight) || bothTextureLike(type, targetType);
    if (!subtype) {
        os::Printer::logf(ELL_ERROR, "%s/%s: binding parameter \"%s\": type '%s' is not a subtype of '%s'",
                          prefix, techniqueName, targetName, parameterTypeName(type),
                          parameterTypeName(targetType));
        return false;
    }
    const auto isSupplied = [](uint32_t t) {
        return isTextureDerivedParameterType(t) || isAutomaticParameterType(t);
    };
    // For a target of unknown type, the requested type says nothing about the shader parameter, so
    // the shader's own type is tested as well. Without that, an open parameter could claim a value
    // that is supplied automatically.
    if (isSupplied(type) || (targetType == SCreationState::kUnknown && isSupplied(p.Type))) {
        os::Printer::logf(ELL_ERROR,
                          "%s/%s: binding parameter \"%s\": shader parameter \"%s\" is not bindable (type is "
                          "'%s')",
                          prefix, techniqueName, targetName, nameOf(p.Name), parameterTypeName(p.Type));
        return false;
    }
    if (type != SCreationState::kUnknown && type != p.Type && !bothTextureLike(type, p.Type)) {
        // A differing type is tolerated only while the shader parameter has the very type its name
        // yields. The request then overrides that type through specializeParameter; a shader type
        // that departs from its name is kept and the binding is refused.
        if (p.Type != getParameterTypeFromSemantic(p.Name.c_str(), false)) {
            os::Printer::logf(ELL_ERROR,
                              "%s/%s: binding parameter \"%s\": subtype '%s' mismatches shader parameter "
                              "\"%s\"'s type ('%s')",
                              prefix, techniqueName, targetName, parameterTypeName(type), nameOf(p.Name),
                              parameterTypeName(p.Type));
            return false;
        }
        shader->specializeParameter(stage, index, type);
    }
    if (!valueTypesFit(target.ValueType, p)) {
        os::Printer::logf(
            ELL_ERROR,
            "%s/%s: binding parameter \"%s\": value type '%s' mismatches shader parameter \"%s\"'s "
            "value type ('%s')",
            prefix, techniqueName, targetName, parameterValueTypeName(target.ValueType), nameOf(p.Name),
            parameterValueTypeName(p.ValueType));
        return false;
    }
    // Sizes must be equal, not merely large enough: a target of 8 elements is refused for a shader
    // array of 4.
    if (target.ArraySize != kDeducedArraySize && target.ArraySize != p.ArraySize) {
        os::Printer::logf(
            ELL_ERROR,
            "%s/%s: binding parameter \"%s\": array size %u mismatches shader parameter \"%s\"'s "
            "array size (%u)",
            prefix, techniqueName, targetName, unsigned(target.ArraySize), nameOf(p.Name),
            unsigned(p.ArraySize));
        return false;
    }
    // The earlier range check admits indices of automatic parameters; findSlot turns those away,
    // because they have no slot.
    SCreationState::SBindingSlot* slot = SCreationState::findSlot(pass, stage, index);
    if (!slot) {
        os::Printer::logf(ELL_ERROR, "%s/%s: binding parameter \"%s\": invalid shader parameter id (%u)",
                          prefix, techniqueName, targetName, unsigned(index));
        return false;
    }
    // The old target is released before the new one is counted. Rebinding the same parameter with
    // a count of 1 drops it to 0, resets SubID to 0xFF, then restores the count to 1 and takes
    // SubID from the shader parameter again.
    if (slot->Target && --slot->Target->UseCount == 0) slot->Target->Definition.SubID = 0xFF;
    *slot = SCreationState::SBindingSlot();
    if (parameter) {
        slot->Target = parameter;
        ++parameter->UseCount;
        // A parameter bound to several slots keeps the SubID and Extra of the binding made last.
        parameter->Definition.SubID = p.SubID;
        parameter->Definition.Extra = p.Extra;
    } else {
        slot->Global = true;
        slot->GlobalID = globalID;
    }
    return true;
}

// Checks the pass index that bindSlot relies on. The type is separate from the parameter's own, so
// one light parameter can be bound to several shader parameters that each take a different part.
bool CMaterialRendererManager::bindParameter(CreationContext& context, SParameterDef* parameter, uint8_t type,
                                             const STechniqueRecord* technique, uint8_t pass, uint16_t index,
                                             uint32_t stage) {
    if (!context || !parameter || !technique) return false;
    if (pass >= technique->Passes.size()) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: invalid pass (%u) in technique \"%s\"",
                          context->Name.c_str(), unsigned(pass), nameOf(technique->Name));
        return false;
    }
    return bindSlot(*context, parameter->Definition, parameter, SCreationState::kNoIndex, type, *technique,
                    pass, index, stage);
}

bool CMaterialRendererManager::bindGlobalParameter(CreationContext& context, uint16_t id,
                                                   const STechniqueRecord* technique, uint8_t pass,
                                                   uint16_t index, uint32_t stage) {
    if (!context) return false;
    SShaderParameterDef global;
    if (!context->Driver->getGlobalMaterialParameters().getParameterDef(id, global)) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: invalid global parameter: %u",
                          context->Name.c_str(), unsigned(id));
        return false;
    }
    // Any other global binds under its own type, and the callee checks the technique, pass and
    // shader. A global light needs the shader parameter's type instead, hence the checks below
    // before that type can be read.
    if (global.Type != ESPT_LIGHT)
        return bindGlobalParameterWithType(context, id, global.Type, technique, pass, index, stage);
    if (!technique) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: invalid technique on bind global parameter",
                          context->Name.c_str());
        return false;
    }
    const IShader* shader =
        pass < technique->Passes.size() ? technique->Passes[pass].Creation.Shader.get() : nullptr;
    if (!shader || stage >= IShader::kStageCount || index >= shader->getParameterCount(stage)) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: invalid global bind parameters",
                          context->Name.c_str());
        return false;
    }
    // Using the shader parameter's own type lets a whole global light feed a parameter that wants
    // only a part of it.
    return bindGlobalParameterWithType(context, id, shader->getParameters(stage)[index].Type, technique, pass,
                                       index, stage);
}

// Stage and index are left for bindSlot to check; the pass must be verified here, before its
// shader is read.
bool CMaterialRendererManager::bindGlobalParameterWithType(CreationContext& context, uint16_t id,
                                                           uint8_t type, const STechniqueRecord* technique,
                                                           uint8_t pass, uint16_t index, uint32_t stage) {
    if (!context) return false;
    const char* renderer = context->Name.c_str();
    SShaderParameterDef global;
    if (!context->Driver->getGlobalMaterialParameters().getParameterDef(id, global)) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: invalid global parameter: %u", renderer,
                          unsigned(id));
        return false;
    }
    if (!technique) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: invalid technique on bind global parameter",
                          renderer);
        return false;
    }
    if (pass >= technique->Passes.size()) {
        os::Printer::logf(ELL_ERROR,
                          "creating renderer %s: invalid pass (%u) for technique \"%s\" on bind global "
                          "parameter",
                          renderer, unsigned(pass), nameOf(technique->Name));
        return false;
    }
    if (!technique->Passes[pass].Creation.Shader) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: no shader in render pass \"%s\"/%u", renderer,
                          nameOf(technique->Name), unsigned(pass));
        return false;
    }
    return bindSlot(*context, global, nullptr, id, type, *technique, pass, index, stage);
}

// Sources are tried in a fixed order: a material light while the limit allows, a global parameter,
// the driver, and last a material parameter named after the shader parameter. The first that
// applies decides, and a failed binding does not fall through to the next. The pass must be valid
// and have a shader.
CMaterialRendererManager::EAutoBind
CMaterialRendererManager::autoBindShaderParameter(SCreationState& state, const STechniqueRecord& technique,
                                                  uint8_t pass, uint32_t stage, uint16_t index,
                                                  uint32_t& lightCounter, uint32_t lightLimit) {
    SPass& record = const_cast<SPass&>(technique.Passes[pass]);
    IShader& shader = *record.Creation.Shader;
    const SShaderParameterDef& p = shader.getParameters(stage)[index];
    const bool light = isLightParameterType(p.Type);
    if (light && lightCounter < lightLimit) {
        // Parameters of one light share a material parameter: light-typed "Light0Position" and
        // "light0Color" both map to "light0", so the second finds what the first created. A name
        // without a number is used as it stands.
        std::string name = makeLightName(p.Name.c_str());
        if (name.empty()) name = nameOf(p.Name);
        SParameterDef* target = state.findParameter(name.c_str());
        if (!target) {
            target = addParameter(state, name.c_str(), ESPT_LIGHT, ESPVT_LIGHT, kDeducedArraySize, false);
            // Only a newly requested light counts, so several parts of one light use up one place.
            // Once the counter reaches the limit, further light parameters skip this branch and go
            // to the global lookup.
            ++lightCounter;
        }
        return target && bindSlot(state, target->Definition, target, SCreationState::kNoIndex, p.Type,
                                  technique, pass, index, stage)
                   ? EAB_MATERIAL
                   : EAB_FAILED;
    }
    const uint16_t global = state.Driver->getGlobalParameterBinding(shader, stage, index, lightCounter);
    SShaderParameterDef globalDef;
    if (global != SCreationState::kNoIndex &&
        state.Driver->getGlobalMaterialParameters().getParameterDef(global, globalDef)) {
        // A light keeps the shader parameter's type so that a part can match a whole global light;
        // other parameters must match the type of the global.
        const uint8_t type = light ? p.Type : globalDef.Type;
        return bindSlot(state, globalDef, nullptr, global, type, technique, pass, index, stage) ? EAB_GLOBAL
                                                                                                : EAB_FAILED;
    }
    if (isDriverSuppliedParameterType(p.Type)) {
        // The slot stays untouched; the count in the pass creation is what records that this
        // parameter is left to the driver.
        ++record.Creation.UnboundCount;
        return EAB_DRIVER;
    }
    // A new parameter starts with everything open and so fits the shader parameter. If the name
    // already exists, that parameter is reused, and its own type, value type and size must pass
    // the checks in bindSlot.
    SParameterDef* target = addParameter(state, nameOf(p.Name), SCreationState::kUnknown,
                                         SCreationState::kUnknown, kDeducedArraySize, false);
    return target && bindSlot(state, target->Definition, target, SCreationState::kNoIndex,
                              target->Definition.Type, technique, pass, index, stage)
               ? EAB_MATERIAL
               : EAB_FAILED;
}

// Slots that are already bound are not skipped but bound anew, so an explicit binding meant to
// last has to be made after this call. Results are ignored: a parameter that fails does not stop
// the rest.
void CMaterialRendererManager::autoBindTechnique(SCreationState& state, const STechniqueRecord& technique,
                                                 uint32_t lightLimit) {
    // One counter serves all passes and both stages, so the light limit applies to the technique
    // as a whole, not to each pass.
    uint32_t lights = 0;
    for (uint8_t pass = 0; pass < technique.Passes.size(); ++pass) {
        const IShader* shader = technique.Passes[pass].Creation.Shader.get();
        if (!shader) continue;
        for (uint32_t stage = 0; stage < IShader::kStageCount; ++stage)
            for (uint16_t j = shader->getAutomaticParameterCount(stage); j < shader->getParameterCount(stage);
                 ++j) {
                const uint8_t type = shader->getParameters(stage)[j].Type;
                // These types can also occur after the automatic block; they are passed over
                // without a binding and without adding to UnboundCount.
                if (isTextureDerivedParameterType(type) || isAutomaticParameterType(type)) continue;
                autoBindShaderParameter(state, technique, pass, stage, j, lights, lightLimit);
            }
    }
}

// Entries carry a pass, a shader index and a parameter but no technique, so the caller's technique
// decides where they land. The index always refers to stage 0.
void CMaterialRendererManager::applyDeferredBindings(CreationContext& context,
                                                     const STechniqueRecord& technique) {
    for (const SCreationState::SDeferredBinding& entry : context->Deferred) {
        if (entry.Pass >= technique.Passes.size()) {
            os::Printer::logf(ELL_ERROR, "creating renderer %s: invalid pass (%u) in technique \"%s\"",
                              context->Name.c_str(), unsigned(entry.Pass), nameOf(technique.Name));
            // Only this entry is dropped; the ones after it are still applied.
            continue;
        }
        bindSlot(*context, entry.Parameter->Definition, entry.Parameter, SCreationState::kNoIndex,
                 entry.Parameter->Definition.Type, technique, entry.Pass, entry.ShaderIndex, 0);
    }
    // The list is emptied whether or not the bindings succeeded, so entries are neither retried
    // nor applied to the next technique.
    context->Deferred.clear();
}

} // namespace video
} // namespace lumora
