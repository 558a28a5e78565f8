#pragma once

#include "lumora/scene/ISceneNode.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {
class CMaterial;
struct SRenderPass;
} // namespace video
} // namespace lumora

// Turns depth testing off in the first pass of the technique a material uses, for the life of the
// object, then puts the bit back as it was. The pass belongs to the material's renderer, so every
// material of that renderer is affected meanwhile: the draw must happen inside the bracket.
class DepthTestOff {
public:
    // Nothing happens unless active, or without a material, renderer or pass.
    DepthTestOff(lumora::video::CMaterial* material, bool active);
    ~DepthTestOff();
    DepthTestOff(const DepthTestOff&) = delete;
    DepthTestOff& operator=(const DepthTestOff&) = delete;

private:
    lumora::video::SRenderPass* pass_ = nullptr;
    bool wasOn_ = false;
};

// The material of a mesh node's draw item (numbered from 1); none for item 0.
boost::intrusive_ptr<lumora::video::CMaterial> MaterialOfDraw(lumora::scene::ISceneNode& node,
                                                              uint32_t renderData);
