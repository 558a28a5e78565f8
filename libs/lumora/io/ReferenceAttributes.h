#pragma once

#include "lumora/io/IAttribute.h"
#include "lumora/video/IVideoDriver.h"

#include <cstddef>

namespace lumora {
namespace io {

using DriverRef = boost::intrusive_ptr<video::IVideoDriver>;

// An address the attribute does not own; its text is "0x" and the address in lower-case hexadecimal.
class CUserPointerAttribute : public IAttribute {
public:
    using IAttribute::IAttribute;

    int32_t getInt() const override; // the low 32 bits of the address
    bool getBool() const override { return value_ != nullptr; }
    std::string getString() const override;
    std::wstring getWideString() const override;
    void* getUserPointer() const override { return value_; }

    void setUserPointer(void* value) override { value_ = value; }
    // A text that is not of the "0x" form leaves the pointer as it is.
    void setString(const char* text) override;

    // Writes the narrow text, cut to the buffer, always ended by a NUL.
    void copyTextTo(char* buffer, size_t size) const;

    EAttributeType getTypeId() const override { return ATTR_USERPOINTER; }
    const wchar_t* getTypeName() const override { return getAttributeTypeName(ATTR_USERPOINTER); }

private:
    void* value_ = nullptr;
};

// A texture, written as its file name and its name joined by ";" and found again through the
// driver's texture manager.
class CTextureAttribute : public IAttribute {
public:
    CTextureAttribute(const char* name, bool readOnly, const DriverRef& driver)
        : IAttribute(name, readOnly), driver_(driver) {}

    TextureRef getTexture() const override { return texture_; }
    bool getBool() const override { return texture_ != nullptr; }
    std::string getString() const override;
    std::wstring getWideString() const override;

    void setTexture(const TextureRef& texture) override { texture_ = texture; }
    void setString(const char* text) override;

    void copyTextTo(char* buffer, size_t size) const;

    EAttributeType getTypeId() const override { return ATTR_TEXTURE; }
    const wchar_t* getTypeName() const override { return getAttributeTypeName(ATTR_TEXTURE); }

private:
    TextureRef texture_;
    DriverRef driver_;
};

// Light data; its text "light" cannot be read back.
class CLightAttribute : public IAttribute {
public:
    CLightAttribute(const char* name, bool readOnly, const DriverRef& driver)
        : IAttribute(name, readOnly), driver_(driver) {}

    LightRef getLight() const override { return light_; }
    bool getBool() const override { return light_ != nullptr; }
    std::string getString() const override { return "light"; }
    std::wstring getWideString() const override { return light_ ? L"light" : L""; }

    void setLight(const LightRef& light) override { light_ = light; }

    void copyTextTo(char* buffer, size_t size) const;

    EAttributeType getTypeId() const override { return ATTR_LIGHT; }
    const wchar_t* getTypeName() const override { return getAttributeTypeName(ATTR_LIGHT); }

private:
    LightRef light_;
    DriverRef driver_;
};

} // namespace io
} // namespace lumora
