#pragma once

#include "lumora/io/IAttribute.h"

#include <vector>

namespace lumora {
namespace io {

// A narrow or a wide text, chosen once at creation. Binary data is kept as hexadecimal in the narrow
// text whatever the choice.
class CStringAttribute : public IAttribute {
public:
    CStringAttribute(const char* name, bool readOnly, bool wide) : IAttribute(name, readOnly), wide_(wide) {}

    int32_t getInt() const override;
    float getFloat() const override;
    bool getBool() const override;
    std::string getString() const override;
    std::wstring getWideString() const override;
    void getBinary(void* out, int32_t maxLength) const override;

    void setInt(int32_t value) override;
    void setFloat(float value) override;
    void setString(const char* text) override;
    void setWideString(const wchar_t* text) override;
    void setBinary(const void* data, int32_t length) override;

    EAttributeType getTypeId() const override { return ATTR_STRING; }
    const wchar_t* getTypeName() const override { return getAttributeTypeName(ATTR_STRING); }

private:
    bool wide_;
    std::string narrow_;
    std::wstring wideText_;
};

// Binary data, held as a narrow text of hexadecimal pairs.
class CBinaryAttribute : public CStringAttribute {
public:
    CBinaryAttribute(const char* name, bool readOnly) : CStringAttribute(name, readOnly, false) {}

    EAttributeType getTypeId() const override { return ATTR_BINARY; }
    const wchar_t* getTypeName() const override { return getAttributeTypeName(ATTR_BINARY); }
};

// A current literal and the literals it may take; the value is not checked against them.
class CEnumAttribute : public IAttribute {
public:
    using IAttribute::IAttribute;

    // Position of the first literal equal to the value ignoring case; -1 when none is.
    int32_t getInt() const override;
    float getFloat() const override { return static_cast<float>(getInt()); }
    bool getBool() const override { return getInt() != 0; }
    std::string getString() const override { return value_; }
    std::wstring getWideString() const override;
    const char* getEnum() const override { return value_.c_str(); }

    void setInt(int32_t index) override;
    void setFloat(float value) override;
    void setString(const char* text) override { value_ = text ? text : ""; }
    // Literals are appended to those already held.
    void setEnum(const char* value, const char* const* literals) override;

    const std::vector<std::string>& getLiterals() const { return literals_; }

    EAttributeType getTypeId() const override { return ATTR_ENUM; }
    const wchar_t* getTypeName() const override { return getAttributeTypeName(ATTR_ENUM); }

private:
    std::string value_;
    std::vector<std::string> literals_;
};

// A list of wide texts; it has no text form of its own.
class CStringWArrayAttribute : public IAttribute {
public:
    using IAttribute::IAttribute;

    WideStrings getStringWArray() const override { return values_; }
    void setStringWArray(const WideStrings& values) override { values_ = values; }

    EAttributeType getTypeId() const override { return ATTR_STRINGWARRAY; }
    const wchar_t* getTypeName() const override { return getAttributeTypeName(ATTR_STRINGWARRAY); }

private:
    WideStrings values_;
};

} // namespace io
} // namespace lumora
