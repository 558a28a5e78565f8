#include "lumora/collada/RendererAssembly.h"

#include "lumora/core/Printer.h"
#include "lumora/video/IVideoDriver.h"

#include <cstring>

namespace lumora {
namespace collada {
namespace {

constexpr uint16_t kUnbound = 0xFFFF;
constexpr uint8_t kUnknown = 0xFF;
constexpr uint16_t kUnknownArraySize = 0xFFFF;

} // namespace

CRendererAssembly::CRendererAssembly(video::IVideoDriver& driver) : driver_(driver) {}

CRendererAssembly::~CRendererAssembly() {
    driver_.getMaterialRendererManager().destroyCreationContext(context_);
}

uint16_t CRendererAssembly::begin(const char* name) {
    parameters_.clear();
    slots_.clear();
    return driver_.getMaterialRendererManager().beginMaterialRenderer(context_, driver_, name, true);
}

const char* CRendererAssembly::getName() const {
    return context_ ? context_->Name.c_str() : "";
}

int32_t CRendererAssembly::findTechnique(const char* name) const {
    if (!context_ || !name) return kNoTechnique;
    const core::SSharedString interned = core::SSharedString::intern(name, false);
    if (interned.isNull()) return kNoTechnique;
    for (size_t t = 0; t < context_->Techniques.size(); ++t)
        if (context_->Techniques[t].Name == interned) return static_cast<int32_t>(t);
    return kNoTechnique;
}

const char* CRendererAssembly::getTechniqueName(int32_t technique) const {
    if (!context_ || technique < 0 || static_cast<size_t>(technique) >= context_->Techniques.size())
        return "";
    return context_->Techniques[static_cast<size_t>(technique)].Name.c_str();
}

bool CRendererAssembly::beginTechnique(const char* name) {
    return driver_.getMaterialRendererManager().beginTechnique(context_, name, true);
}

bool CRendererAssembly::addPass(const boost::intrusive_ptr<video::IShader>& shader,
                                const video::detail::renderpass::SRenderState& state) {
    return driver_.getMaterialRendererManager().addRenderPass(context_, shader, state);
}

int32_t CRendererAssembly::endTechnique() {
    if (!driver_.getMaterialRendererManager().endTechnique(context_)) return kNoTechnique;
    return static_cast<int32_t>(context_->Techniques.size()) - 1;
}

const video::SRenderPassCreation* CRendererAssembly::findPass(int32_t technique, uint32_t pass) const {
    if (!context_ || technique < 0 || static_cast<size_t>(technique) >= context_->Techniques.size())
        return nullptr;
    const std::vector<video::SCreationState::SPass>& passes =
        context_->Techniques[static_cast<size_t>(technique)].Passes;
    return pass < passes.size() ? &passes[pass].Creation : nullptr;
}

video::IShader* CRendererAssembly::getPassShader(int32_t technique, uint32_t pass) const {
    const video::SRenderPassCreation* found = findPass(technique, pass);
    return found ? found->Shader.get() : nullptr;
}

uint16_t CRendererAssembly::findParameter(const char* name) const {
    if (!name) return video::CMaterialRenderer::kNoParameter;
    for (size_t k = 0; k < parameters_.size(); ++k)
        if (parameters_[k].name == name) return static_cast<uint16_t>(k);
    return video::CMaterialRenderer::kNoParameter;
}

uint16_t CRendererAssembly::addParameter(const char* name, uint8_t valueType, uint16_t arraySize) {
    if (!context_ || !name || !*name || findParameter(name) != video::CMaterialRenderer::kNoParameter)
        return video::CMaterialRenderer::kNoParameter;
    parameters_.push_back({name, kUnknown, valueType, arraySize});
    return static_cast<uint16_t>(parameters_.size() - 1);
}

bool CRendererAssembly::bind(int32_t technique, uint32_t pass, uint16_t shaderIndex, uint8_t stage,
                             bool global, uint16_t target) {
    const video::SRenderPassCreation* found = findPass(technique, pass);
    const video::IShader* shader = found ? found->Shader.get() : nullptr;
    if (!shader) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: invalid pass (%u) in technique \"%s\"", getName(),
                          pass, getTechniqueName(technique));
        return false;
    }
    const uint16_t automatic = shader->getAutomaticParameterCount(stage);
    if (stage >= video::IShader::kStageCount || shaderIndex < automatic ||
        shaderIndex >= shader->getParameterCount(stage)) {
        os::Printer::logf(ELL_ERROR, "%s/%s: binding parameter: invalid shader parameter id (%u)", getName(),
                          getTechniqueName(technique), static_cast<uint32_t>(shaderIndex));
        return false;
    }
    const uint32_t slot = static_cast<uint32_t>(shaderIndex - automatic) +
                          (stage == 0 ? 0u : shader->getBindableParameterCount(0));
    for (SSlot& existing : slots_)
        if (existing.technique == technique && existing.pass == pass && existing.slot == slot) {
            if (!existing.global) --parameters_[existing.target].uses;
            existing.global = global;
            existing.target = target;
            return true;
        }
    slots_.push_back({technique, pass, slot, global, target});
    return true;
}

bool CRendererAssembly::bindParameter(uint16_t parameter, uint8_t type, int32_t technique, uint32_t pass,
                                      uint16_t shaderIndex, uint8_t stage) {
    if (parameter >= parameters_.size()) return false;
    if (!bind(technique, pass, shaderIndex, stage, false, parameter)) return false;
    // The first binding settles what the parameter left open.
    const video::SShaderParameterDef& shaderParameter =
        getPassShader(technique, pass)->getParameters(stage)[shaderIndex];
    SParameter& target = parameters_[parameter];
    if (target.type == kUnknown) target.type = type != kUnknown ? type : shaderParameter.Type;
    if (target.valueType == kUnknown) target.valueType = shaderParameter.ValueType;
    if (target.arraySize == kUnknownArraySize) target.arraySize = shaderParameter.ArraySize;
    ++target.uses;
    return true;
}

bool CRendererAssembly::bindGlobalParameter(uint16_t global, int32_t technique, uint32_t pass,
                                            uint16_t shaderIndex, uint8_t stage) {
    video::SShaderParameterDef definition;
    if (!driver_.getGlobalMaterialParameters().getParameterDef(global, definition)) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: invalid global parameter: %u", getName(),
                          static_cast<uint32_t>(global));
        return false;
    }
    return bind(technique, pass, shaderIndex, stage, true, global);
}

uint16_t CRendererAssembly::end() {
    video::CMaterialRendererManager& manager = driver_.getMaterialRendererManager();
    if (!context_) return video::CMaterialRendererManager::kNoRenderer;
    if (context_->TechniqueOpen || context_->Techniques.empty()) return manager.endMaterialRenderer(context_);

    // Numbering: the bound parameters keep their order, their values one after the other.
    std::vector<uint16_t> finalIndex(parameters_.size(), kUnbound);
    std::vector<video::SShaderParameterDef> definitions;
    uint32_t valueBytes = 0;
    for (size_t k = 0; k < parameters_.size(); ++k) {
        const SParameter& parameter = parameters_[k];
        if (parameter.uses == 0) {
            os::Printer::logf(ELL_WARNING, "finalizing renderer %s: unused parameter: %s", getName(),
                              parameter.name.c_str());
            continue;
        }
        finalIndex[k] = static_cast<uint16_t>(definitions.size());
        definitions.emplace_back(parameter.name.c_str(), parameter.type, parameter.valueType,
                                 parameter.arraySize, valueBytes);
        valueBytes += parameter.arraySize * video::getValueTypeSize(parameter.valueType);
    }

    // Binding ids, pass after pass: the parameter's index, 0x8000 + a global id, or unbound.
    std::vector<uint16_t> ids;
    std::vector<video::STechniqueCreation> techniques;
    std::vector<std::vector<video::SRenderPassCreation>> passArrays;
    for (size_t t = 0; t < context_->Techniques.size(); ++t) {
        video::SCreationState::STechniqueRecord& record = context_->Techniques[t];
        for (size_t p = 0; p < record.Passes.size(); ++p) {
            video::SRenderPassCreation& pass = record.Passes[p].Creation;
            if (!pass.Shader) continue;
            const size_t first = ids.size();
            ids.resize(first + pass.Shader->getBindableParameterCount(0) +
                           pass.Shader->getBindableParameterCount(1),
                       kUnbound);
            for (const SSlot& slot : slots_)
                if (slot.technique == static_cast<int32_t>(t) && slot.pass == p)
                    ids[first + slot.slot] =
                        slot.global
                            ? static_cast<uint16_t>(video::CMaterialRenderer::kGlobalBindingBit | slot.target)
                            : finalIndex[slot.target];
            pass.HasBindingIDs = true;
        }
        passArrays.emplace_back();
        for (const video::SCreationState::SPass& pass : record.Passes)
            passArrays.back().push_back(pass.Creation);
        video::STechniqueCreation technique;
        technique.Name = record.Name;
        technique.Passes = passArrays.back().data();
        technique.PassCount = static_cast<uint8_t>(record.Passes.size());
        techniques.push_back(technique);
    }
    video::SMaterialRendererCreation creation;
    creation.Techniques = techniques.data();
    creation.TechniqueCount = static_cast<uint8_t>(techniques.size());
    creation.Parameters = definitions.data();
    creation.ParameterCount = static_cast<uint16_t>(definitions.size());
    creation.ValueBlockSize = valueBytes;
    creation.BindingIDs = ids.data();
    const boost::intrusive_ptr<video::CMaterialRenderer> renderer = video::CMaterialRenderer::allocate(
        &driver_, video::CMaterialRendererManager::kNoRenderer, getName(), creation);
    manager.destroyCreationContext(context_);
    if (!renderer) return video::CMaterialRendererManager::kNoRenderer;
    renderer->initDefaultParameterValues();
    return manager.addRenderer(renderer);
}

} // namespace collada
} // namespace lumora
