#pragma once

#include "lumora/io/IAttribute.h"

#include <vector>

namespace lumora {
namespace io {

// A fixed count of ints or floats, fixed at creation. Every value type made of numbers is read from
// and written to the list in component order: components the list lacks read as 0, components it
// cannot hold are dropped, and setters clear the list first.
class CNumbersAttribute : public IAttribute {
public:
    CNumbersAttribute(const char* name, bool readOnly, uint32_t count, bool isFloat);

    int32_t getInt() const override { return intAt(0); }
    float getFloat() const override { return floatAt(0); }
    bool getBool() const override;
    video::SColorf getColorf() const override;
    video::SColor getColor() const override;
    std::wstring getWideString() const override;
    std::string getString() const override;
    core::vector2d<float> getVector2d() const override;
    core::vector3d<float> getVector3d() const override;
    core::vector4d<float> getVector4d() const override;
    core::vector2d<int32_t> getVector2di() const override;
    core::vector3d<int32_t> getVector3di() const override;
    core::vector4d<int32_t> getVector4di() const override;
    core::rect<int32_t> getRect() const override;
    core::quaternion getQuaternion() const override;
    core::CMatrix4<float> getMatrix() const override;
    core::triangle3d<float> getTriangle() const override;
    core::line2d<float> getLine2d() const override;
    core::line3d<float> getLine3d() const override;
    core::aabbox3d<float> getBox3d() const override;
    core::plane3d<float> getPlane() const override;

    void setInt(int32_t value) override;
    void setFloat(float value) override;
    void setBool(bool value) override { setInt(value ? 1 : 0); }
    void setColorf(const video::SColorf& value) override;
    void setColor(const video::SColor& value) override;
    void setString(const char* text) override;
    void setVector2d(const core::vector2d<float>& v) override { setFloats({v.X, v.Y}); }
    void setVector3d(const core::vector3d<float>& v) override { setFloats({v.X, v.Y, v.Z}); }
    void setVector4d(const core::vector4d<float>& v) override { setFloats({v.X, v.Y, v.Z, v.W}); }
    void setVector2di(const core::vector2d<int32_t>& v) override { setInts({v.X, v.Y}); }
    void setVector3di(const core::vector3d<int32_t>& v) override { setInts({v.X, v.Y, v.Z}); }
    void setVector4di(const core::vector4d<int32_t>& v) override { setInts({v.X, v.Y, v.Z, v.W}); }
    void setRect(const core::rect<int32_t>& r) override;
    void setQuaternion(const core::quaternion& q) override { setFloats({q.X, q.Y, q.Z, q.W}); }
    void setMatrix(const core::CMatrix4<float>& m) override;
    void setTriangle(const core::triangle3d<float>& t) override;
    void setLine2d(const core::line2d<float>& l) override;
    void setLine2di(const core::line2d<int32_t>& l) override;
    void setLine3d(const core::line3d<float>& l) override;
    void setBox3d(const core::aabbox3d<float>& b) override;
    void setPlane(const core::plane3d<float>& p) override;
    void setIntPair(const IntPair& p) override { setInts({p.first, p.second}); }

    std::vector<float> getFloatList() const;
    std::vector<int32_t> getIntList() const;
    void setFloatList(const std::vector<float>& values) { setFloats(values.data(), values.size()); }
    void setIntList(const std::vector<int32_t>& values) { setInts(values.data(), values.size()); }
    bool isNumberList() const { return true; }
    bool isFloat() const { return isFloat_; }
    uint32_t getCount() const { return count_; }

    EAttributeType getTypeId() const override { return isFloat_ ? ATTR_FLOATLIST : ATTR_INTLIST; }
    const wchar_t* getTypeName() const override { return getAttributeTypeName(getTypeId()); }

protected:
    // Value k as a float or an int; 0 past the count.
    float floatAt(uint32_t k) const;
    int32_t intAt(uint32_t k) const;

private:
    void clearValues();
    void setFloats(std::initializer_list<float> components) {
        setFloats(components.begin(), components.size());
    }
    void setInts(std::initializer_list<int32_t> components) {
        setInts(components.begin(), components.size());
    }
    void setFloats(const float* components, size_t size);
    void setInts(const int32_t* components, size_t size);
    void storeRead(uint32_t k, float value);

    std::vector<int32_t> ints_;
    std::vector<float> floats_;
    uint32_t count_;
    bool isFloat_;
};

} // namespace io
} // namespace lumora
