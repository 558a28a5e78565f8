#pragma once

#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRendererCreation.h"
#include "lumora/video/material/TechniqueMapTables.h"
#include "twf/thread/SpinLock.h"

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

    // Registers the renderer under the lowest free id, which it also takes.
    uint16_t addRenderer(const boost::intrusive_ptr<CMaterialRenderer>& renderer);
    // Null for an unknown id.
    CMaterialRenderer* getRenderer(uint16_t id) const;
    // Refuses an id without renderer, and a renderer held elsewhere unless forced. A default renderer
    // that goes is made again on its next request.
    bool removeRenderer(uint16_t id, bool force);
    // removeRenderer for every renderer; how many went.
    uint32_t removeUnusedRenderers(bool force);
    // kNoRenderer for a name no renderer has.
    uint16_t getRendererID(const char* name) const;
    // The ids of every renderer, their names in strcmp order.
    std::vector<uint16_t> getRendererIDsByName() const;

    // Technique maps. Every renderer present when a read begins gets a slice of each remap row (its
    // offset); a renderer made later has offset -1 and is never remapped.
    CTechniqueMapTables& getTechniqueMaps() { return techniqueMaps_; }
    // The id of a map (kind 0) or group (kind 1) name of the maps read last; -1 when absent.
    int32_t getTechniqueMapID(const char* name, uint32_t kind) const {
        return techniqueMaps_.getID(name, kind);
    }
    int32_t getTechniqueMapOffset(uint16_t id) const;
    // Gives every renderer its slice, in name order; the row length.
    uint32_t assignTechniqueMapOffsets();
    // The technique that the renderer's technique is drawn with under the map for that group.
    uint8_t remapTechnique(int32_t map, uint16_t renderer, uint8_t group, uint8_t technique) const;

    static constexpr uint8_t kMaxTechniques = 128;
    // Longest name the letter scheme makes unique.
    static constexpr size_t kMaxUniqueNameLength = 1015;

    // Creation of a renderer of techniques made of passes. beginMaterialRenderer opens a context in the
    // reference (answering kNoRenderer), or answers the renderer that has the exact name already;
    // endMaterialRenderer builds and registers the renderer and empties the reference. Refusals are
    // logged; a renderer closed without techniques is the pink one under technique "**invalid**".
    uint16_t beginMaterialRenderer(CreationContext& context, IVideoDriver& driver, const char* name,
                                   bool exact);
    bool beginTechnique(CreationContext& context, const char* name, bool exact);
    // A null shader adds the pink pass instead and answers false.
    bool addRenderPass(CreationContext& context, const boost::intrusive_ptr<IShader>& shader,
                       const detail::renderpass::SRenderState& state);
    // The closed technique; null when none was open or it had no pass (it is then dropped).
    const SCreationState::STechniqueRecord* endTechnique(CreationContext& context);
    uint16_t endMaterialRenderer(CreationContext& context);
    void destroyCreationContext(CreationContext& context) { context.reset(); }

    // A wireframe drawn in pink under the name, with one technique "invalid"; the existing renderer
    // when the name is taken.
    uint16_t createPinkRenderer(IVideoDriver& driver, const char* name);
    // The renderer of an effect of a model file: false when the file does not open.
    bool constructEffectFromFile(IVideoDriver& driver, const char* file, const char* effect, bool loadFlag,
                                 uint16_t& id);

    // The id of a default renderer, made on first request; kNoRenderer for a number whose description
    // this build does not carry (only "Unlit Textured On Far" is built in).
    uint16_t getDefaultRendererID(IVideoDriver& driver, uint32_t number, bool loadFromDatabase);
    // A new material of the default renderer, null when there is no such renderer.
    boost::intrusive_ptr<CMaterial> createDefaultMaterial(IVideoDriver& driver, uint32_t number,
                                                          bool loadFromDatabase);

private:
    void addPinkRenderPass(SCreationState& state);
    uint16_t getRendererSlotCount() const;

    struct SProperties {
        int32_t techniqueMapOffset = -1;
    };

    // Guards the renderer slots and their properties.
    mutable twf::SpinLock lock_;
    std::vector<boost::intrusive_ptr<CMaterialRenderer>> renderers_;
    std::vector<SProperties> properties_;
    CTechniqueMapTables techniqueMaps_;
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
