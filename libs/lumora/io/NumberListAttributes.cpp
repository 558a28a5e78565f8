#include "lumora/io/NumberListAttributes.h"

#include "lumora/core/TextWidth.h"
#include "lumora/io/AttributeText.h"

#include <cmath>
#include <cstdio>

namespace lumora {
namespace io {

template <EAttributeType Id> int32_t TColorKind<Id>::getInt() const {
    const video::SColor c = this->getColor();
    const uint32_t packed = uint32_t(c.a) | uint32_t(c.r) << 8 | uint32_t(c.g) << 16 | uint32_t(c.b) << 24;
    return static_cast<int32_t>(packed);
}

template <EAttributeType Id> void TColorKind<Id>::setInt(int32_t packed) {
    const auto unit = [packed](int shift) {
        return static_cast<float>((static_cast<uint32_t>(packed) >> shift & 0xFF) / 255.0);
    };
    this->setColorf(video::SColorf(unit(8), unit(16), unit(24), unit(0)));
}

template <EAttributeType Id> void TColorKind<Id>::setFloat(float value) {
    setInt(truncateToInt(value));
}

template class TColorKind<ATTR_COLOR>;
template class TColorKind<ATTR_COLORF>;

std::string CColorAttribute::getString() const {
    const video::SColor c = getColor();
    char text[9];
    std::snprintf(text, sizeof(text), "%02x%02x%02x%02x", c.a, c.r, c.g, c.b);
    return text;
}

std::wstring CColorAttribute::getWideString() const {
    return core::widen(getString().c_str());
}

void CColorAttribute::setString(const char* text) {
    // Bytes the text does not give stay 0.
    unsigned int alpha = 0, red = 0, green = 0, blue = 0;
    std::sscanf(orEmpty(text), "%02x%02x%02x%02x", &alpha, &red, &green, &blue);
    setColor(video::SColor(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue),
                           static_cast<uint8_t>(alpha)));
}

core::CMatrix4<float> CVector3DAttribute::getMatrix() const {
    core::CMatrix4<float> matrix;
    matrix.setTranslation(getVector3d());
    return matrix;
}

core::CMatrix4<float> CVector4DAttribute::getMatrix() const {
    core::CMatrix4<float> matrix;
    const core::vector4d<float> v = getVector4d();
    matrix.setTranslation(v.X, v.Y, v.Z);
    matrix[15] = v.W;
    return matrix;
}

core::CMatrix4<float> CQuaternionAttribute::getMatrix() const {
    const core::quaternion q = getQuaternion();
    const float x = q.X, y = q.Y, z = q.Z, w = q.W;
    core::CMatrix4<float> m;
    m[0] = 1 - 2 * y * y - 2 * z * z;
    m[1] = 2 * x * y + 2 * z * w;
    m[2] = 2 * x * z - 2 * y * w;
    m[4] = 2 * x * y - 2 * z * w;
    m[5] = 1 - 2 * x * x - 2 * z * z;
    m[6] = 2 * y * z + 2 * x * w;
    m[8] = 2 * x * z + 2 * y * w;
    m[9] = 2 * y * z - 2 * x * w;
    m[10] = 1 - 2 * x * x - 2 * y * y;
    return m;
}

core::plane3d<float> CTriangleAttribute::getPlane() const {
    const core::triangle3d<float> t = getTriangle();
    core::vector3d<float> normal = (t.pointB - t.pointA).crossProduct(t.pointC - t.pointA);
    const float lengthSQ = normal.getLengthSQ();
    if (lengthSQ != 0.0f) normal *= 1.0f / std::sqrt(lengthSQ);
    return core::plane3d<float>(normal, -normal.dotProduct(t.pointA));
}

} // namespace io
} // namespace lumora
