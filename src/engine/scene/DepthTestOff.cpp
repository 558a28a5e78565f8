/*
 * Clears the depth-test bit of a render pass when the object is built and restores the saved bit
 * when it is destroyed. The constructor leaves the pass pointer null when it changes nothing, and
 * the destructor goes by that pointer alone. The pass is not owned and must outlive the object.
 */
#include "engine/scene/DepthTestOff.h"

#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"

namespace {

namespace renderpass = lumora::video::detail::renderpass;

// The pass is marked changed, so that the driver applies it again, only when the bit changes.
void setDepthTest(lumora::video::SRenderPass& pass, bool on) {
    if (pass.RenderState.is(renderpass::DepthTestEnable) == on) return;
    pass.RenderState.set(renderpass::DepthTestEnable, on ? 1 : 0);
    pass.StateChanged = 1;
}

} // namespace

DepthTestOff::DepthTestOff(lumora::video::CMaterial* material, bool active) {
    if (!active || !material || !material->getRenderer()) return;
    const lumora::video::STechnique* technique = material->getEffectiveTechnique();
    if (!technique || technique->PassCount == 0) return;
    pass_ = &technique->Passes[0];
    wasOn_ = pass_->RenderState.is(renderpass::DepthTestEnable);
    setDepthTest(*pass_, false);
}

DepthTestOff::~DepthTestOff() {
    if (pass_) setDepthTest(*pass_, wasOn_);
}

boost::intrusive_ptr<lumora::video::CMaterial> MaterialOfDraw(lumora::scene::ISceneNode& node,
                                                              uint32_t renderData) {
    // Item 1 gives material 0; testing for 0 first keeps the unsigned subtraction from wrapping
    // round.
    return renderData > 0 ? node.getMaterial(renderData - 1) : nullptr;
}
