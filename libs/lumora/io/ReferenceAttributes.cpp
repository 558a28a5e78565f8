/*
 * Converts attributes that refer to something else, an address, a texture or a light, to text and,
 * but for the light, back again. Each copyTextTo bounds the narrow text through copyBounded.
 * Texture text needs the driver both ways: its texture manager supplies the file name when writing
 * and finds the texture when reading.
 */
#include "lumora/io/ReferenceAttributes.h"

#include "lumora/core/TextWidth.h"
#include "lumora/io/AttributeText.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace lumora {
namespace io {

int32_t CUserPointerAttribute::getInt() const {
    // Goes through unsigned integers so the upper half is dropped explicitly: address 0x100000002
    // gives 2.
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value_)));
}

std::string CUserPointerAttribute::getString() const {
    // Room for "0x", two digits per address byte and the NUL: 19 characters with 8-byte pointers.
    char buffer[2 + 2 * sizeof(uintptr_t) + 1];
    std::snprintf(buffer, sizeof(buffer), "0x%" PRIxPTR, reinterpret_cast<uintptr_t>(value_));
    return buffer;
}

std::wstring CUserPointerAttribute::getWideString() const {
    return core::widen(getString().c_str());
}

void CUserPointerAttribute::setString(const char* text) {
    uintptr_t address = 0;
    if (std::sscanf(orEmpty(text), "0x%" SCNxPTR, &address) == 1) value_ = reinterpret_cast<void*>(address);
}

void CUserPointerAttribute::copyTextTo(char* buffer, size_t size) const {
    copyBounded(getString(), buffer, size);
}

std::string CTextureAttribute::getString() const {
    if (!texture_ || !driver_) return std::string();
    const std::string fileName = driver_->getTextureManager().getTextureSourceFile(texture_->getID());
    // A texture with no source file still yields both parts, as "<null>;name".
    return (fileName.empty() ? std::string("<null>") : fileName) + ";" + texture_->getName();
}

std::wstring CTextureAttribute::getWideString() const {
    return texture_ ? core::widen(getString().c_str()) : std::wstring();
}

void CTextureAttribute::setString(const char* text) {
    if (!text || !*text || !driver_) {
        texture_ = nullptr;
        return;
    }
    const char* separator = std::strchr(text, ';');
    const std::string fileName = separator ? std::string(text, separator) : std::string(text);
    // Splits at the first semicolon: "a.png;b" asks for file "a.png" under the name "b", while
    // plain "a.png" serves as both.
    const std::string textureName = separator ? std::string(separator + 1) : fileName;
    texture_ = driver_->getTextureManager().getTexture(fileName.c_str(), textureName.c_str());
}

void CTextureAttribute::copyTextTo(char* buffer, size_t size) const {
    copyBounded(getString(), buffer, size);
}

void CLightAttribute::copyTextTo(char* buffer, size_t size) const {
    // getString answers "light" even when no light is held, so the empty case is decided here.
    copyBounded(light_ ? getString() : std::string(), buffer, size);
}

} // namespace io
} // namespace lumora
