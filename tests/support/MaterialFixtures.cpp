/*
 * Assembles shaders and material renderers from values given in code. A RendererBuilder is filled
 * by chained calls and keeps three flat lists: parameters, techniques with their passes, and
 * binding ids. build() then describes those lists by pointer and count and hands them to
 * CMaterialRenderer::allocate. Order matters, since a pass joins the technique added last and a
 * parameter's offset comes from those before it.
 */
#include "support/MaterialFixtures.h"

namespace testsupport {

using namespace lumora;
using namespace lumora::video;

ShaderDouble::ShaderDouble(uint16_t id, const char* name, IVideoDriver* driver, SStage stage0, SStage stage1,
                           bool secondSolid)
    : IShader(id, name, driver), stages_{std::move(stage0), std::move(stage1)} {
    // The pointers come from stages_, not from the constructor arguments, which the moves above
    // have left without their definitions.
    for (uint32_t stage = 0; stage < kStageCount; ++stage)
        setStage(stage, stages_[stage].parameters.data(), stages_[stage].automaticCount,
                 static_cast<uint16_t>(stages_[stage].parameters.size()));
    setSecondSolid(secondSolid);
}

RendererBuilder& RendererBuilder::parameter(const char* name, uint8_t type, uint8_t valueType,
                                            uint16_t arraySize, uint8_t flags) {
    // The offset is the running total before this parameter is added, with no padding: after 12
    // bytes of values, an array of four 16-byte values sits at 12 and the next parameter at 76.
    parameters_.emplace_back(name, type, valueType, arraySize, valueBytes_, 0xFF, 0xFFFF, flags);
    valueBytes_ += getValueTypeSize(valueType) * arraySize;
    return *this;
}

RendererBuilder& RendererBuilder::technique(const char* name) {
    // Only the name's pointer is kept, so the text must last until build().
    techniques_.push_back({name, {}});
    return *this;
}

RendererBuilder& RendererBuilder::pass(const boost::intrusive_ptr<IShader>& shader,
                                       const detail::renderpass::SRenderState& state) {
    SRenderPassCreation pass;
    pass.RenderState = state;
    pass.Shader = shader;
    pass.UnboundCount = shader ? static_cast<uint16_t>(shader->getAutomaticParameterCount(0) +
                                                       shader->getAutomaticParameterCount(1))
                               : 0;
    // There must already be a technique here, because back() on an empty list is undefined.
    techniques_.back().passes.push_back(pass);
    return *this;
}

RendererBuilder& RendererBuilder::pass(const boost::intrusive_ptr<IShader>& shader,
                                       std::vector<uint16_t> bindingIds,
                                       const detail::renderpass::SRenderState& state) {
    pass(shader, state);
    techniques_.back().passes.back().HasBindingIDs = true;
    // Ids of all passes share one list with no mark between them, so they must be added in pass
    // order.
    bindingIds_.insert(bindingIds_.end(), bindingIds.begin(), bindingIds.end());
    return *this;
}

boost::intrusive_ptr<CMaterialRenderer> RendererBuilder::build(IVideoDriver* driver, const char* name) const {
    std::vector<STechniqueCreation> techniques;
    for (const STechnique& technique : techniques_) {
        STechniqueCreation creation;
        creation.Name = core::SSharedString::intern(technique.name, true);
        // Points into the builder's own pass list, which stays put because build() changes no
        // member.
        creation.Passes = technique.passes.data();
        creation.PassCount = static_cast<uint8_t>(technique.passes.size());
        techniques.push_back(creation);
    }
    SMaterialRendererCreation creation;
    creation.Techniques = techniques.data();
    creation.TechniqueCount = static_cast<uint8_t>(techniques.size());
    creation.Parameters = parameters_.data();
    creation.ParameterCount = static_cast<uint16_t>(parameters_.size());
    creation.ValueBlockSize = valueBytes_;
    creation.BindingIDs = bindingIds_.data();
    return CMaterialRenderer::allocate(driver, 0, name, creation);
}

} // namespace testsupport
