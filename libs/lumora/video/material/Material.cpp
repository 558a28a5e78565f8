// CMaterial, part: creation, copying, the owner and the value writers and readers. Batching and the
// comparison of parameters between materials are in MaterialBatching.cpp.
#include "lumora/video/material/Material.h"

#include "lumora/collada/RootSceneNode.h"
#include "lumora/core/EngineAllocation.h"
#include "lumora/video/IVideoDriver.h"

#include <cstring>
#include <new>

namespace lumora {
namespace video {
namespace {

// Start of the value block inside a material's allocation, in bytes. create() and values() both
// derive the offset from it, so the two must keep using the same expression.
constexpr size_t kBlockAlignment = 16;
constexpr int32_t kMaterialAllocationHint = 0;

// Rounds up to the next multiple and leaves exact multiples alone: with alignment 16, 100 becomes
// 115 / 16 * 16 = 112, and 112 stays 112. The alignment must not be 0.
size_t alignUp(size_t value, size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

} // namespace

// Lays out object, values and hashes in one allocation. With a 100-byte object, 50 value bytes and
// 3 techniques, the values start at 112, the hashes at 164 (162 rounded up to 4) and the size is
// 176. The value bytes are still uninitialised on return and the count is 0, so the caller must
// run copyValuesFrom() before anything can destroy the material, because the destructor releases
// whatever the slots hold.
CMaterial* CMaterial::create(const boost::intrusive_ptr<CMaterialRenderer>& renderer) {
    if (!renderer) return nullptr;
    const size_t valuesAt = alignUp(sizeof(CMaterial), kBlockAlignment);
    const size_t hashesAt = alignUp(valuesAt + renderer->getValueBlockSize(), alignof(uint32_t));
    const size_t size = hashesAt + renderer->getTechniqueCount() * sizeof(uint32_t);
    auto* block = static_cast<uint8_t*>(EngineAlloc(size, kMaterialAllocationHint));
    if (!block) return nullptr;
    auto* material = new (block) CMaterial();
    material->renderer_ = renderer;
    // Points into the material's own block, so it is never freed separately.
    material->batchHashes_ = reinterpret_cast<uint32_t*>(block + hashesAt);
    std::memset(material->batchHashes_, 0, renderer->getTechniqueCount() * sizeof(uint32_t));
    return material;
}

// Computed from the object's address rather than stored. It hands out writable bytes even from a
// const material, so const readers must not write through it.
uint8_t* CMaterial::values() const {
    return reinterpret_cast<uint8_t*>(const_cast<CMaterial*>(this)) +
           alignUp(sizeof(CMaterial), kBlockAlignment);
}

boost::intrusive_ptr<CMaterial> CMaterial::allocate(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                                    const char* name, uint8_t technique) {
    CMaterial* material = create(renderer);
    if (!material) return nullptr;
    material->technique_ = technique;
    material->name_ = core::SSharedString::intern(name, true);
    material->copyValuesFrom(renderer->getDefaultValues());
    // The count goes straight to 1 and the pointer adopts it without adding another; adding one
    // would leave a reference nobody drops.
    material->referenceCount_ = 1;
    return boost::intrusive_ptr<CMaterial>(material, false);
}

boost::intrusive_ptr<CMaterial> CMaterial::allocate(const CMaterial& source, const char* name) {
    CMaterial* material = create(source.renderer_);
    if (!material) return nullptr;
    material->technique_ = source.technique_;
    material->techniqueMapSlot_ = source.techniqueMapSlot_;
    std::memcpy(material->hashStale_, source.hashStale_, sizeof(hashStale_));
    // Only a null name falls back to the source's; an empty string counts as a name and is
    // interned.
    material->name_ = name ? core::SSharedString::intern(name, true) : source.name_;
    material->copyValuesFrom(source.values());
    std::memcpy(material->batchHashes_, source.batchHashes_,
                source.renderer_->getTechniqueCount() * sizeof(uint32_t));
    for (uint64_t& word : material->valuesChanged_)
        word = ~0ull; // the copied hashes are recomputed on the next request
    material->referenceCount_ = 1;
    return boost::intrusive_ptr<CMaterial>(material, false);
}

// The values are released in the body because members are destroyed after it, and releaseValues()
// still needs renderer_ for the definitions.
CMaterial::~CMaterial() {
    releaseValues();
}

// With an owner and a count of 2, the owner's hold goes first (2 to 1), then this call's own (1 to
// 0), and the material is destroyed. From 3 the count just falls to 2 and the owner keeps its
// entry.
void CMaterial::drop() const {
    if (owner_ && referenceCount_.load() == 2) const_cast<CMaterial*>(this)->removeFromOwner();
    if (referenceCount_.fetch_sub(1) != 1) return;
    auto* self = const_cast<CMaterial*>(this);
    // The object was built by placement new in memory from EngineAlloc, so it is destroyed by hand
    // and returned with EngineFree; delete would not match.
    self->~CMaterial();
    EngineFree(self);
}

void CMaterial::removeFromOwner() {
    collada::CRootSceneNode* owner = owner_;
    owner_ = nullptr; // the owner's drop must not come back here
    if (owner) owner->removeMaterial(this);
}

uint8_t CMaterial::getTechnique() const {
    const IVideoDriver* driver = renderer_->getDriver();
    // Without a driver, or with a negative map index meaning no active map, the material's own
    // technique is used unmapped.
    if (!driver || driver->getTechniqueMap() < 0) return technique_;
    return driver->getMaterialRendererManager().remapTechnique(driver->getTechniqueMap(), renderer_->getID(),
                                                               techniqueMapSlot_, technique_);
}

const STechnique* CMaterial::getEffectiveTechnique() const {
    const STechnique* technique = renderer_->getTechnique(getTechnique());
    return technique ? technique : renderer_->getTechnique(0);
}

const char* CMaterial::getName() const {
    return name_.c_str() ? name_.c_str() : "";
}

const SShaderParameterDef* CMaterial::findDef(uint16_t id) const {
    return renderer_->getParameterDef(id);
}

// Writers don't track which techniques use a parameter, so one change sets the bits of all 128
// techniques in both sets.
void CMaterial::markChanged() {
    for (uint32_t word = 0; word < kSetWords; ++word) {
        valuesChanged_[word] = ~0ull;
        hashStale_[word] = ~0ull;
    }
}

// Relies on ids running from 0 to the parameter count without gaps.
void CMaterial::releaseValues() {
    for (uint16_t id = 0; id < renderer_->getParameterCount(); ++id)
        detail::releaseValue(*renderer_->getParameterDef(id), values());
}

// The byte copy duplicates pointers without taking holds on them; makeValueOwned then gives this
// material its own. Old values are overwritten unreleased, so a material that already has values
// must call releaseValues() first.
void CMaterial::copyValuesFrom(const uint8_t* source) {
    std::memcpy(values(), source, renderer_->getValueBlockSize());
    for (uint16_t id = 0; id < renderer_->getParameterCount(); ++id)
        detail::makeValueOwned(*renderer_->getParameterDef(id), values());
}

bool CMaterial::setFrom(const CMaterial& source) {
    // Copying from itself would release the very values that are about to be read.
    if (&source == this) return true;
    // Offsets and value types come from the renderer, so a raw byte copy only makes sense between
    // materials sharing the same one.
    if (source.renderer_ != renderer_) return false;
    technique_ = source.technique_;
    techniqueMapSlot_ = source.techniqueMapSlot_;
    releaseValues();
    copyValuesFrom(source.values());
    std::memcpy(batchHashes_, source.batchHashes_, renderer_->getTechniqueCount() * sizeof(uint32_t));
    for (uint64_t& word : valuesChanged_)
        word = ~0ull; // the hash-stale set stays as it was
    return true;
}

void CMaterial::resetToDefaults() {
    technique_ = 0;
    techniqueMapSlot_ = 0;
    markChanged();
    releaseValues();
    copyValuesFrom(renderer_->getDefaultValues());
}

void CMaterial::clearValues() {
    releaseValues();
    // Zeroed slots keep the later release in the destructor from meeting old pointers.
    std::memset(values(), 0, renderer_->getValueBlockSize());
}

// Three outcomes become two: a refused write gives false, a changed one marks the material and
// gives true, and writing an equal value gives true while leaving hashes and change bits alone.
bool CMaterial::apply(detail::E_WRITE_RESULT result) {
    if (result == detail::EWR_CHANGED) markChanged();
    return result != detail::EWR_REFUSED;
}

// Generates one writer per value type. An unknown id stops at the null definition, before the
// value block is touched. Function picks the rule: writeValue for exact types, writeConverted for
// accepted conversions.
#define LUMORA_MATERIAL_WRITER(Writer, Function, Value)                                                      \
    bool CMaterial::Writer(uint16_t id, uint32_t index, Value value) {                                       \
        const SShaderParameterDef* def = findDef(id);                                                        \
        return def && apply(detail::Function(*def, values(), index, value));                                 \
    }

// Each line defines an overload declared in the class, so a new value type needs both the
// declaration and a line here.
LUMORA_MATERIAL_WRITER(setParameter, writeValue, int32_t)
LUMORA_MATERIAL_WRITER(setParameter, writeValue, const core::vector2d<int32_t>&)
LUMORA_MATERIAL_WRITER(setParameter, writeValue, const core::vector3d<int32_t>&)
LUMORA_MATERIAL_WRITER(setParameter, writeValue, const core::vector4d<int32_t>&)
LUMORA_MATERIAL_WRITER(setParameter, writeValue, float)
LUMORA_MATERIAL_WRITER(setParameter, writeValue, const core::vector2df&)
LUMORA_MATERIAL_WRITER(setParameter, writeValue, const core::vector3df&)
LUMORA_MATERIAL_WRITER(setParameter, writeValue, const core::vector4df&)
LUMORA_MATERIAL_WRITER(setParameter, writeValue, const core::matrix4&)
LUMORA_MATERIAL_WRITER(setParameter, writeValue, ITexture*)
LUMORA_MATERIAL_WRITER(setParameter, writeValue, const SColor&)
LUMORA_MATERIAL_WRITER(setParameter, writeValue, const SColorf&)
LUMORA_MATERIAL_WRITER(setParameter, writeValue, CLight*)
LUMORA_MATERIAL_WRITER(setParameterCvt, writeConverted, float)
LUMORA_MATERIAL_WRITER(setParameterCvt, writeConverted, const core::vector2df&)
LUMORA_MATERIAL_WRITER(setParameterCvt, writeConverted, const core::vector3df&)
LUMORA_MATERIAL_WRITER(setParameterCvt, writeConverted, const core::vector4df&)
LUMORA_MATERIAL_WRITER(setParameterCvt, writeConverted, const SColorf&)
LUMORA_MATERIAL_WRITER(setParameterCvt, writeConverted, const SColor&)

#undef LUMORA_MATERIAL_WRITER

bool CMaterial::setParameter(uint16_t id, uint32_t index, uint32_t valueType, const void* value) {
    const SShaderParameterDef* def = findDef(id);
    return def && apply(detail::writeValue(*def, values(), index, valueType, value));
}

bool CMaterial::setParameterArray(uint16_t id, uint32_t valueType, const void* source, uint32_t stride) {
    const SShaderParameterDef* def = findDef(id);
    // writeArray answers only success or failure, not whether any element differed, so a
    // successful call has to count as a change.
    if (!def || !detail::writeArray(*def, values(), valueType, source, stride)) return false;
    markChanged();
    return true;
}

bool CMaterial::getParameterCvt(uint16_t id, uint32_t index, SColor& out) const {
    const SShaderParameterDef* def = findDef(id);
    return def && detail::readConverted(*def, values(), index, out);
}

// Returned by reference so that callers can fill or empty the slot. It is created empty on the
// first call, and its hold on a material lasts until the slot is reassigned or the process ends.
boost::intrusive_ptr<CMaterial>& getStencilShadowMaterial() {
    static boost::intrusive_ptr<CMaterial> slot;
    return slot;
}

} // namespace video
} // namespace lumora
