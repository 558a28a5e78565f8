/*
 * Three attributes that each store one plain value and convert it on access. A setter converts its
 * argument to the stored type at once, and a getter converts the stored value to the type asked
 * for. Whatever a setter drops is therefore lost to later getters: an integer attribute set to 2.7
 * reads back as 2.0.
 */
#pragma once

#include "lumora/io/IAttribute.h"

namespace lumora {
namespace io {

// "true" or "false"; only the exact text "true" reads as true.
class CBoolAttribute : public IAttribute {
public:
    using IAttribute::IAttribute;

    int32_t getInt() const override { return value_ ? 1 : 0; }
    float getFloat() const override { return value_ ? 1.0f : 0.0f; }
    bool getBool() const override { return value_; }
    std::wstring getWideString() const override { return value_ ? L"true" : L"false"; }

    // Only zero or not is kept: after setInt(-3), getInt answers 1.
    void setInt(int32_t value) override { value_ = value != 0; }
    // Negative zero equals zero and stores false; NaN equals nothing and stores true.
    void setFloat(float value) override { value_ = !(value == 0.0f); }
    void setBool(bool value) override { value_ = value; }
    void setString(const char* text) override;

    EAttributeType getTypeId() const override { return ATTR_BOOL; }
    const wchar_t* getTypeName() const override { return getAttributeTypeName(ATTR_BOOL); }

private:
    bool value_ = false;
};

// Decimal text; floats are truncated toward zero.
class CIntAttribute : public IAttribute {
public:
    using IAttribute::IAttribute;

    int32_t getInt() const override { return value_; }
    // Integers beyond 2^24 may be rounded: 16777217 reads as 16777216.
    float getFloat() const override { return static_cast<float>(value_); }
    bool getBool() const override { return value_ != 0; }
    std::wstring getWideString() const override;

    void setInt(int32_t value) override { value_ = value; }
    void setFloat(float value) override;
    void setString(const char* text) override;

    EAttributeType getTypeId() const override { return ATTR_INT; }
    const wchar_t* getTypeName() const override { return getAttributeTypeName(ATTR_INT); }

private:
    int32_t value_ = 0;
};

// General notation with six significant digits.
class CFloatAttribute : public IAttribute {
public:
    using IAttribute::IAttribute;

    int32_t getInt() const override;
    float getFloat() const override { return value_; }
    // Tests the stored float and not its truncated form, so 0.5 is true although getInt gives 0.
    bool getBool() const override { return value_ != 0.0f; }
    std::wstring getWideString() const override;

    // Large integers are rounded on storing, so getInt need not return the exact number that was
    // set.
    void setInt(int32_t value) override { value_ = static_cast<float>(value); }
    void setFloat(float value) override { value_ = value; }
    void setString(const char* text) override;

    EAttributeType getTypeId() const override { return ATTR_FLOAT; }
    const wchar_t* getTypeName() const override { return getAttributeTypeName(ATTR_FLOAT); }

private:
    float value_ = 0.0f;
};

} // namespace io
} // namespace lumora
