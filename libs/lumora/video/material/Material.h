#pragma once

#include "lumora/core/SSharedString.h"
#include "lumora/video/material/MaterialRenderer.h"
#include "lumora/video/material/ParameterValues.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>

namespace lumora {
namespace collada {
class CRootSceneNode;
} // namespace collada

namespace video {

class CDriverBinding;

// One instance of a material renderer: the technique it asks for and its own copy of every parameter
// value, laid out like the renderer's default block. One block holds the material, its values and a
// batch hash per technique. Writers report false (changing nothing) for an id the renderer lacks, a
// value type that does not fit or an index past the array; a real change marks every technique's
// values changed and its hash stale.
class CMaterial {
public:
    static constexpr uint32_t kSeveralPassesHash = 0xFFFFFFFF;

    // A material at count 1 with the renderer's default values; null when memory runs out or there is
    // no renderer.
    static boost::intrusive_ptr<CMaterial> allocate(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                                    const char* name, uint8_t technique);
    // A clone: the source's technique, values and hashes, every technique's hash up for recomputation.
    // Without a name it takes the source's.
    static boost::intrusive_ptr<CMaterial> allocate(const CMaterial& source, const char* name = nullptr);

    void grab() const { referenceCount_.fetch_add(1); }
    // The release rule: a drop from 2 first takes the material out of its owner's list, so the material
    // goes when the last holder besides its owner lets go.
    void drop() const;
    int32_t getReferenceCount() const { return referenceCount_.load(); }

    CMaterialRenderer* getRenderer() const { return renderer_.get(); }
    // "" when the material has no name.
    const char* getName() const;
    // The technique drawn with: the material's own, passed through the driver's active technique map
    // for the material's slot.
    uint8_t getTechnique() const;
    uint8_t getOwnTechnique() const { return technique_; }
    void setTechnique(uint8_t technique) { technique_ = technique; }
    // The renderer's record of getTechnique(); technique 0 for a technique beyond the renderer's.
    const STechnique* getEffectiveTechnique() const;
    uint8_t getTechniqueMapSlot() const { return techniqueMapSlot_; }
    void setTechniqueMapSlot(uint8_t slot) { techniqueMapSlot_ = slot; }
    const uint8_t* getValues() const { return values(); }

    // Copies technique, technique-map slot, values and hashes of a material of the same renderer.
    bool setFrom(const CMaterial& source);
    void resetToDefaults();
    // Releases every value and zeroes the block.
    void clearValues();

    // The resource that made the material keeps it in its list; not counted.
    void setOwner(collada::CRootSceneNode* owner) { owner_ = owner; }
    collada::CRootSceneNode* getOwner() const { return owner_; }
    void removeFromOwner();

    // Exact writers: the parameter's value type must be the written one.
    bool setParameter(uint16_t id, uint32_t index, int32_t value);
    bool setParameter(uint16_t id, uint32_t index, const core::vector2d<int32_t>& value);
    bool setParameter(uint16_t id, uint32_t index, const core::vector3d<int32_t>& value);
    bool setParameter(uint16_t id, uint32_t index, const core::vector4d<int32_t>& value);
    bool setParameter(uint16_t id, uint32_t index, float value);
    bool setParameter(uint16_t id, uint32_t index, const core::vector2df& value);
    bool setParameter(uint16_t id, uint32_t index, const core::vector3df& value);
    bool setParameter(uint16_t id, uint32_t index, const core::vector4df& value);
    bool setParameter(uint16_t id, uint32_t index, const core::matrix4& value);
    bool setParameter(uint16_t id, uint32_t index, ITexture* value);
    bool setParameter(uint16_t id, uint32_t index, const SColor& value);
    bool setParameter(uint16_t id, uint32_t index, const SColorf& value);
    bool setParameter(uint16_t id, uint32_t index, CLight* value);
    // The value in the form of the given value type (samplers and lights: a pointer to the pointer).
    bool setParameter(uint16_t id, uint32_t index, uint32_t valueType, const void* value);
    // Converting writers: accepted when the parameter's value type accepts the given one.
    bool setParameterCvt(uint16_t id, uint32_t index, float value);
    bool setParameterCvt(uint16_t id, uint32_t index, const core::vector2df& value);
    bool setParameterCvt(uint16_t id, uint32_t index, const core::vector3df& value);
    bool setParameterCvt(uint16_t id, uint32_t index, const core::vector4df& value);
    bool setParameterCvt(uint16_t id, uint32_t index, const SColorf& value);
    bool setParameterCvt(uint16_t id, uint32_t index, const SColor& value);
    // Every element from source elements at a byte stride; marks the material whatever the values.
    bool setParameterArray(uint16_t id, uint32_t valueType, const void* source, uint32_t stride);

    // Exact readers; a null matrix reads as identity.
    template <class Value> bool getParameter(uint16_t id, uint32_t index, Value& out) const {
        const SShaderParameterDef* def = findDef(id);
        return def && detail::readValue(*def, values(), index, out);
    }
    // color, float4 and colorf as a packed colour.
    bool getParameterCvt(uint16_t id, uint32_t index, SColor& out) const;

    // Whether a change since the driver last took the technique for drawing, and since its last batch
    // hash; the driver clears the first.
    bool hasValuesChanged(uint8_t technique) const;
    void clearValuesChanged(uint8_t technique);
    bool isHashStale(uint8_t technique) const;

    // Batching. Hashes fold value bytes as h = byte + h x 13 in 16 bits: texture identities above,
    // other values (their types not in the excluded mask, bit t for type t) below.
    void computeBatchHash(uint8_t technique, uint64_t excludedTypes);
    void updateBatchHash(uint8_t technique, uint64_t excludedTypes);
    // Revalidated with the excluded types of the technique's shader binding when stale.
    uint32_t getBatchHash(uint8_t technique) const;
    bool isLessForBatching(uint8_t technique, uint8_t passCount, const CMaterial& other,
                           uint8_t otherTechnique) const;
    bool isBatchEqual(uint8_t technique, uint8_t passCount, const CMaterial& other, uint8_t otherTechnique,
                      uint64_t excludedTypes, bool skipPerInstance) const;
    // The smallest array size among the per-instance parameters of the technique's first-pass shader;
    // 0 when it has none.
    uint32_t getInstanceCapacity(uint8_t technique) const;
    // The batch binding of the technique's first-pass shader; null without one.
    boost::intrusive_ptr<CDriverBinding> getDriverBinding(uint8_t technique) const;
    // Element 0 of each per-instance parameter of the source's pass into element slot of this one's.
    void copyInstanceParameters(uint8_t technique, uint8_t pass, const CMaterial& source,
                                uint8_t sourceTechnique, uint8_t sourcePass, uint32_t slot);

    // Whether draws with the two materials can share a batch: equal technique keys and batch hashes
    // (not compared when per-instance parameters are skipped), the same pass shaders and render
    // states, and equal values outside the excluded types and, when asked, the per-instance ones.
    static bool isBatchCompatible(const CMaterial& a, uint8_t techniqueA, const CMaterial& b,
                                  uint8_t techniqueB, uint64_t excludedTypes, bool skipPerInstance);
    // The batching order of the two materials' current techniques.
    static bool batchOrderLess(const CMaterial& a, const CMaterial& b);

    // The smaller array size of elements from one parameter to another, by the source's value type;
    // ubyte, float2x2 and float3x3 values are not copied. False for an id a material lacks.
    static bool copyParameter(CMaterial& destination, uint16_t destinationId, const CMaterial& source,
                              uint16_t sourceId);
    // False when the value types or array sizes differ, else whether every element is equal: floats
    // exactly, colorf within 1e-6 per channel, textures and lights by object; ubyte, float2x2 and
    // float3x3 values always count as equal.
    static bool parameterEquals(const CMaterial& a, uint16_t i, const CMaterial& b, uint16_t j);
    // Copies what the source's current technique binds in its first pass (material values, then
    // textures and lights) into what the destination's binds at the same positions.
    static void copyTechniqueParameters(CMaterial& destination, const CMaterial& source);

private:
    static constexpr uint32_t kSetWords = 2; // 128 bits, one per technique

    CMaterial() = default;
    ~CMaterial();
    CMaterial(const CMaterial&) = delete;
    CMaterial& operator=(const CMaterial&) = delete;

    static CMaterial* create(const boost::intrusive_ptr<CMaterialRenderer>& renderer);
    uint8_t* values() const;
    const SShaderParameterDef* findDef(uint16_t id) const;
    void markChanged();
    void releaseValues();
    void copyValuesFrom(const uint8_t* source);
    bool apply(detail::E_WRITE_RESULT result);
    const SRenderPass* firstPass(uint8_t technique) const;
    uint32_t hashPass(const SRenderPass& pass, uint64_t excludedTypes) const;
    void refreshBatchHash(uint8_t technique, uint64_t excludedTypes) const;

    mutable std::atomic<int32_t> referenceCount_{0};
    boost::intrusive_ptr<CMaterialRenderer> renderer_;
    uint8_t technique_ = 0;
    uint64_t valuesChanged_[kSetWords] = {~0ull, ~0ull};
    mutable uint64_t hashStale_[kSetWords] = {~0ull, ~0ull};
    uint8_t techniqueMapSlot_ = 0;
    mutable uint32_t* batchHashes_ = nullptr;
    core::SSharedString name_;
    collada::CRootSceneNode* owner_ = nullptr;
};

inline void intrusive_ptr_add_ref(const CMaterial* material) {
    material->grab();
}

inline void intrusive_ptr_release(const CMaterial* material) {
    material->drop();
}

// The process-wide material of the stencil-shadow fill. Nothing in the engine fills it; an empty slot
// means the fill is skipped.
boost::intrusive_ptr<CMaterial>& getStencilShadowMaterial();

} // namespace video
} // namespace lumora
