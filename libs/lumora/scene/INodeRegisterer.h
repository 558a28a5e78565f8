#pragma once

#include "lumora/video/material/Material.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace scene {

class ISceneNode;

// Render passes, drawn in a fixed order; 10-12 belong to the game's scene manager.
enum E_RENDER_PASS : uint32_t {
    ERP_CAMERA = 0,
    ERP_LIGHT = 1,
    ERP_SKY = 2,
    ERP_AUTOMATIC = 3,
    ERP_SOLID = 4,
    ERP_SECOND_SOLID = 5,
    ERP_SHADOW_VOLUME = 6,
    ERP_AFTER_SHADOW = 7,
    ERP_VIEW = 8,
    ERP_TRANSPARENT = 9,
    ERP_NONE = 13,
};

// Takes the parts that nodes register for drawing.
class INodeRegisterer {
public:
    // The layer 0x7FFFFFFF stands for the node's own rendering layer.
    static constexpr int32_t kNodeLayer = 0x7FFFFFFF;

    virtual ~INodeRegisterer() = default;

    // Enters one part of a node into the render list of the pass; answers false for a pass it does
    // not know. The context is passed through; the sort position (three floats) may be null.
    virtual bool registerNodeForRendering(ISceneNode* node, uint32_t context,
                                          const boost::intrusive_ptr<video::CMaterial>& material,
                                          void* renderData, uint32_t pass, const float* sortPosition,
                                          int32_t layer) = 0;
};

} // namespace scene
} // namespace lumora
