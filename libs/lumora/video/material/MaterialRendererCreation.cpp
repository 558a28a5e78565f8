/*
 * Builds a material renderer step by step in a creation context owned by the caller: begin the
 * renderer, then begin, fill and end each technique, then end the renderer. Until the last step
 * everything stays in the context; endMaterialRenderer then deduces missing types, numbers the
 * used parameters, turns the slots of each pass into binding ids and adds the result to the
 * manager's table. Problems are logged and reported by return value, and a pink wireframe pass
 * takes the place of a missing shader or an empty technique list.
 */
#include "lumora/core/Printer.h"
#include "lumora/core/UniqueName.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/MaterialRendererManager.h"
#include "lumora/video/material/ParameterTypeRanges.h"
#include "lumora/video/material/ShaderManager.h"

#include <string>
#include <vector>

namespace lumora {
namespace video {
namespace {

using SParameterDef = SCreationState::SParameterDef;
using SPass = SCreationState::SPass;
using STechniqueRecord = SCreationState::STechniqueRecord;

constexpr char kDefaultRendererName[] = "MaterialRenderer";
constexpr char kDefaultTechniqueName[] = "Technique";
constexpr char kInvalidTechnique[] = "**invalid**";
constexpr char kPinkParameter[] = "invalid pink stuff";
constexpr uint32_t kLinePolygonMode = 1;
constexpr int kMaxTechniquesLevel = 5;
const SColor kPink(204, 76, 127, 255);

} // namespace

// The return value alone does not tell success, because kNoRenderer comes back both when the
// context is ready and when no name could be made. Callers test the context, which is non-null
// only on success. With exact set and the name taken, it stays empty and the id of the existing
// renderer is returned.
uint16_t CMaterialRendererManager::beginMaterialRenderer(CreationContext& context, IVideoDriver& driver,
                                                         const char* name, bool exact) {
    if (context) {
        os::Printer::logf(ELL_WARNING, "trying to create renderer %s: context in use, will be invalidated",
                          context->Name.c_str());
        context.reset();
    }
    std::string unique;
    if (exact) {
        const uint16_t existing = getRendererID(name);
        if (existing != kNoRenderer) {
            os::Printer::logf(ELL_INFORMATION, "create renderer: name \"%s\" exists already", name);
            return existing;
        }
        unique = name ? name : "";
    } else {
        const std::string base = name ? name : kDefaultRendererName;
        // A base longer than the limit leaves unique empty and so takes the same error path as a
        // failed search.
        if (base.size() <= kMaxUniqueNameLength)
            unique = core::detail::createUniqueName(
                base,
                [this](const std::string& candidate) {
                    return getRendererID(candidate.c_str()) != kNoRenderer;
                },
                kMaxUniqueNameLength);
        if (unique.empty()) {
            os::Printer::log(
                "CMaterialRendererManager::beginMaterialRenderer: could not generate a unique material "
                "name",
                ELL_ERROR);
            return kNoRenderer;
        }
    }
    context.reset(new SCreationState());
    context->Driver = &driver;
    context->Name = unique;
    return kNoRenderer;
}

// A failure leaves the context usable: closed techniques are kept and an open one stays open. With
// exact set a duplicate name is refused; otherwise, or when name is null, a free name is derived
// from the base. A null name takes the default, while an empty one is an error.
bool CMaterialRendererManager::beginTechnique(CreationContext& context, const char* name, bool exact) {
    if (!context) return false;
    const char* renderer = context->Name.c_str();
    if (context->TechniqueOpen) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: %s", renderer,
                          "trying to create a technique while already creating one");
        return false;
    }
    if (context->Techniques.size() >= kMaxTechniques) {
        os::Printer::logf(kMaxTechniquesLevel,
                          "creating renderer %s: can not add technique %s, maximum number of techniques "
                          "reached (%d)",
                          renderer, name ? name : kDefaultTechniqueName, int(kMaxTechniques));
        return false;
    }
    if (name && !*name) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: empty technique name", renderer);
        return false;
    }
    std::string unique;
    if (exact && name) {
        if (context->hasTechnique(name)) {
            os::Printer::logf(ELL_ERROR, "creating renderer %s: technique name \"%s\" exists already",
                              renderer, name);
            return false;
        }
        unique = name;
    } else {
        const std::string base = name ? name : kDefaultTechniqueName;
        const SCreationState& state = *context;
        if (base.size() <= kMaxUniqueNameLength)
            unique = core::detail::createUniqueName(
                base, [&state](const std::string& candidate) { return state.hasTechnique(candidate); },
                kMaxUniqueNameLength);
        if (unique.empty()) {
            os::Printer::logf(
                ELL_ERROR, "creating renderer %s: could not generate a unique technique name based on \"%s\"",
                renderer, base.c_str());
            return false;
        }
    }
    context->CurrentTechnique = core::SSharedString::intern(unique.c_str(), true);
    context->TechniqueOpen = true;
    context->Passes.clear();
    return true;
}

// Records the pass with one unbound slot per bindable parameter. With 2 automatic and 3 bindable
// parameters in stage 0, and 1 and 2 in stage 1, UnboundCount is 3 and there are 5 slots. A null
// shader is accepted and gives a pass without slots.
void CMaterialRendererManager::appendPass(SCreationState& state, const boost::intrusive_ptr<IShader>& shader,
                                          const detail::renderpass::SRenderState& renderState) {
    SPass pass;
    pass.Creation.RenderState = renderState;
    pass.Creation.Shader = shader;
    pass.Creation.HasBindingIDs = true;
    if (shader) {
        // The automatic parameters are the driver's to fill.
        pass.Creation.UnboundCount =
            uint16_t(shader->getAutomaticParameterCount(0) + shader->getAutomaticParameterCount(1));
        pass.Slots.resize(shader->getBindableParameterCount(0) + shader->getBindableParameterCount(1));
    }
    state.Passes.push_back(std::move(pass));
}

// False does not mean that the technique is unchanged. With a null shader a pink pass goes in
// instead of the wanted one, so the indexes of later passes still hold and the technique is not
// dropped as empty.
bool CMaterialRendererManager::addRenderPass(CreationContext& context,
                                             const boost::intrusive_ptr<IShader>& shader,
                                             const detail::renderpass::SRenderState& state) {
    if (!context) return false;
    if (!context->TechniqueOpen) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: %s", context->Name.c_str(),
                          "adding a renderpass outside of technique definition");
        return false;
    }
    if (!shader) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: Could not find shader, using pink wireframe...",
                          context->Name.c_str());
        addPinkRenderPass(*context);
        return false;
    }
    appendPass(*context, shader, state);
    return true;
}

// Does not ask for an open technique, which lets endMaterialRenderer use it for its fallback.
// Without a shader manager or a pink shader the pass is still added, but has no shader and no
// colour parameter.
void CMaterialRendererManager::addPinkRenderPass(SCreationState& state) {
    detail::renderpass::SRenderState renderState;
    renderState.set(detail::renderpass::PolygonMode, kLinePolygonMode);
    renderState.set(detail::renderpass::SecondPolygonMode, kLinePolygonMode);
    boost::intrusive_ptr<IShader> shader;
    if (IShaderManager* shaders = state.Driver->getShaderManager()) shader = shaders->getPinkShader();
    appendPass(state, shader, renderState);
    const uint16_t diffuse = shader ? shader->getParameterIndex(ESPT_DIFFUSE_COLOR, 0, 0) : IShader::kNoIndex;
    if (diffuse == IShader::kNoIndex) return;
    SParameterDef* pink =
        addParameter(state, kPinkParameter, SCreationState::kUnknown, SCreationState::kUnknown, 1, false);
    // The binding has to wait because it is applied to a closed technique record, while this pass
    // still sits in the state's own list. The pass was just appended, so the second pass of a
    // technique is noted as index 1.
    if (pink) state.Deferred.push_back({pink, uint8_t(state.Passes.size() - 1), diffuse});
}

// The returned record belongs to the context and is gone once endMaterialRenderer has consumed it.
// Null means that no technique was recorded.
const STechniqueRecord* CMaterialRendererManager::endTechnique(CreationContext& context, bool autoBind,
                                                               uint32_t lightLimit) {
    if (!context) return nullptr;
    if (!context->TechniqueOpen) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: %s", context->Name.c_str(),
                          "ending a renderpass when none is begun");
        return nullptr;
    }
    context->TechniqueOpen = false;
    // A technique without passes is dropped.
    if (context->Passes.empty()) {
        // Deferred entries name their pass by its index within the technique, so leftovers would
        // be applied to the wrong technique later.
        context->Deferred.clear();
        return nullptr;
    }
    context->Techniques.push_back({context->CurrentTechnique, std::move(context->Passes)});
    context->Passes.clear();
    const STechniqueRecord& technique = context->Techniques.back();
    if (autoBind) autoBindTechnique(*context, technique, lightLimit);
    applyDeferredBindings(context, technique);
    return &technique;
}

// The order of the visit matters: the first use of a parameter decides what is deduced for it, and
// later uses are only compared with that. The light count runs on through the whole renderer and
// does not start again for each technique or pass.
void CMaterialRendererManager::deduceParameters(SCreationState& state) {
    uint32_t lights = 0;
    for (const STechniqueRecord& technique : state.Techniques)
        for (uint8_t pass = 0; pass < technique.Passes.size(); ++pass) {
            SPass& record = const_cast<SPass&>(technique.Passes[pass]);
            const IShader* shader = record.Creation.Shader.get();
            if (!shader) continue;
            for (uint32_t stage = 0; stage < IShader::kStageCount; ++stage)
                for (uint16_t j = shader->getAutomaticParameterCount(stage);
                     j < shader->getParameterCount(stage); ++j)
                    deduceParameter(state, technique, pass, stage, j, lights);
        }
}

// Settles one shader parameter: tries to bind it if nothing has, then lets it fill in or confirm
// the type, value type and array size of the material parameter behind it. Only fields flagged for
// deduction change, and on a conflict the first value stays and a warning is logged.
void CMaterialRendererManager::deduceParameter(SCreationState& state, const STechniqueRecord& technique,
                                               uint8_t pass, uint32_t stage, uint16_t index,
                                               uint32_t& lights) {
    SPass& record = const_cast<SPass&>(technique.Passes[pass]);
    const IShader& shader = *record.Creation.Shader;
    const SShaderParameterDef& p = shader.getParameters(stage)[index];
    // These get no parameter of their own, since appendBindingIDs gives them the id of their
    // texture.
    if (isTextureDerivedParameterType(p.Type)) return;
    SCreationState::SBindingSlot* slot = SCreationState::findSlot(record, stage, index);
    if (!slot || slot->Global) return;
    if (!slot->Target) {
        if (!isDriverSuppliedParameterType(p.Type))
            os::Printer::logf(
                ELL_WARNING,
                "finalizing renderer %s: unbound parameter \"%s\" for shader \"%s\" in technique "
                "\"%s\"",
                state.Name.c_str(), nameOf(p.Name), shader.getName().c_str(), nameOf(technique.Name));
        // Only a binding to a material parameter goes on from here, as its definition may still
        // lack the fields deduced below. Other results leave nothing to complete.
        const EAutoBind bound = autoBindShaderParameter(state, technique, pass, stage, index, lights, 0);
        if (bound != EAB_MATERIAL || !slot->Target) return;
    }
    SShaderParameterDef& t = slot->Target->Definition;
    if (slot->Target->DeduceType) {
        // Light values serve every part of a light as one whole light.
        const uint8_t wanted =
            t.ValueType == ESPVT_LIGHT && isLightParameterType(p.Type) ? uint8_t{ESPT_LIGHT} : p.Type;
        // If the first use is a diffuse colour, a later use as another type changes nothing and
        // logs a warning. Two different texture-like types are accepted without one.
        if (t.Type == SCreationState::kUnknown)
            t.Type = wanted;
        else if (t.Type != wanted &&
                 !(isTextureLikeParameterType(t.Type) && isTextureLikeParameterType(p.Type)))
            os::Printer::logf(ELL_WARNING,
                              "finalizing renderer %s: type deduction ambiguous for parameter \"%s\" (was "
                              "assigned '%s', now want '%s')",
                              state.Name.c_str(), nameOf(t.Name), parameterTypeName(t.Type),
                              parameterTypeName(wanted));
    }
    // Runs after the type step because it reads the type settled there: a whole light forces the
    // light value type, whatever value type this one shader parameter has.
    if (slot->Target->DeduceValueType) {
        if (t.Type == ESPT_LIGHT)
            t.ValueType = ESPVT_LIGHT;
        else if (t.ValueType == SCreationState::kUnknown)
            t.ValueType = p.ValueType;
        else if (t.ValueType != p.ValueType)
            os::Printer::logf(
                ELL_WARNING,
                "finalizing renderer %s: value type deduction ambiguous for parameter \"%s\" (was "
                "assigned '%s', now want '%s')",
                state.Name.c_str(), nameOf(t.Name), parameterValueTypeName(t.ValueType),
                parameterValueTypeName(p.ValueType));
    }
    if (t.Type == ESPT_LIGHT) ++lights;
    // 0xFFFF stands for a size not yet known. If the first use has 4 elements and a later one has
    // 1, the size stays 4 and the later use is logged.
    if (slot->Target->DeduceArraySize) {
        if (t.ArraySize == 0xFFFF)
            t.ArraySize = p.ArraySize;
        else if (t.ArraySize != p.ArraySize)
            os::Printer::logf(ELL_WARNING,
                              "finalizing renderer %s: parameter %s array size deduction ambiguous (was "
                              "assigned %u, now want %u)",
                              state.Name.c_str(), nameOf(t.Name), unsigned(t.ArraySize),
                              unsigned(p.ArraySize));
    }
}

// While a technique is open the context is left as it is, so the caller can end the technique and
// call again. Past that check the state is taken over, and the context is empty afterwards even if
// no renderer comes out.
uint16_t CMaterialRendererManager::endMaterialRenderer(CreationContext& context) {
    if (!context) {
        os::Printer::log("CMaterialRendererManager::endMaterialRenderer: invalid context", ELL_INFORMATION);
        return kNoRenderer;
    }
    if (context->TechniqueOpen) {
        os::Printer::logf(ELL_ERROR, "finalizing renderer %s: pending technique", context->Name.c_str());
        return kNoRenderer;
    }
    CreationContext state = std::move(context);
    if (state->Techniques.empty()) {
        os::Printer::logf(ELL_ERROR, "finalizing renderer %s: empty technique list", state->Name.c_str());
        // addRenderPass would refuse here because no technique is open, so the pass is appended
        // directly and the steps of endTechnique are done by hand, deferred bindings included.
        addPinkRenderPass(*state);
        state->Techniques.push_back(
            {core::SSharedString::intern(kInvalidTechnique, true), std::move(state->Passes)});
        state->Passes.clear();
        applyDeferredBindings(state, state->Techniques.back());
    }
    // Has to come before the numbering: it can still bind parameters, and the storage layout needs
    // the final value types and array sizes.
    deduceParameters(*state);

    // The used parameters, numbered and stored one after the other.
    std::vector<SShaderParameterDef> parameters;
    uint32_t storage = 0;
    for (SParameterDef& parameter : state->Parameters) {
        if (parameter.UseCount == 0) {
            os::Printer::logf(ELL_WARNING, "finalizing renderer %s: unused parameter: %s",
                              state->Name.c_str(), nameOf(parameter.Definition.Name));
            continue;
        }
        parameter.FinalIndex = static_cast<uint16_t>(parameters.size());
        // Here Index is the offset in the value block. Value sizes of 4 and 12 with array sizes of
        // 2 and 1 give the offsets 0 and 8 and a block of 20.
        parameter.Definition.Index = storage;
        storage +=
            uint32_t(parameter.Definition.ArraySize) * getValueTypeSize(parameter.Definition.ValueType);
        parameters.push_back(parameter.Definition);
    }

    std::vector<uint16_t> ids;
    std::vector<std::vector<SRenderPassCreation>> passes;
    std::vector<STechniqueCreation> techniques;
    for (const STechniqueRecord& technique : state->Techniques) {
        passes.emplace_back();
        for (const SPass& pass : technique.Passes) {
            appendBindingIDs(pass, ids);
            passes.back().push_back(pass.Creation);
        }
    }
    // The pass pointers are taken in a second loop, when the inner vectors have stopped growing
    // and data() stays valid.
    for (size_t t = 0; t < passes.size(); ++t) {
        STechniqueCreation technique;
        technique.Name = state->Techniques[t].Name;
        technique.Passes = passes[t].data();
        technique.PassCount = static_cast<uint8_t>(passes[t].size());
        techniques.push_back(technique);
    }
    SMaterialRendererCreation creation;
    creation.Techniques = techniques.data();
    creation.TechniqueCount = static_cast<uint8_t>(techniques.size());
    creation.Parameters = parameters.data();
    creation.ParameterCount = static_cast<uint16_t>(parameters.size());
    creation.ValueBlockSize = storage;
    creation.BindingIDs = ids.data();
    const boost::intrusive_ptr<CMaterialRenderer> renderer =
        CMaterialRenderer::allocate(state->Driver, kNoRenderer, state->Name.c_str(), creation);
    if (!renderer) return kNoRenderer;
    const uint16_t id = addRenderer(renderer);
    const uint16_t pink = renderer->getParameterID(kPinkParameter);
    if (pink != CMaterialRenderer::kNoParameter) renderer->setParameterCvt(pink, 0, kPink);
    return id;
}

// Appends one id per slot in two rounds. The first writes what each slot is bound to; the second
// replaces the texture-derived entries and needs the first to be complete, as a texture can come
// after the value derived from it. Earlier passes are already in ids, hence the offset first.
void CMaterialRendererManager::appendBindingIDs(const SPass& pass, std::vector<uint16_t>& ids) {
    const size_t first = ids.size();
    for (const SCreationState::SBindingSlot& slot : pass.Slots) {
        if (slot.Global)
            ids.push_back(static_cast<uint16_t>(CMaterialRenderer::kGlobalBindingBit | slot.GlobalID));
        else
            ids.push_back(slot.Target ? slot.Target->FinalIndex : SCreationState::kNoIndex);
    }
    const IShader* shader = pass.Creation.Shader.get();
    if (!shader) return;
    // A texture-derived value follows the texture of its unit in the same pass.
    auto shaderParameter = [shader](size_t slot) -> const SShaderParameterDef& {
        // Turns a slot number back into a shader parameter. With 3 bindable parameters in stage 0
        // and 2 automatic ones in stage 1, slot 4 is parameter 2 + (4 - 3) = 3 of stage 1.
        const uint16_t bindable0 = shader->getBindableParameterCount(0);
        if (slot < bindable0) return shader->getParameters(0)[shader->getAutomaticParameterCount(0) + slot];
        return shader->getParameters(1)[shader->getAutomaticParameterCount(1) + (slot - bindable0)];
    };
    for (size_t s = 0; s < pass.Slots.size(); ++s) {
        const SShaderParameterDef& derived = shaderParameter(s);
        if (!isTextureDerivedParameterType(derived.Type)) continue;
        // This value remains if no texture in the pass has the same SubID. Otherwise the first
        // match counts, and its id may be a global one.
        ids[first + s] = SCreationState::kNoIndex;
        for (size_t u = 0; u < pass.Slots.size(); ++u) {
            const SShaderParameterDef& texture = shaderParameter(u);
            if (isTextureLikeParameterType(texture.Type) && texture.SubID == derived.SubID) {
                ids[first + s] = ids[first + u];
                break;
            }
        }
    }
}

// A renderer that already has this name is returned as it is. Automatic binding is off because the
// pink pass brings its own deferred binding.
uint16_t CMaterialRendererManager::createPinkRenderer(IVideoDriver& driver, const char* name) {
    CreationContext context;
    const uint16_t existing = beginMaterialRenderer(context, driver, name, true);
    if (!context) return existing;
    beginTechnique(context, kPinkTechniqueName, true);
    addPinkRenderPass(*context);
    endTechnique(context, false, 0);
    return endMaterialRenderer(context);
}

} // namespace video
} // namespace lumora
