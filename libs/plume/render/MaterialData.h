#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {
class CMaterial;
class CMaterialRenderer;
} // namespace video
} // namespace lumora

namespace plume {

// One blend slot's material with the indices of the parameters the renderer writes (kNone when the
// renderer lacks one) and its technique with its twins: "-split" for textures carrying a separate
// alpha, and for drawing without an additive colour "-fill" (the white texture), "-alpha" (alpha-only
// textures) and "-texture" (the others). A missing twin is the technique itself.
struct MaterialData {
    static constexpr uint16_t kNone = 0xFFFF;

    boost::intrusive_ptr<lumora::video::CMaterialRenderer> renderer;
    boost::intrusive_ptr<lumora::video::CMaterial> material;
    uint16_t texture = kNone;
    uint16_t textureCb = kNone;
    uint16_t textureCr = kNone;
    uint16_t component = kNone;
    uint16_t additiveColor = kNone;
    uint16_t blurSize = kNone;
    uint16_t colorMatrix = kNone;
    uint16_t colorOffset = kNone;
    uint16_t textureMap = kNone;
    uint16_t mapComponent = kNone;
    uint16_t scale = kNone;
    uint16_t mapPoint = kNone;
    uint16_t mapScale = kNone;
    uint8_t technique = 0;
    uint8_t splitTechnique = 0;
    uint8_t fillTechnique = 0;
    uint8_t alphaTechnique = 0;
    uint8_t textureTechnique = 0;

    // Fills the slot from a material: its renderer's parameters and its technique's twins.
    void setMaterial(const boost::intrusive_ptr<lumora::video::CMaterial>& from);
};

} // namespace plume
