/*
 * Stores the values of named global shader parameters in one growing byte block, while parameters_
 * maps a name to an ID, a definition and a use count. A definition holds the value's byte offset,
 * so the typed getters and setters go the same way: take lock_, visit the definition and let the
 * detail helpers convert at that offset. lock_ guards the block, which addParameter may move while
 * growing it. Slots of matrices, textures and lights hold pointers, so values are released before
 * the block is freed, and a copy needs holds or storage of its own.
 */
#include "lumora/video/material/GlobalMaterialParameterManager.h"

#include "lumora/core/EngineAllocation.h"
#include "lumora/core/Printer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace lumora {
namespace video {
namespace {

// A bit in the options' mode: 2 or 3 leaves out the definitions, while 1 or no options at all
// writes them.
constexpr int32_t kValuesOnlyOption = 2;
constexpr int32_t kValueBlockHint = 0;

using Properties = detail::globalmaterialparametermanager::SPropeties;

// One element of a value as the attribute kind of its value type.
void addElement(io::IAttributes& out, const char* key, const SShaderParameterDef& def, const uint8_t* slot) {
    using detail::loadElement;
    // reserveValues adds no alignment padding, so a slot may start at any byte; elements are
    // fetched through the load helpers instead of by casting the pointer.
    switch (def.ValueType) {
    case ESPVT_INT:
        out.addInt(key, loadElement<int32_t>(slot), false);
        break;
    case ESPVT_INT2:
        out.addVector2di(key, loadElement<core::vector2d<int32_t>>(slot), false);
        break;
    case ESPVT_INT3:
        out.addVector3di(key, loadElement<core::vector3d<int32_t>>(slot), false);
        break;
    case ESPVT_INT4:
        out.addVector4di(key, loadElement<core::vector4d<int32_t>>(slot), false);
        break;
    case ESPVT_FLOAT:
        out.addFloat(key, loadElement<float>(slot), false);
        break;
    case ESPVT_FLOAT2:
        out.addVector2d(key, loadElement<core::vector2df>(slot), false);
        break;
    case ESPVT_FLOAT3:
        out.addVector3d(key, loadElement<core::vector3df>(slot), false);
        break;
    case ESPVT_FLOAT4:
        out.addVector4d(key, loadElement<core::vector4df>(slot), false);
        break;
    case ESPVT_FLOAT4X4:
        out.addMatrix(key, detail::loadMatrix(slot), false);
        break;
    case ESPVT_SAMPLER1D:
    case ESPVT_SAMPLER2D:
    case ESPVT_SAMPLER3D:
    case ESPVT_SAMPLERCUBE:
    case ESPVT_SAMPLERRECT:
        out.addTexture(key, loadElement<ITexture*>(slot), false);
        break;
    case ESPVT_COLOR:
        out.addColor(key, loadElement<SColor>(slot), false);
        break;
    case ESPVT_COLORF:
        out.addColorf(key, loadElement<SColorf>(slot), false);
        break;
    case ESPVT_LIGHT:
        out.addLight(key, loadElement<CLight*>(slot), false);
        break;
    default:
        break; // ubyte, float2x2 and float3x3 write no value
    }
}

} // namespace

// Drops the holds together with the bytes that contain the same pointers, so no pointer is left
// without its hold. def_ is not reset and describes the previous value until the next copy.
void CGlobalValueCopy::clear() {
    bytes_.clear();
    matrices_.clear();
    textures_.clear();
    lights_.clear();
}

// Runs under the manager's lock: the holds taken here are let go in clear, outside it.
void CGlobalValueCopy::copyFrom(const SShaderParameterDef& def, const uint8_t* block) {
    def_ = def;
    // The copy's bytes start at the value itself: a value at offset 48 of the block lies at offset
    // 0 of bytes_, and elementAt works from Index.
    def_.Index = 0;
    const uint8_t* value = block + def.Index;
    bytes_.assign(value, value + detail::getValueByteCount(def));
    const bool sampler = detail::isSamplerValueType(def.ValueType);
    // The slots will point at elements of matrices_, so it must not reallocate while it fills. The
    // reservation covers ArraySize more elements only when matrices_ starts empty, which the clear
    // in copyValue ensures.
    if (def.ValueType == ESPVT_FLOAT4X4) matrices_.reserve(def.ArraySize);
    for (uint32_t i = 0; i < def.ArraySize; ++i) {
        uint8_t* slot = detail::elementAt(bytes_.data(), def_, i);
        if (sampler) {
            textures_.emplace_back(detail::loadElement<ITexture*>(slot));
        } else if (def.ValueType == ESPVT_LIGHT) {
            lights_.emplace_back(detail::loadElement<CLight*>(slot));
        } else if (def.ValueType == ESPVT_FLOAT4X4) {
            matrices_.push_back(detail::loadMatrix(slot));
            // Until here the slot holds the address of the manager's matrix; pointing it at the
            // copy detaches the result from later changes there.
            detail::storeElement(slot, &matrices_.back());
        }
    }
}

CGlobalMaterialParameterManager::CGlobalMaterialParameterManager(IVideoDriver* driver) : driver_(driver) {}

CGlobalMaterialParameterManager::~CGlobalMaterialParameterManager() {
    // Releasing reads the pointers out of the block, so it has to run before the block is freed.
    clearValues();
    EngineFree(valuesBegin_);
}

// Returns the ID and whether it was added. A known name gives its ID and false without comparing
// type, value type or size, so a caller that depends on them has to check the definition. A
// refused request gives kNoParameter and false.
std::pair<uint16_t, bool> CGlobalMaterialParameterManager::addParameter(const char* name, uint8_t type,
                                                                        uint8_t valueType, uint16_t arraySize,
                                                                        uint8_t subID) {
    if (!name || !*name) {
        os::Printer::logWithHint("addParameter", "invalid parameter name", ELL_ERROR);
        return {kNoParameter, false};
    }
    // Held from the lookup to the insert, so two threads adding one name cannot both reserve bytes
    // for it.
    twf::ScopedLock<twf::SpinLock> hold(lock_);
    const uint16_t existing = parameters_.find(name);
    if (existing != kNoParameter) return {existing, false};
    const char* refusal = type >= ESPT_COUNT         ? "unknown parameter type"
                          : valueType >= ESPVT_COUNT ? "unknown parameter value type"
                          : arraySize == 0           ? "null array size"
                                                     : nullptr;
    if (refusal) {
        os::Printer::logWithHint(name, refusal, ELL_ERROR);
        return {kNoParameter, false};
    }
    const uint32_t index = reserveValues(getValueTypeSize(valueType) * arraySize);
    // index is an offset, not a pointer, because the block's address changes when it grows.
    const SShaderParameterDef def(name, type, valueType, arraySize, index, subID, 0xFFFF, 0);
    const uint16_t id = parameters_.insert(name, def);
    return {id, id != kNoParameter};
}

// Grows the block (doubling from 1) so that it holds bytes more; answers where they start.
uint32_t CGlobalMaterialParameterManager::reserveValues(uint32_t bytes) {
    // The caller holds lock_. From an empty block, a request for 12 bytes doubles the capacity 1,
    // 2, 4, 8, 16 and starts at 0; 16 more need 28, so the block grows to 32 and they start at 12.
    const size_t used = static_cast<size_t>(valuesEnd_ - valuesBegin_);
    const size_t capacity = static_cast<size_t>(valuesCapacity_ - valuesBegin_);
    if (used + bytes > capacity) {
        size_t grown = capacity == 0 ? 1 : capacity;
        while (grown < used + bytes)
            grown *= 2;
        auto* block = static_cast<uint8_t*>(EngineAlloc(grown, kValueBlockHint));
        // memcpy must not get a null source even for zero bytes, hence the test. Pointers stored
        // in slots move over unchanged.
        if (used) std::memcpy(block, valuesBegin_, used);
        // The whole unused tail is zeroed, so a parameter added later without growth starts from
        // zero bytes too.
        std::memset(block + used, 0, grown - used);
        EngineFree(valuesBegin_);
        valuesBegin_ = block;
        valuesCapacity_ = block + grown;
    }
    // Computed from valuesBegin_ because after growth the old end pointer belongs to the freed
    // block.
    valuesEnd_ = valuesBegin_ + used + bytes;
    return static_cast<uint32_t>(used);
}

uint16_t CGlobalMaterialParameterManager::getParameterID(const char* name) const {
    return parameters_.find(name);
}

bool CGlobalMaterialParameterManager::getParameterDef(uint16_t id, SShaderParameterDef& out) const {
    return parameters_.visit(id, [&out](const SShaderParameterDef& def, const Properties&) { out = def; });
}

uint16_t CGlobalMaterialParameterManager::getParameterCount() const {
    return parameters_.getCount();
}

bool CGlobalMaterialParameterManager::copyValue(uint16_t id, CGlobalValueCopy& out) const {
    // Done before taking the lock, because dropping a last reference can run a destructor. An
    // unknown ID therefore leaves out empty.
    out.clear();
    twf::ScopedLock<twf::SpinLock> hold(lock_);
    return parameters_.visit(
        id, [&](const SShaderParameterDef& def, const Properties&) { out.copyFrom(def, valuesBegin_); });
}

template <class Value>
bool CGlobalMaterialParameterManager::read(uint16_t id, uint32_t index, Value& out) const {
    twf::ScopedLock<twf::SpinLock> hold(lock_);
    bool done = false;
    parameters_.visit(id, [&](const SShaderParameterDef& def, const Properties&) {
        done = detail::readValue(def, valuesBegin_, index, out);
    });
    return done;
}

template <class Value>
bool CGlobalMaterialParameterManager::write(uint16_t id, uint32_t index, const Value& value) {
    twf::ScopedLock<twf::SpinLock> hold(lock_);
    bool done = false;
    parameters_.visit(id, [&](const SShaderParameterDef& def, const Properties&) {
        done = detail::writeValue(def, valuesBegin_, index, value) != detail::EWR_REFUSED;
    });
    return done;
}

// This and the overloads below differ only in the type they hand to read, whose template is
// defined in this source file; a new type needs an overload here.
bool CGlobalMaterialParameterManager::getParameter(uint16_t id, uint32_t index, float& out) const {
    return read(id, index, out);
}

bool CGlobalMaterialParameterManager::getParameter(uint16_t id, uint32_t index, SColor& out) const {
    return read(id, index, out);
}

bool CGlobalMaterialParameterManager::getParameter(uint16_t id, uint32_t index, core::vector2df& out) const {
    return read(id, index, out);
}

bool CGlobalMaterialParameterManager::getParameter(uint16_t id, uint32_t index, core::vector3df& out) const {
    return read(id, index, out);
}

bool CGlobalMaterialParameterManager::getParameter(uint16_t id, uint32_t index, core::vector4df& out) const {
    return read(id, index, out);
}

bool CGlobalMaterialParameterManager::getParameter(uint16_t id, uint32_t index, SColorf& out) const {
    return read(id, index, out);
}

bool CGlobalMaterialParameterManager::getParameter(uint16_t id, uint32_t index, core::matrix4& out) const {
    return read(id, index, out);
}

// out is filled while lock_ is held and owns its reference, so the texture stays alive even if
// another thread replaces the value right afterwards.
bool CGlobalMaterialParameterManager::getParameter(uint16_t id, uint32_t index,
                                                   boost::intrusive_ptr<ITexture>& out) const {
    return read(id, index, out);
}

bool CGlobalMaterialParameterManager::getParameter(uint16_t id, uint32_t index,
                                                   boost::intrusive_ptr<CLight>& out) const {
    return read(id, index, out);
}

bool CGlobalMaterialParameterManager::setParameter(uint16_t id, uint32_t index,
                                                   const core::vector2df& value) {
    return write(id, index, value);
}

bool CGlobalMaterialParameterManager::setParameter(uint16_t id, uint32_t index,
                                                   const core::vector3df& value) {
    return write(id, index, value);
}

bool CGlobalMaterialParameterManager::setParameter(uint16_t id, uint32_t index,
                                                   const core::vector4df& value) {
    return write(id, index, value);
}

bool CGlobalMaterialParameterManager::setParameter(uint16_t id, uint32_t index, const SColorf& value) {
    return write(id, index, value);
}

bool CGlobalMaterialParameterManager::setParameter(uint16_t id, uint32_t index, const core::matrix4& value) {
    return write(id, index, value);
}

bool CGlobalMaterialParameterManager::setParameter(uint16_t id, uint32_t index, ITexture* value) {
    return write(id, index, value);
}

bool CGlobalMaterialParameterManager::setParameter(uint16_t id, uint32_t index, CLight* value) {
    return write(id, index, value);
}

// valueType says what value points at; the two must match, since the pointer itself carries no
// type.
bool CGlobalMaterialParameterManager::setParameter(uint16_t id, uint32_t index, uint32_t valueType,
                                                   const void* value) {
    twf::ScopedLock<twf::SpinLock> hold(lock_);
    bool done = false;
    parameters_.visit(id, [&](const SShaderParameterDef& def, const Properties&) {
        done = detail::writeValue(def, valuesBegin_, index, valueType, value) != detail::EWR_REFUSED;
    });
    return done;
}

void CGlobalMaterialParameterManager::incrementUseCount(uint16_t id) {
    parameters_.visit(id, [](const SShaderParameterDef&, Properties& properties) { ++properties.useCount; });
}

void CGlobalMaterialParameterManager::decrementUseCount(uint16_t id) {
    parameters_.visit(id, [](const SShaderParameterDef&, Properties& properties) {
        // The count stays at 0 when decrements outnumber increments.
        if (properties.useCount) --properties.useCount;
    });
}

uint32_t CGlobalMaterialParameterManager::getUseCount(uint16_t id) const {
    uint32_t count = 0;
    parameters_.visit(id, [&count](const SShaderParameterDef&, const Properties& properties) {
        count = properties.useCount;
    });
    return count;
}

// Lets go of what the value holds; the definition, the ID and the bytes reserved in the block
// stay, so the parameter can be set again.
void CGlobalMaterialParameterManager::releaseValue(uint16_t id) {
    twf::ScopedLock<twf::SpinLock> hold(lock_);
    parameters_.visit(id, [this](const SShaderParameterDef& def, const Properties&) {
        detail::releaseValue(def, valuesBegin_);
    });
}

void CGlobalMaterialParameterManager::clearValues() {
    for (uint16_t id : parameters_.getIdsInNameOrder())
        releaseValue(id);
}

void CGlobalMaterialParameterManager::serializeAttributes(
    io::IAttributes* out, const io::SAttributeReadWriteOptions* options) const {
    if (!out) return;
    const std::vector<uint16_t> ids = parameters_.getIdsInNameOrder();
    if (!(options && (options->mode & kValuesOnlyOption))) writeDefinitions(*out, ids);
    writeContent(*out, ids);
}

void CGlobalMaterialParameterManager::writeDefinitions(io::IAttributes& out,
                                                       const std::vector<uint16_t>& ids) const {
    out.pushContext("Definitions");
    out.addInt("ParameterCount", parameters_.getCount(), false);
    uint32_t number = 0;
    for (uint16_t id : ids) {
        SShaderParameterDef def;
        if (!getParameterDef(id, def)) continue;
        char group[32];
        // Only written groups are numbered: if the second of three IDs is skipped, the others
        // become Param_0 and Param_1.
        std::snprintf(group, sizeof(group), "Param_%u", number++);
        out.pushContext(group);
        out.addString("Name", parameters_.getName(id).c_str(), false);
        out.addEnum("Type", def.Type, getShaderParameterTypeNames(), false);
        out.addEnum("ValueType", def.ValueType, getShaderParameterValueTypeNames(), false);
        out.addInt("ArraySize", def.ArraySize, false);
        out.popContext();
    }
    out.popContext();
}

void CGlobalMaterialParameterManager::writeContent(io::IAttributes& out,
                                                   const std::vector<uint16_t>& ids) const {
    out.pushContext("Content");
    for (uint16_t id : ids) {
        SShaderParameterDef def;
        if (!getParameterDef(id, def)) continue;
        out.pushContext(parameters_.getName(id).c_str());
        out.addEnum("Type", def.Type, getShaderParameterTypeNames(), true);
        out.addEnum("Value Type", def.ValueType, getShaderParameterValueTypeNames(), true);
        out.addInt("Array Size", def.ArraySize, true);
        // Needed for the element loop, since a growing reserveValues could free the block under
        // elementAt. The def copied earlier stays usable because a value's offset does not change.
        twf::ScopedLock<twf::SpinLock> hold(lock_);
        for (uint32_t i = 0; i < def.ArraySize; ++i) {
            // A single element gets the key "value"; three elements get [0], [1] and [2].
            const std::string key = def.ArraySize == 1 ? "value" : "[" + std::to_string(i) + "]";
            addElement(out, key.c_str(), def, detail::elementAt(valuesBegin_, def, i));
        }
        out.popContext();
    }
    out.popContext();
}

} // namespace video
} // namespace lumora
