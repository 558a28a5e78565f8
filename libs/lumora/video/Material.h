#pragma once

#include "lumora/core/IReferenceCounted.h"

namespace lumora {
namespace video {

// A material: the renderer, technique and parameter values a draw uses. The materials subsystem
// derives the real materials from it; the scene graph only holds and hands them on.
class CMaterial : public virtual IReferenceCounted {
protected:
    CMaterial() = default;
};

// The per-pass mapping of a material's vertex attributes onto a vertex-stream set.
class CMaterialVertexAttributeMap : public virtual IReferenceCounted {
protected:
    CMaterialVertexAttributeMap() = default;
};

} // namespace video
} // namespace lumora
