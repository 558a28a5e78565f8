#pragma once

#include "lumora/video/RenderState.h"

#include <array>
#include <cstdint>

namespace bdae {

// The stored render-state words of a pass that loads as the state.
std::array<uint32_t, 15> renderStateWords(const lumora::video::detail::renderpass::SRenderState& state);

} // namespace bdae
