#pragma once

#include "lumora/math/Matrix4.h"
#include "lumora/scene/IMesh.h"

#include <cstdint>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace collada {

// Answers of onPrepareBufferForRendering: the buffer can be drawn this frame (4 also asks for the
// finishing call after the draw); 5 means the buffer is served from the source mesh and not drawn.
enum EPrepareBufferStatus : uint32_t { EPBS_DRAW_AND_FINISH = 4, EPBS_SOURCE = 5, EPBS_DRAW = 16 };

// A mesh of the scene database: the scene mesh with an identifier, an animation step and the
// preparation of each buffer before it is registered (stage 0) and drawn (stage 1). The defaults
// suit a static mesh.
class IMesh : public scene::IMesh {
public:
    virtual const char* getUID() const { return ""; }
    virtual void animate(uint32_t timeMs) {}
    virtual uint32_t onPrepareBufferForRendering(uint32_t stage, video::IVideoDriver* driver,
                                                 uint32_t bufferIndex) {
        return EPBS_DRAW;
    }
    virtual void onFinishBufferRendering(video::IVideoDriver* driver, uint32_t bufferIndex) {}
    // Sets the driver's world transformation to the node's.
    virtual void applyTransformation(video::IVideoDriver* driver, const core::matrix4& transformation);
};

} // namespace collada
} // namespace lumora
