/*
 * Reads and writes typed shader parameter values in a raw byte block, where a parameter definition
 * gives each value's type, offset and array size. Exact writers and readers demand the parameter's
 * own value type, while the converting ones go by an acceptance mask or a short list of colour
 * forms. Plain values sit in the block itself; matrices, textures and lights are pointers whose
 * pool blocks or references the slot owns. A byte copy of a block therefore has to be followed by
 * makeValueOwned before either copy is written or released, and releaseValue gives the resources
 * back.
 */
#include "lumora/video/material/ParameterValues.h"

#include "lumora/core/Printer.h"
#include "lumora/video/EnumerationNames.h"
#include "lumora/video/MatrixPool.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace video {
namespace detail {
namespace {

// The step between packed matrices in a source array. It is not the step between slots of the
// block, which hold only a pointer to a pool block.
constexpr uint32_t kMatrixBytes = sizeof(core::matrix4);
constexpr float kByteScale = 255.0f;

// Guards the address computed by elementAt, which does no checking itself. With ArraySize 4 the
// indices 0 to 3 pass; with ArraySize 0 none does.
bool fits(const SShaderParameterDef& def, uint32_t index, uint32_t valueType) {
    return def.ValueType == valueType && index < def.ArraySize;
}

// The shift binds tighter than the &, so this picks bit number givenType out of the mask: for
// given type 3 it shifts right by 3 and keeps the lowest bit. givenType has to stay below the
// mask's bit width.
bool accepts(const SShaderParameterDef& def, uint32_t givenType) {
    return (getValueTypeAcceptMask(def.ValueType) >> givenType & 1) != 0;
}

E_WRITE_RESULT result(bool changed) {
    return changed ? EWR_CHANGED : EWR_UNCHANGED;
}

// Stores a value of a plain type; any difference counts as a change.
template <class T>
E_WRITE_RESULT writePlain(const SShaderParameterDef& def, uint8_t* block, uint32_t index, uint32_t valueType,
                          const T& value) {
    if (!fits(def, index, valueType)) return EWR_REFUSED;
    uint8_t* slot = elementAt(block, def, index);
    // Written as a negated equality, so a float NaN, which never equals itself, reports a change
    // on each write.
    const bool changed = !(loadElement<T>(slot) == value);
    // Stored even when the comparison found equality, because equal values can differ in bits:
    // writing -0.0f over 0.0f reports unchanged but still replaces the sign.
    storeElement(slot, value);
    return result(changed);
}

// Copies sizeof(T) bytes out of the slot, so the valueType passed in has to be the one whose
// storage form is T; the type test in fits is what ties the two together.
template <class T>
bool readPlain(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, uint32_t valueType,
               T& out) {
    if (!fits(def, index, valueType)) return false;
    out = loadElement<T>(elementAt(block, def, index));
    return true;
}

// One channel beyond the tolerance is enough. Going from 0.5 to 0.5000005 in red counts as equal,
// going to 0.50001 counts as different.
bool differsBeyondTolerance(const SColorf& a, const SColorf& b) {
    return std::fabs(a.r - b.r) > kColorfTolerance || std::fabs(a.g - b.g) > kColorfTolerance ||
           std::fabs(a.b - b.b) > kColorfTolerance || std::fabs(a.a - b.a) > kColorfTolerance;
}

// Truncates instead of rounding: 0.5 scales to 127.5 and gives 127, 1.0 gives 255 and 2.0 is
// clamped to 255.
uint8_t packChannel(float value) {
    const float scaled = value * kByteScale;
    if (!(scaled > 0.0f)) return 0; // negative and NaN
    // The upper clamp has to come before the cast, since converting a float outside the byte's
    // range is undefined behaviour.
    return scaled >= kByteScale ? 255 : static_cast<uint8_t>(scaled);
}

// A four-float colour into a float4, colorf or color parameter, each with its own change test.
E_WRITE_RESULT writeFourFloats(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                               const SColorf& value) {
    // Callers that come through the converting writers have tested only the type, so the index is
    // checked here before the slot address is used.
    if (index >= def.ArraySize) return EWR_REFUSED;
    uint8_t* slot = elementAt(block, def, index);
    switch (def.ValueType) {
    case ESPVT_FLOAT4:
        // Goes through the plain writer, so the vector's own equality decides about a change and
        // the colour tolerance plays no part.
        return writePlain(def, block, index, ESPVT_FLOAT4,
                          core::vector4df(value.r, value.g, value.b, value.a));
    case ESPVT_COLORF: {
        const bool changed = differsBeyondTolerance(loadElement<SColorf>(slot), value);
        // The slot takes the new value even within the tolerance, so the next test compares
        // against the last value written, not the last one reported as a change.
        storeElement(slot, value);
        return result(changed);
    }
    case ESPVT_COLOR:
        // Packed first and compared as bytes, so float colours that fall on the same bytes count
        // as unchanged: 0.5 and 0.501 both pack to 127.
        return writePlain(def, block, index, ESPVT_COLOR, packColor(value));
    default:
        return EWR_REFUSED;
    }
}

// Null is skipped because an empty slot or a clearing write carries no object to count.
template <class Object> void grabObject(Object* object) {
    if (object) intrusive_ptr_add_ref(object);
}

template <class Object> void dropObject(Object* object) {
    if (object) intrusive_ptr_release(object);
}

// Replaces a counted reference in a slot.
template <class Object> E_WRITE_RESULT replaceObject(uint8_t* slot, Object* value) {
    // The new object is grabbed before the old one is dropped, because dropping the old one may
    // destroy it along with references it holds to the new one. The slot is updated in between, so
    // it does not point to a destroyed object while the release runs. Writing the same pointer
    // again leaves the count alone.
    Object* old = loadElement<Object*>(slot);
    if (old == value) return EWR_UNCHANGED;
    grabObject(value);
    storeElement(slot, value);
    dropObject(old);
    return EWR_CHANGED;
}

// The source element of the given type as a four-float colour.
SColorf loadFourFloats(uint32_t givenType, const uint8_t* source) {
    // A color source is widened from bytes. Other types are read as four consecutive floats, so a
    // float4 source supplies r, g, b and a in the order of its components.
    if (givenType == ESPVT_COLOR) return unpackColor(loadElement<SColor>(source));
    return loadElement<SColorf>(source);
}

} // namespace

// Relies on the sampler value types being numbered without a gap from SAMPLER1D to SAMPLERRECT.
bool isSamplerValueType(uint32_t valueType) {
    return valueType >= ESPVT_SAMPLER1D && valueType <= ESPVT_SAMPLERRECT;
}

// Returns a reference into the pool block, not a copy: a later write to the slot shows through it,
// and it must not be used after releaseValue has returned that block.
const core::matrix4& loadMatrix(const uint8_t* slot) {
    const core::matrix4* matrix = loadElement<core::matrix4*>(slot);
    return matrix ? *matrix : core::IdentityMatrix;
}

SColor packColor(const SColorf& color) {
    return SColor(packChannel(color.r), packChannel(color.g), packChannel(color.b), packChannel(color.a));
}

// Multiplies by the reciprocal of 255, so byte 51 becomes about 0.2 and byte 0 stays 0.
SColorf unpackColor(const SColor& color) {
    return SColorf(color.r * kByteToUnit, color.g * kByteToUnit, color.b * kByteToUnit,
                   color.a * kByteToUnit);
}

E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index, int32_t value) {
    return writePlain(def, block, index, ESPVT_INT, value);
}

E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const core::vector2d<int32_t>& value) {
    return writePlain(def, block, index, ESPVT_INT2, value);
}

E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const core::vector3d<int32_t>& value) {
    return writePlain(def, block, index, ESPVT_INT3, value);
}

E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const core::vector4d<int32_t>& value) {
    return writePlain(def, block, index, ESPVT_INT4, value);
}

E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index, float value) {
    return writePlain(def, block, index, ESPVT_FLOAT, value);
}

E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const core::vector2df& value) {
    return writePlain(def, block, index, ESPVT_FLOAT2, value);
}

E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const core::vector3df& value) {
    return writePlain(def, block, index, ESPVT_FLOAT3, value);
}

E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const core::vector4df& value) {
    return writePlain(def, block, index, ESPVT_FLOAT4, value);
}

// A matrix always counts as changed.
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const core::matrix4& value) {
    if (!fits(def, index, ESPVT_FLOAT4X4)) return EWR_REFUSED;
    uint8_t* slot = elementAt(block, def, index);
    core::matrix4* matrix = loadElement<core::matrix4*>(slot);
    // The first write takes a pool block, and later writes copy into that same block, so a slot
    // uses at most one.
    if (!matrix) {
        matrix = takePooledMatrix();
        // With no block to be had, the slot stays null and goes on reading as the identity.
        if (!matrix) return EWR_REFUSED;
        storeElement(slot, matrix);
    }
    *matrix = value;
    return EWR_CHANGED;
}

E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index, ITexture* value) {
    if (!isSamplerValueType(def.ValueType) || index >= def.ArraySize) return EWR_REFUSED;
    // The sum maps a texture type to its sampler value type, so both enumerations have to run in
    // the same order; texture type 0 belongs to SAMPLER1D. A null texture skips the test and
    // clears the slot.
    if (value && ESPVT_SAMPLER1D + value->getType() != def.ValueType) return EWR_REFUSED;
    return replaceObject(elementAt(block, def, index), value);
}

E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const SColor& value) {
    return writePlain(def, block, index, ESPVT_COLOR, value);
}

E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const SColorf& value) {
    // Needed although the next call checks the index again: writeFourFloats would also take float4
    // and color parameters, which the exact writer has to refuse.
    if (!fits(def, index, ESPVT_COLORF)) return EWR_REFUSED;
    return writeFourFloats(def, block, index, value);
}

E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index, CLight* value) {
    if (!fits(def, index, ESPVT_LIGHT)) return EWR_REFUSED;
    return replaceObject(elementAt(block, def, index), value);
}

// The casts are unchecked, so value must be non-null and point to an object of the type valueType
// names. Whether that type suits the parameter is decided afterwards by the chosen overload.
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index, uint32_t valueType,
                          const void* value) {
    switch (valueType) {
    case ESPVT_INT:
        return writeValue(def, block, index, *static_cast<const int32_t*>(value));
    case ESPVT_INT2:
        return writeValue(def, block, index, *static_cast<const core::vector2d<int32_t>*>(value));
    case ESPVT_INT3:
        return writeValue(def, block, index, *static_cast<const core::vector3d<int32_t>*>(value));
    case ESPVT_INT4:
        return writeValue(def, block, index, *static_cast<const core::vector4d<int32_t>*>(value));
    case ESPVT_FLOAT:
        return writeValue(def, block, index, *static_cast<const float*>(value));
    case ESPVT_FLOAT2:
        return writeValue(def, block, index, *static_cast<const core::vector2df*>(value));
    case ESPVT_FLOAT3:
        return writeValue(def, block, index, *static_cast<const core::vector3df*>(value));
    case ESPVT_FLOAT4:
        return writeValue(def, block, index, *static_cast<const core::vector4df*>(value));
    case ESPVT_FLOAT4X4:
        return writeValue(def, block, index, *static_cast<const core::matrix4*>(value));
    // The sampler types share one writer, which goes by the texture's own type. A cube texture
    // passed as SAMPLER2D is still stored in a SAMPLERCUBE parameter.
    case ESPVT_SAMPLER1D:
    case ESPVT_SAMPLER2D:
    case ESPVT_SAMPLER3D:
    case ESPVT_SAMPLERCUBE:
    case ESPVT_SAMPLERRECT:
        return writeValue(def, block, index, *static_cast<ITexture* const*>(value));
    case ESPVT_COLOR:
        return writeValue(def, block, index, *static_cast<const SColor*>(value));
    case ESPVT_COLORF:
        return writeValue(def, block, index, *static_cast<const SColorf*>(value));
    case ESPVT_LIGHT:
        return writeValue(def, block, index, *static_cast<CLight* const*>(value));
    default:
        return EWR_REFUSED;
    }
}

// Two tests apply, the mask here and the exact type test in writeValue, so a float ends up only in
// a float parameter even if the mask were wider.
E_WRITE_RESULT writeConverted(const SShaderParameterDef& def, uint8_t* block, uint32_t index, float value) {
    return accepts(def, ESPVT_FLOAT) ? writeValue(def, block, index, value) : EWR_REFUSED;
}

E_WRITE_RESULT writeConverted(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                              const core::vector2df& value) {
    return accepts(def, ESPVT_FLOAT2) ? writeValue(def, block, index, value) : EWR_REFUSED;
}

E_WRITE_RESULT writeConverted(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                              const core::vector3df& value) {
    return accepts(def, ESPVT_FLOAT3) ? writeValue(def, block, index, value) : EWR_REFUSED;
}

E_WRITE_RESULT writeConverted(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                              const core::vector4df& value) {
    // Continues in the colour form, so the mask bit tested is that of colorf, and a color
    // parameter receives the four components packed to bytes.
    return writeConverted(def, block, index, SColorf(value.X, value.Y, value.Z, value.W));
}

E_WRITE_RESULT writeConverted(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                              const SColorf& value) {
    return accepts(def, ESPVT_COLORF) ? writeFourFloats(def, block, index, value) : EWR_REFUSED;
}

E_WRITE_RESULT writeConverted(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                              const SColor& value) {
    if (!accepts(def, ESPVT_COLOR)) return EWR_REFUSED;
    // Keeps the bytes as given; the way through floats would truncate when packing them again.
    if (def.ValueType == ESPVT_COLOR) return writeValue(def, block, index, value);
    return writeFourFloats(def, block, index, unpackColor(value));
}

bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, int32_t& out) {
    return readPlain(def, block, index, ESPVT_INT, out);
}

bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index,
               core::vector2d<int32_t>& out) {
    return readPlain(def, block, index, ESPVT_INT2, out);
}

bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index,
               core::vector3d<int32_t>& out) {
    return readPlain(def, block, index, ESPVT_INT3, out);
}

bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index,
               core::vector4d<int32_t>& out) {
    return readPlain(def, block, index, ESPVT_INT4, out);
}

bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, float& out) {
    return readPlain(def, block, index, ESPVT_FLOAT, out);
}

bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, core::vector2df& out) {
    return readPlain(def, block, index, ESPVT_FLOAT2, out);
}

bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, core::vector3df& out) {
    return readPlain(def, block, index, ESPVT_FLOAT3, out);
}

bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, core::vector4df& out) {
    return readPlain(def, block, index, ESPVT_FLOAT4, out);
}

bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, core::matrix4& out) {
    if (!fits(def, index, ESPVT_FLOAT4X4)) return false;
    // An empty slot still counts as a successful read and yields the identity.
    out = loadMatrix(elementAt(block, def, index));
    return true;
}

bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index,
               boost::intrusive_ptr<ITexture>& out) {
    if (!isSamplerValueType(def.ValueType) || index >= def.ArraySize) return false;
    // Assigning to the intrusive pointer takes a reference for the caller, so the texture outlives
    // a later change of the slot. An empty slot gives null and still returns true.
    out = loadElement<ITexture*>(elementAt(block, def, index));
    return true;
}

bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, SColor& out) {
    return readPlain(def, block, index, ESPVT_COLOR, out);
}

bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, SColorf& out) {
    return readPlain(def, block, index, ESPVT_COLORF, out);
}

bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index,
               boost::intrusive_ptr<CLight>& out) {
    if (!fits(def, index, ESPVT_LIGHT)) return false;
    out = loadElement<CLight*>(elementAt(block, def, index));
    return true;
}

bool readConverted(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, SColor& out) {
    if (index >= def.ArraySize) return false;
    const uint8_t* slot = elementAt(block, def, index);
    switch (def.ValueType) {
    case ESPVT_COLOR:
        out = loadElement<SColor>(slot);
        return true;
    case ESPVT_FLOAT4:
    case ESPVT_COLORF:
        // The four floats of a float4 are loaded as a colour too, X becoming r and W becoming a.
        out = packColor(loadElement<SColorf>(slot));
        return true;
    default:
        return false;
    }
}

// The source has to hold ArraySize elements at the given stride. The result tells whether the type
// was accepted, not whether any value changed.
bool writeArray(const SShaderParameterDef& def, uint8_t* block, uint32_t givenType, const void* source,
                uint32_t stride) {
    const auto* from = static_cast<const uint8_t*>(source);
    const uint32_t size = getValueTypeSize(givenType);
    switch (givenType) {
    case ESPVT_INT:
    case ESPVT_INT2:
    case ESPVT_INT3:
    case ESPVT_INT4:
    case ESPVT_FLOAT:
    case ESPVT_FLOAT2:
    case ESPVT_FLOAT3:
        if (def.ValueType != givenType) return false;
        // Elements that lie in the source as in the block go over in one copy. A float array of 4
        // with stride 0 or 4 is a single copy of 16 bytes; with stride 16 the loop below reads at
        // offsets 0, 16, 32 and 48.
        if (stride == 0 || stride == size) {
            std::memcpy(elementAt(block, def, 0), from, getValueByteCount(def));
            return true;
        }
        for (uint32_t i = 0; i < def.ArraySize; ++i)
            std::memcpy(elementAt(block, def, i), from + i * stride, size);
        return true;
    case ESPVT_FLOAT4:
    case ESPVT_COLORF:
    case ESPVT_COLOR:
        if (!accepts(def, givenType)) return false;
        // A raw copy is right only when the types are identical as well as packed; a colorf source
        // for a color parameter has to be converted element by element.
        if (def.ValueType == givenType && (stride == 0 || stride == size)) {
            std::memcpy(elementAt(block, def, 0), from, getValueByteCount(def));
            return true;
        }
        if (stride == 0) return true;
        for (uint32_t i = 0; i < def.ArraySize; ++i)
            writeFourFloats(def, block, i, loadFourFloats(givenType, from + i * stride));
        return true;
    case ESPVT_FLOAT4X4:
        if (def.ValueType != ESPVT_FLOAT4X4) return false;
        // The source holds whole matrices while the slots hold pointers, so a block copy is
        // impossible and each element goes through the pooled writer.
        for (uint32_t i = 0; i < def.ArraySize; ++i)
            writeValue(def, block, i,
                       loadElement<core::matrix4>(from + i * (stride ? stride : kMatrixBytes)));
        return true;
    case ESPVT_SAMPLER1D:
    case ESPVT_SAMPLER2D:
    case ESPVT_SAMPLER3D:
    case ESPVT_SAMPLERCUBE:
    case ESPVT_SAMPLERRECT:
        // The given sampler type is not compared with the parameter's, since setArrayParameter
        // tests each texture itself.
        if (!isSamplerValueType(def.ValueType)) return false;
        if (stride != 0) setArrayParameter(def, block, from, stride);
        return true;
    case ESPVT_LIGHT:
        if (def.ValueType != ESPVT_LIGHT) return false;
        if (stride != 0)
            for (uint32_t i = 0; i < def.ArraySize; ++i)
                writeValue(def, block, i, loadElement<CLight*>(from + i * stride));
        return true;
    default:
        return false;
    }
}

void setArrayParameter(const SShaderParameterDef& def, uint8_t* block, const uint8_t* source,
                       uint32_t stride) {
    // The stride is used as given: 0 would put the first source texture into each slot. The
    // parameter has to be a sampler, which is for the caller to ensure.
    for (uint32_t i = 0; i < def.ArraySize; ++i) {
        ITexture* texture = loadElement<ITexture*>(source + i * stride);
        if (texture && ESPVT_SAMPLER1D + texture->getType() != def.ValueType) {
            os::Printer::logf(
                ELL_ERROR, "Material Parameter Error: trying to set parameter %s of type %s from type %s",
                def.Name.c_str() ? def.Name.c_str() : "",
                getEnumerationName(getShaderParameterValueTypeNames(), def.ValueType),
                getEnumerationName(getShaderParameterValueTypeNames(), ESPVT_SAMPLER1D + texture->getType()));
            // A mismatch costs only its own element. If the second of three textures has the wrong
            // type, slots 0 and 2 are updated and slot 1 keeps its former texture.
            continue;
        }
        replaceObject(elementAt(block, def, i), texture);
    }
}

void releaseValue(const SShaderParameterDef& def, uint8_t* block) {
    const bool sampler = isSamplerValueType(def.ValueType);
    // Plain values own nothing, so their bytes stay as they are.
    if (!sampler && def.ValueType != ESPVT_LIGHT && def.ValueType != ESPVT_FLOAT4X4) return;
    for (uint32_t i = 0; i < def.ArraySize; ++i) {
        uint8_t* slot = elementAt(block, def, i);
        if (sampler)
            replaceObject<ITexture>(slot, nullptr);
        else if (def.ValueType == ESPVT_LIGHT)
            replaceObject<CLight>(slot, nullptr);
        else
            givePooledMatrix(loadElement<core::matrix4*>(slot));
        // For a matrix this is what forgets the returned block; otherwise a later write would go
        // into memory the pool may have handed out again.
        storeElement<void*>(slot, nullptr);
    }
}

// Call it once per byte copy: a second call would add references and take matrix blocks that no
// release matches. What the destination held before is not given back here, so release it before
// copying over it.
void makeValueOwned(const SShaderParameterDef& def, uint8_t* block) {
    for (uint32_t i = 0; i < def.ArraySize; ++i) {
        uint8_t* slot = elementAt(block, def, i);
        if (isSamplerValueType(def.ValueType)) {
            grabObject(loadElement<ITexture*>(slot));
        } else if (def.ValueType == ESPVT_LIGHT) {
            grabObject(loadElement<CLight*>(slot));
        } else if (def.ValueType == ESPVT_FLOAT4X4) {
            // This block still belongs to the block copied from. Sharing it would let a write
            // through one copy alter the other and would return it to the pool twice.
            const core::matrix4* shared = loadElement<core::matrix4*>(slot);
            core::matrix4* own = shared ? takePooledMatrix() : nullptr;
            if (own) *own = *shared;
            // Also stored when the pool had no block: the slot then becomes null and reads as the
            // identity, rather than keeping a pointer it does not own.
            storeElement(slot, own);
        }
    }
}

} // namespace detail
} // namespace video
} // namespace lumora
