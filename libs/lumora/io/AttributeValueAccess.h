#pragma once

#include "lumora/io/IAttribute.h"

namespace lumora {
namespace io {

// Reaches an attribute's getter and setter for one value type, so that the container's typed
// operations share one body per operation.
template <class Value> struct SValueAccess;

#define LUMORA_VALUE_ACCESS(Value, Getter, Setter)                                                           \
    template <> struct SValueAccess<Value> {                                                                 \
        using Type = Value;                                                                                  \
        static Type get(const IAttribute& attribute) { return attribute.Getter(); }                          \
        static void set(IAttribute& attribute, const Type& value) { attribute.Setter(value); }               \
    };

LUMORA_VALUE_ACCESS(int32_t, getInt, setInt)
LUMORA_VALUE_ACCESS(float, getFloat, setFloat)
LUMORA_VALUE_ACCESS(bool, getBool, setBool)
LUMORA_VALUE_ACCESS(WideStrings, getStringWArray, setStringWArray)
LUMORA_VALUE_ACCESS(video::SColor, getColor, setColor)
LUMORA_VALUE_ACCESS(video::SColorf, getColorf, setColorf)
LUMORA_VALUE_ACCESS(core::vector2d<int32_t>, getVector2di, setVector2di)
LUMORA_VALUE_ACCESS(core::vector3d<int32_t>, getVector3di, setVector3di)
LUMORA_VALUE_ACCESS(core::vector4d<int32_t>, getVector4di, setVector4di)
LUMORA_VALUE_ACCESS(core::vector2d<float>, getVector2d, setVector2d)
LUMORA_VALUE_ACCESS(core::vector3d<float>, getVector3d, setVector3d)
LUMORA_VALUE_ACCESS(core::vector4d<float>, getVector4d, setVector4d)
LUMORA_VALUE_ACCESS(core::rect<int32_t>, getRect, setRect)
LUMORA_VALUE_ACCESS(core::CMatrix4<float>, getMatrix, setMatrix)
LUMORA_VALUE_ACCESS(core::quaternion, getQuaternion, setQuaternion)
LUMORA_VALUE_ACCESS(core::aabbox3d<float>, getBox3d, setBox3d)
LUMORA_VALUE_ACCESS(core::plane3d<float>, getPlane, setPlane)
LUMORA_VALUE_ACCESS(core::triangle3d<float>, getTriangle, setTriangle)
LUMORA_VALUE_ACCESS(core::line2d<float>, getLine2d, setLine2d)
LUMORA_VALUE_ACCESS(core::line3d<float>, getLine3d, setLine3d)
LUMORA_VALUE_ACCESS(TextureRef, getTexture, setTexture)
LUMORA_VALUE_ACCESS(LightRef, getLight, setLight)
LUMORA_VALUE_ACCESS(void*, getUserPointer, setUserPointer)

#undef LUMORA_VALUE_ACCESS

// How a new attribute takes its first value: through its setter, except that an 8-bit colour is
// stored as four floats, each byte times the float nearest to 1/255.
template <class Value> void storeFirstValue(IAttribute& attribute, const Value& value) {
    SValueAccess<Value>::set(attribute, value);
}

inline void storeFirstValue(IAttribute& attribute, const video::SColor& value) {
    const float unit = 0.003921569f;
    attribute.setColorf(video::SColorf(value.r * unit, value.g * unit, value.b * unit, value.a * unit));
}

} // namespace io
} // namespace lumora
