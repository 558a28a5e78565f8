/*
 * Wraps the manager's creation context so that a renderer can be built step by step, with
 * techniques addressed by index instead of by pointer. The calls run from begin() through
 * beginTechnique(), addPass() and endTechnique() to end(), with parameters added and bound against
 * closed techniques. The single context_ carries the state between these calls, and the manager
 * and driver do the work behind them. The index that endTechnique() answers is what the binding
 * calls and getPassShader() take.
 */
#include "lumora/collada/RendererAssembly.h"

#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/ParameterTypeRanges.h"

#include <algorithm>

namespace lumora {
namespace collada {
namespace {

constexpr uint8_t kUnknownType = video::SCreationState::kUnknown;
// Bindings hand the pass over in 8 bits, so larger values are clamped to this: a plain cast would
// turn pass 256 into pass 0 and bind the wrong one.
constexpr uint8_t kMaxPassIndex = 0xFF;

} // namespace

CRendererAssembly::CRendererAssembly(video::IVideoDriver& driver) : driver_(driver) {}

video::CMaterialRendererManager& CRendererAssembly::manager() const {
    return driver_.getMaterialRendererManager();
}

CRendererAssembly::~CRendererAssembly() {
    manager().destroyCreationContext(context_);
}

uint16_t CRendererAssembly::begin(const char* name) {
    return manager().beginMaterialRenderer(context_, driver_, name, true);
}

const char* CRendererAssembly::getName() const {
    return context_ ? context_->Name.c_str() : "";
}

// Looks the record up anew on each call, so callers hold an index and not a pointer into the
// context. kNoTechnique is negative and gives null like an index past the end.
const video::SCreationState::STechniqueRecord* CRendererAssembly::findRecord(int32_t technique) const {
    if (!context_ || technique < 0 || static_cast<size_t>(technique) >= context_->Techniques.size())
        return nullptr;
    return &context_->Techniques[static_cast<size_t>(technique)];
}

int32_t CRendererAssembly::findTechnique(const char* name) {
    const video::SCreationState::STechniqueRecord* found = manager().getTechnique(context_, name);
    // The manager answers a pointer, which is turned into an index by comparing addresses. Testing
    // found first keeps context_ from being read when nothing matched.
    for (size_t t = 0; found && t < context_->Techniques.size(); ++t)
        if (&context_->Techniques[t] == found) return static_cast<int32_t>(t);
    return kNoTechnique;
}

const char* CRendererAssembly::getTechniqueName(int32_t technique) const {
    const video::SCreationState::STechniqueRecord* record = findRecord(technique);
    return record ? video::nameOf(record->Name) : "";
}

bool CRendererAssembly::beginTechnique(const char* name) {
    return manager().beginTechnique(context_, name, true);
}

bool CRendererAssembly::addPass(const boost::intrusive_ptr<video::IShader>& shader,
                                const video::detail::renderpass::SRenderState& state) {
    return manager().addRenderPass(context_, shader, state);
}

int32_t CRendererAssembly::endTechnique() {
    if (!manager().endTechnique(context_)) return kNoTechnique;
    // The technique just closed is the last of the list: with three techniques the answer is 2.
    return static_cast<int32_t>(context_->Techniques.size()) - 1;
}

video::IShader* CRendererAssembly::getPassShader(int32_t technique, uint32_t pass) const {
    const video::SCreationState::STechniqueRecord* record = findRecord(technique);
    return record && pass < record->Passes.size() ? record->Passes[pass].Creation.Shader.get() : nullptr;
}

CRendererAssembly::SParameter* CRendererAssembly::findParameter(const char* name) {
    return manager().getParameter(context_, name);
}

CRendererAssembly::SParameter* CRendererAssembly::addParameter(const char* name, uint8_t valueType,
                                                               uint16_t arraySize) {
    // A null or empty name is refused here, before the manager is asked.
    if (!name || !*name) return nullptr;
    return manager().addParameter(context_, name, kUnknownType, valueType, arraySize);
}

bool CRendererAssembly::bindParameter(SParameter* parameter, uint8_t type, int32_t technique, uint32_t pass,
                                      uint16_t shaderIndex, uint8_t stage) {
    // An index without a record reaches the manager as a null technique, and its result is passed
    // on unchanged.
    return manager().bindParameter(context_, parameter, type, findRecord(technique),
                                   static_cast<uint8_t>(std::min<uint32_t>(pass, kMaxPassIndex)), shaderIndex,
                                   stage);
}

bool CRendererAssembly::bindGlobalParameter(uint16_t global, int32_t technique, uint32_t pass,
                                            uint16_t shaderIndex, uint8_t stage) {
    return manager().bindGlobalParameter(context_, global, findRecord(technique),
                                         static_cast<uint8_t>(std::min<uint32_t>(pass, kMaxPassIndex)),
                                         shaderIndex, stage);
}

uint16_t CRendererAssembly::end() {
    // Only a renderer of the effect's own techniques starts from plain defaults; the pink one keeps its
    // colour.
    const bool built = context_ && !context_->TechniqueOpen && !context_->Techniques.empty();
    // The test for built comes first, while the context still describes the techniques. A
    // technique left open makes it false, and the defaults are then not set.
    const uint16_t id = manager().endMaterialRenderer(context_);
    video::CMaterialRenderer* renderer = built ? manager().getRenderer(id) : nullptr;
    if (renderer) renderer->initDefaultParameterValues();
    return id;
}

} // namespace collada
} // namespace lumora
