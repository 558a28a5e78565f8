#pragma once

#include "lumora/video/material/Material.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace lumora {
namespace video {

class IVideoDriver;

// Default renderers by number.
enum E_DEFAULT_RENDERER : uint32_t { EDR_UNLIT_TEXTURED_ON_FAR = 12, EDR_COUNT = 18 };

// Owns the material renderers of one driver under 16-bit ids (0xFFFF: none).
class CMaterialRendererManager {
public:
    static constexpr uint16_t kNoRenderer = 0xFFFF;

    CMaterialRendererManager() = default;
    // The renderers that outlive the manager forget its driver.
    ~CMaterialRendererManager();
    CMaterialRendererManager(const CMaterialRendererManager&) = delete;
    CMaterialRendererManager& operator=(const CMaterialRendererManager&) = delete;

    // Registers the renderer under the next id, which it also takes.
    uint16_t addRenderer(const boost::intrusive_ptr<CMaterialRenderer>& renderer);
    // Null for an unknown id.
    CMaterialRenderer* getRenderer(uint16_t id) const;

    // The id of a default renderer, made on first request; kNoRenderer for a number whose description
    // this build does not carry (only "Unlit Textured On Far" is built in).
    uint16_t getDefaultRendererID(IVideoDriver& driver, uint32_t number, bool loadFromDatabase);
    // A new material of the default renderer, null when there is no such renderer.
    boost::intrusive_ptr<CMaterial> createDefaultMaterial(IVideoDriver& driver, uint32_t number,
                                                          bool loadFromDatabase);

private:
    std::vector<boost::intrusive_ptr<CMaterialRenderer>> renderers_;
    std::array<uint16_t, EDR_COUNT> defaultIds_ = makeNoDefaults();

    static constexpr std::array<uint16_t, EDR_COUNT> makeNoDefaults() {
        std::array<uint16_t, EDR_COUNT> ids{};
        for (uint16_t& id : ids)
            id = kNoRenderer;
        return ids;
    }
};

} // namespace video
} // namespace lumora
