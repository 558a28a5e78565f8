#pragma once

#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"
#include "lumora/video/material/Shader.h"

#include <cstdint>

namespace lumora {
namespace collada {

// The vertex attributes the first pass of the material's current technique reads; every attribute when
// the material or its first pass has no shader to ask.
inline uint32_t firstPassAttributeMask(const video::CMaterial* material) {
    const video::STechnique* technique = material ? material->getEffectiveTechnique() : nullptr;
    if (!technique || technique->PassCount == 0 || !technique->Passes[0].Shader) return ~0u;
    return technique->Passes[0].Shader->getVertexAttributeMask();
}

} // namespace collada
} // namespace lumora
