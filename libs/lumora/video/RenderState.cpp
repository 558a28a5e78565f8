/*
 * Dumps the frame-wide render state into an attribute container: single-bit flags and byte fields
 * are unpacked from the packed word by is and get, while colour, floats and rectangle go out as
 * stored.
 */
#include "lumora/video/RenderState.h"

#include "lumora/io/IAttributes.h"

namespace lumora {
namespace video {
namespace detail {
namespace driver {

void SRenderState::serializeAttributes(io::IAttributes* out) const {
    // Without a container the dump does nothing.
    if (!out) return;
    out->addBool("RedMask", is(RedMask), false);
    out->addBool("GreenMask", is(GreenMask), false);
    out->addBool("BlueMask", is(BlueMask), false);
    out->addBool("AlphaMask", is(AlphaMask), false);
    out->addColor("ClearColor", ClearColor, false);
    out->addFloat("DepthRangeNear", DepthRangeNear, false);
    out->addFloat("DepthRangeFar", DepthRangeFar, false);
    out->addFloat("ClearDepth", ClearDepth, false);
    out->addBool("DitherEnable", is(DitherEnable), false);
    out->addBool("ScissorEnable", is(ScissorEnable), false);
    out->addRect("Scissor", Scissor, false);
    // The field is eight bits wide, so the signed value stays within 0 to 255; the default mask
    // gives 255.
    out->addInt("StencilMask", static_cast<int32_t>(get(StencilMask)), false);
    out->addInt("ClearStencil", static_cast<int32_t>(get(ClearStencil)), false);
}

} // namespace driver
} // namespace detail
} // namespace video
} // namespace lumora
