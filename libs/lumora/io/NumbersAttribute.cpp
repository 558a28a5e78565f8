#include "lumora/io/NumbersAttribute.h"

#include "lumora/core/FastAtof.h"
#include "lumora/core/TextWidth.h"
#include "lumora/io/AttributeText.h"

#include <algorithm>

namespace lumora {
namespace io {

CNumbersAttribute::CNumbersAttribute(const char* name, bool readOnly, uint32_t count, bool isFloat)
    : IAttribute(name, readOnly), count_(count), isFloat_(isFloat) {
    clearValues();
}

float CNumbersAttribute::floatAt(uint32_t k) const {
    if (k >= count_) return 0.0f;
    return isFloat_ ? floats_[k] : static_cast<float>(ints_[k]);
}

int32_t CNumbersAttribute::intAt(uint32_t k) const {
    if (k >= count_) return 0;
    return isFloat_ ? truncateToInt(floats_[k]) : ints_[k];
}

void CNumbersAttribute::clearValues() {
    ints_.assign(isFloat_ ? 0 : count_, 0);
    floats_.assign(isFloat_ ? count_ : 0, 0.0f);
}

void CNumbersAttribute::setFloats(const float* components, size_t size) {
    clearValues();
    const size_t written = std::min<size_t>(count_, size);
    for (size_t k = 0; k < written; ++k) {
        if (isFloat_)
            floats_[k] = components[k];
        else
            ints_[k] = truncateToInt(components[k]);
    }
}

void CNumbersAttribute::setInts(const int32_t* components, size_t size) {
    clearValues();
    const size_t written = std::min<size_t>(count_, size);
    for (size_t k = 0; k < written; ++k) {
        if (isFloat_)
            floats_[k] = static_cast<float>(components[k]);
        else
            ints_[k] = components[k];
    }
}

bool CNumbersAttribute::getBool() const {
    for (uint32_t k = 0; k < count_; ++k)
        if (floatAt(k) != 0.0f) return true;
    return false;
}

video::SColorf CNumbersAttribute::getColorf() const {
    float components[4];
    for (uint32_t k = 0; k < 4; ++k) {
        const bool fromInt = !isFloat_ && k < count_;
        components[k] = fromInt ? static_cast<float>(ints_[k] / 255.0) : floatAt(k);
    }
    return video::SColorf(components[0], components[1], components[2], components[3]);
}

video::SColor CNumbersAttribute::getColor() const {
    const video::SColorf c = getColorf();
    const auto byteOf = [](float component) {
        return static_cast<uint8_t>(static_cast<uint32_t>(truncateToInt(component * 255.0f)) & 0xFF);
    };
    return video::SColor(byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a));
}

std::string CNumbersAttribute::getString() const {
    std::string text;
    for (uint32_t k = 0; k < count_; ++k) {
        if (k) text += ", ";
        text += isFloat_ ? floatToText(floats_[k]) : intToText(ints_[k]);
    }
    return text;
}

std::wstring CNumbersAttribute::getWideString() const {
    return core::widen(getString().c_str());
}

core::vector2d<float> CNumbersAttribute::getVector2d() const {
    return core::vector2d<float>(floatAt(0), floatAt(1));
}

core::vector3d<float> CNumbersAttribute::getVector3d() const {
    return core::vector3d<float>(floatAt(0), floatAt(1), floatAt(2));
}

core::vector4d<float> CNumbersAttribute::getVector4d() const {
    return core::vector4d<float>(floatAt(0), floatAt(1), floatAt(2), floatAt(3));
}

core::vector2d<int32_t> CNumbersAttribute::getVector2di() const {
    return core::vector2d<int32_t>(intAt(0), intAt(1));
}

core::vector3d<int32_t> CNumbersAttribute::getVector3di() const {
    return core::vector3d<int32_t>(intAt(0), intAt(1), intAt(2));
}

core::vector4d<int32_t> CNumbersAttribute::getVector4di() const {
    return core::vector4d<int32_t>(intAt(0), intAt(1), intAt(2), intAt(3));
}

core::rect<int32_t> CNumbersAttribute::getRect() const {
    const int32_t left = intAt(0);
    const int32_t top = intAt(1);
    return core::rect<int32_t>(left, top, count_ > 2 ? intAt(2) : left, count_ > 3 ? intAt(3) : top);
}

core::quaternion CNumbersAttribute::getQuaternion() const {
    return core::quaternion(floatAt(0), floatAt(1), floatAt(2), floatAt(3));
}

core::CMatrix4<float> CNumbersAttribute::getMatrix() const {
    core::CMatrix4<float> matrix;
    for (uint32_t k = 0; k < count_ && k < 16; ++k)
        matrix[static_cast<int>(k)] = floatAt(k);
    return matrix;
}

core::triangle3d<float> CNumbersAttribute::getTriangle() const {
    return core::triangle3d<float>(core::vector3d<float>(floatAt(0), floatAt(1), floatAt(2)),
                                   core::vector3d<float>(floatAt(3), floatAt(4), floatAt(5)),
                                   core::vector3d<float>(floatAt(6), floatAt(7), floatAt(8)));
}

core::line2d<float> CNumbersAttribute::getLine2d() const {
    return core::line2d<float>(core::vector2d<float>(floatAt(0), floatAt(1)),
                               core::vector2d<float>(floatAt(2), floatAt(3)));
}

core::line3d<float> CNumbersAttribute::getLine3d() const {
    return core::line3d<float>(core::vector3d<float>(floatAt(0), floatAt(1), floatAt(2)),
                               core::vector3d<float>(floatAt(3), floatAt(4), floatAt(5)));
}

core::aabbox3d<float> CNumbersAttribute::getBox3d() const {
    return core::aabbox3d<float>(floatAt(0), floatAt(1), floatAt(2), floatAt(3), floatAt(4), floatAt(5));
}

core::plane3d<float> CNumbersAttribute::getPlane() const {
    return core::plane3d<float>(core::vector3d<float>(floatAt(0), floatAt(1), floatAt(2)), floatAt(3));
}

void CNumbersAttribute::setInt(int32_t value) {
    std::fill(ints_.begin(), ints_.end(), value);
    std::fill(floats_.begin(), floats_.end(), static_cast<float>(value));
}

void CNumbersAttribute::setFloat(float value) {
    std::fill(ints_.begin(), ints_.end(), truncateToInt(value));
    std::fill(floats_.begin(), floats_.end(), value);
}

void CNumbersAttribute::setColorf(const video::SColorf& c) {
    if (isFloat_) {
        setFloats({c.r, c.g, c.b, c.a});
        return;
    }
    setInts({truncateToInt(c.r * 255.0f), truncateToInt(c.g * 255.0f), truncateToInt(c.b * 255.0f),
             truncateToInt(c.a * 255.0f)});
}

void CNumbersAttribute::setColor(const video::SColor& c) {
    if (!isFloat_) {
        setInts({c.r, c.g, c.b, c.a});
        return;
    }
    const auto unit = [](uint8_t byte) { return static_cast<float>(byte / 255.0); };
    setFloats({unit(c.r), unit(c.g), unit(c.b), unit(c.a)});
}

void CNumbersAttribute::setRect(const core::rect<int32_t>& r) {
    setInts({r.UpperLeftCorner.X, r.UpperLeftCorner.Y, r.LowerRightCorner.X, r.LowerRightCorner.Y});
}

void CNumbersAttribute::setMatrix(const core::CMatrix4<float>& m) {
    setFloats(m.pointer(), 16);
}

void CNumbersAttribute::setTriangle(const core::triangle3d<float>& t) {
    setFloats({t.pointA.X, t.pointA.Y, t.pointA.Z, t.pointB.X, t.pointB.Y, t.pointB.Z, t.pointC.X, t.pointC.Y,
               t.pointC.Z});
}

void CNumbersAttribute::setLine2d(const core::line2d<float>& l) {
    setFloats({l.start.X, l.start.Y, l.end.X, l.end.Y});
}

void CNumbersAttribute::setLine2di(const core::line2d<int32_t>& l) {
    setInts({l.start.X, l.start.Y, l.end.X, l.end.Y});
}

void CNumbersAttribute::setLine3d(const core::line3d<float>& l) {
    setFloats({l.start.X, l.start.Y, l.start.Z, l.end.X, l.end.Y, l.end.Z});
}

void CNumbersAttribute::setBox3d(const core::aabbox3d<float>& b) {
    setFloats({b.MinEdge.X, b.MinEdge.Y, b.MinEdge.Z, b.MaxEdge.X, b.MaxEdge.Y, b.MaxEdge.Z});
}

void CNumbersAttribute::setPlane(const core::plane3d<float>& p) {
    setFloats({p.Normal.X, p.Normal.Y, p.Normal.Z, p.D});
}

void CNumbersAttribute::storeRead(uint32_t k, float value) {
    if (isFloat_)
        floats_[k] = value;
    else
        ints_[k] = truncateToInt(value);
}

void CNumbersAttribute::setString(const char* text) {
    clearValues();
    const char* position = orEmpty(text);
    for (uint32_t k = 0; k < count_ && *position; ++k) {
        // A number starts only at a '-' or a digit; everything else separates numbers.
        while (*position && *position != '-' && (*position < '0' || *position > '9'))
            ++position;
        if (!*position) return;
        float value = 0.0f;
        position = core::fast_atof_move(position, value);
        storeRead(k, value);
    }
}

std::vector<float> CNumbersAttribute::getFloatList() const {
    std::vector<float> values;
    for (uint32_t k = 0; k < count_; ++k)
        values.push_back(floatAt(k));
    return values;
}

std::vector<int32_t> CNumbersAttribute::getIntList() const {
    std::vector<int32_t> values;
    for (uint32_t k = 0; k < count_; ++k)
        values.push_back(intAt(k));
    return values;
}

} // namespace io
} // namespace lumora
