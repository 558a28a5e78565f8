#pragma once

#include "lumora/io/NumbersAttribute.h"

namespace lumora {
namespace io {

// A number list of a fixed shape that reports its own kind.
template <EAttributeType Id, uint32_t Count, bool IsFloat> class TNumberListKind : public CNumbersAttribute {
public:
    TNumberListKind(const char* name, bool readOnly) : CNumbersAttribute(name, readOnly, Count, IsFloat) {}

    EAttributeType getTypeId() const override { return Id; }
    const wchar_t* getTypeName() const override { return getAttributeTypeName(Id); }
};

// Colours also read and write one packed word: alpha in bits 0-7, red 8-15, green 16-23, blue 24-31.
template <EAttributeType Id> class TColorKind : public TNumberListKind<Id, 4, true> {
public:
    using TNumberListKind<Id, 4, true>::TNumberListKind;

    int32_t getInt() const override;
    float getFloat() const override { return static_cast<float>(static_cast<uint32_t>(getInt())); }
    void setInt(int32_t packed) override;
    void setFloat(float value) override;
};

// Written as eight hexadecimal digits, alpha first: (255, 128, 0, 255) is "ffff8000".
class CColorAttribute : public TColorKind<ATTR_COLOR> {
public:
    using TColorKind::TColorKind;

    std::string getString() const override;
    std::wstring getWideString() const override;
    void setString(const char* text) override;
};

class CColorfAttribute : public TColorKind<ATTR_COLORF> {
public:
    using TColorKind::TColorKind;
};

// The kinds whose matrix is the identity whatever they hold.
template <EAttributeType Id, uint32_t Count, bool IsFloat>
class TIdentityMatrixKind : public TNumberListKind<Id, Count, IsFloat> {
public:
    using TNumberListKind<Id, Count, IsFloat>::TNumberListKind;

    core::CMatrix4<float> getMatrix() const override { return core::CMatrix4<float>(); }
};

class CVector2DAttribute : public TIdentityMatrixKind<ATTR_VECTOR2D, 2, true> {
public:
    using TIdentityMatrixKind::TIdentityMatrixKind;
};

// The matrix of a 3D vector is a translation by it.
class CVector3DAttribute : public TNumberListKind<ATTR_VECTOR3D, 3, true> {
public:
    using TNumberListKind::TNumberListKind;

    core::CMatrix4<float> getMatrix() const override;
};

// As the 3D vector, with w in element 15.
class CVector4DAttribute : public TNumberListKind<ATTR_VECTOR4D, 4, true> {
public:
    using TNumberListKind::TNumberListKind;

    core::CMatrix4<float> getMatrix() const override;
};

class CVector2DIAttribute : public TIdentityMatrixKind<ATTR_VECTOR2DI, 2, false> {
public:
    using TIdentityMatrixKind::TIdentityMatrixKind;
};

class CVector3DIAttribute : public TIdentityMatrixKind<ATTR_VECTOR3DI, 3, false> {
public:
    using TIdentityMatrixKind::TIdentityMatrixKind;
};

class CVector4DIAttribute : public TIdentityMatrixKind<ATTR_VECTOR4DI, 4, false> {
public:
    using TIdentityMatrixKind::TIdentityMatrixKind;
};

class CRectAttribute : public TNumberListKind<ATTR_RECT, 4, false> {
public:
    using TNumberListKind::TNumberListKind;
};

class CMatrixAttribute : public TNumberListKind<ATTR_MATRIX, 16, true> {
public:
    using TNumberListKind::TNumberListKind;

    core::quaternion getQuaternion() const override { return core::quaternion(getMatrix()); }
};

class CQuaternionAttribute : public TNumberListKind<ATTR_QUATERNION, 4, true> {
public:
    using TNumberListKind::TNumberListKind;

    core::CMatrix4<float> getMatrix() const override; // the rotation of the quaternion
};

class CBBoxAttribute : public TNumberListKind<ATTR_BOX3D, 6, true> {
public:
    using TNumberListKind::TNumberListKind;
};

class CPlaneAttribute : public TNumberListKind<ATTR_PLANE, 4, true> {
public:
    using TNumberListKind::TNumberListKind;
};

class CTriangleAttribute : public TNumberListKind<ATTR_TRIANGLE, 9, true> {
public:
    using TNumberListKind::TNumberListKind;

    core::plane3d<float> getPlane() const override; // the plane through the three points
};

class CLine2dAttribute : public TNumberListKind<ATTR_LINE2D, 4, true> {
public:
    using TNumberListKind::TNumberListKind;
};

class CLine3dAttribute : public TNumberListKind<ATTR_LINE3D, 6, true> {
public:
    using TNumberListKind::TNumberListKind;
};

} // namespace io
} // namespace lumora
