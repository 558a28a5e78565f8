#pragma once

#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRendererCreation.h"
#include "lumora/video/material/TechniqueMapTables.h"
#include "twf/thread/SpinLock.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace lumora {
namespace collada {
class CColladaDatabase;
} // namespace collada
namespace video {

class IVideoDriver;

// Default renderers by number.
enum E_DEFAULT_RENDERER : uint32_t {
    EDR_UNLIT_NON_TEXTURED = 0,
    EDR_UNLIT_NON_TEXTURED_BLEND_NO_DEPTH = 4,
    EDR_UNLIT_TEXTURED_BLEND_NO_DEPTH = 7,
    EDR_UNLIT_TEXTURED_BLEND_TEXTURE_ALPHA_NO_CULLING_NO_DEPTH = 10,
    EDR_UNLIT_TEXTURED_ON_FAR = 12,
    EDR_FORCE_COMMIT_TEXTURE = 17,
    EDR_COUNT = 18
};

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
    // The techniques of a pink renderer; the alpha-texture defaults have the second too.
    static constexpr char kPinkTechniqueName[] = "invalid";
    static constexpr char kPinkAlphaTechniqueName[] = "invalid alpha";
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
    // A renderer parameter; type or value type 255 and array size 0xFFFF are deduced from the shader
    // parameters it ends up bound to. Null (logged) for a duplicate name, a texture type without
    // sampler value type (or the reverse), a light subtype or a type the driver supplies.
    SCreationState::SParameterDef* addParameter(CreationContext& context, const char* name, uint8_t type,
                                                uint8_t valueType, uint16_t arraySize);
    SCreationState::SParameterDef* getParameter(CreationContext& context, const char* name) const;
    const SCreationState::STechniqueRecord* getTechnique(CreationContext& context, const char* name) const;
    // Binds shader parameter index (of its stage, automatic ones counted) of a pass of a closed
    // technique to the renderer parameter, under the type, which must be the parameter's own, a light
    // subtype of a Light or texture-like for a texture-like one.
    bool bindParameter(CreationContext& context, SCreationState::SParameterDef* parameter, uint8_t type,
                       const SCreationState::STechniqueRecord* technique, uint8_t pass, uint16_t index,
                       uint32_t stage);
    // Binds it to a global parameter of the driver, under the global's type (a Light global: under the
    // shader parameter's type).
    bool bindGlobalParameter(CreationContext& context, uint16_t id,
                             const SCreationState::STechniqueRecord* technique, uint8_t pass, uint16_t index,
                             uint32_t stage);
    bool bindGlobalParameterWithType(CreationContext& context, uint16_t id, uint8_t type,
                                     const SCreationState::STechniqueRecord* technique, uint8_t pass,
                                     uint16_t index, uint32_t stage);
    // The closed technique; null when none was open or it had no pass (it is then dropped). With
    // autoBind every bindable shader parameter is bound by name: lights (up to lightLimit) to material
    // lights, then driver globals, then renderer parameters of the shader parameter's name.
    const SCreationState::STechniqueRecord* endTechnique(CreationContext& context, bool autoBind = false,
                                                         uint32_t lightLimit = 0);
    uint16_t endMaterialRenderer(CreationContext& context);
    void destroyCreationContext(CreationContext& context) { context.reset(); }

    // A wireframe drawn in pink under the name, with one technique "invalid"; the existing renderer
    // when the name is taken.
    uint16_t createPinkRenderer(IVideoDriver& driver, const char* name);
    // A one-pass renderer (technique "ZeTechnique") of pass 0 of the source's technique, with the
    // parameters that pass binds and the same bindings; the name must be free.
    uint16_t createTechniqueRenderer(const CMaterialRenderer& source, uint8_t technique, const char* name);
    // prefix + "_" + ten random characters, free among the renderers.
    std::string createUniqueName(const char* prefix) const;
    // The renderer of a model file's effect, built by the scene database: false when no file opens.
    bool constructEffectFromFile(IVideoDriver& driver, const char* file, const char* effect, bool loadFlag,
                                 uint16_t& id);

    // A default renderer's id; a request for one not built yet builds every missing one from
    // "./DefaultEffects.bdae" (loaded for it only with the load flag, else only when loaded already).
    // Without that file (a failed load logged once) the answer is a stand-in that is not kept as the
    // default, so the next request tries the file again: "Unlit Textured On Far" is built in, the others
    // are the pink renderer of their name (with a technique 1 for the two alpha-texture effects the 2D
    // driver draws with it).
    uint16_t getDefaultRendererID(IVideoDriver& driver, uint32_t number, bool loadFromDatabase);
    // A new material of the default renderer, null when there is no such renderer.
    boost::intrusive_ptr<CMaterial> createDefaultMaterial(IVideoDriver& driver, uint32_t number,
                                                          bool loadFromDatabase);

    // The renderer's own material, made on first request; reset returns an existing one to the
    // defaults. Null for an unknown id.
    boost::intrusive_ptr<CMaterial> getSharedMaterial(uint16_t id, bool reset);
    // The renderer's copy slot takes the material's values (a clone on first use); the slot's material.
    boost::intrusive_ptr<CMaterial> storeMaterialCopy(const CMaterial& material);
    // Drop the cached materials nobody else holds.
    void releaseUnusedMaterialCopies();
    void releaseUnusedSharedMaterials();

private:
    enum EAutoBind { EAB_FAILED, EAB_MATERIAL, EAB_GLOBAL, EAB_DRIVER };

    void addPinkRenderPass(SCreationState& state);
    void appendPass(SCreationState& state, const boost::intrusive_ptr<IShader>& shader,
                    const detail::renderpass::SRenderState& renderState);
    SCreationState::SParameterDef* addParameter(SCreationState& state, const char* name, uint8_t type,
                                                uint8_t valueType, uint16_t arraySize, bool strict);
    bool bindSlot(SCreationState& state, const SShaderParameterDef& target,
                  SCreationState::SParameterDef* parameter, uint16_t globalID, uint8_t type,
                  const SCreationState::STechniqueRecord& technique, uint8_t pass, uint16_t index,
                  uint32_t stage);
    EAutoBind autoBindShaderParameter(SCreationState& state,
                                      const SCreationState::STechniqueRecord& technique, uint8_t pass,
                                      uint32_t stage, uint16_t index, uint32_t& lightCounter,
                                      uint32_t lightLimit);
    void autoBindTechnique(SCreationState& state, const SCreationState::STechniqueRecord& technique,
                           uint32_t lightLimit);
    void applyDeferredBindings(CreationContext& context, const SCreationState::STechniqueRecord& technique);
    void deduceParameters(SCreationState& state);
    void deduceParameter(SCreationState& state, const SCreationState::STechniqueRecord& technique,
                         uint8_t pass, uint32_t stage, uint16_t index, uint32_t& lights);
    static void appendBindingIDs(const SCreationState::SPass& pass, std::vector<uint16_t>& ids);
    uint16_t getRendererSlotCount() const;
    uint16_t makeDefaultRenderer(IVideoDriver& driver, uint32_t number);
    collada::CColladaDatabase openDefaultEffects(IVideoDriver& driver, bool load);

    struct SProperties {
        boost::intrusive_ptr<CMaterial> sharedMaterial;
        boost::intrusive_ptr<CMaterial> materialCopy;
        int32_t techniqueMapOffset = -1;
        uint16_t defaultIndex = EDR_COUNT;
    };

    struct SNameLess {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };

    // Guards the renderer slots, their properties and the name index.
    mutable twf::SpinLock lock_;
    std::vector<boost::intrusive_ptr<CMaterialRenderer>> renderers_;
    std::vector<SProperties> properties_;
    // Each name to the first renderer registered under it; keys are the renderers' own names.
    std::map<const char*, uint16_t, SNameLess> nameIndex_;
    CTechniqueMapTables techniqueMaps_;
    std::array<uint16_t, EDR_COUNT> defaultIds_ = makeNoDefaults();
    std::array<uint16_t, EDR_COUNT> standIns_ = makeNoDefaults(); // given while the file is missing
    bool defaultEffectsFailureLogged_ = false;

    static constexpr std::array<uint16_t, EDR_COUNT> makeNoDefaults() {
        std::array<uint16_t, EDR_COUNT> ids{};
        for (uint16_t& id : ids)
            id = kNoRenderer;
        return ids;
    }
};

} // namespace video
} // namespace lumora
