/*
 * Implements attributes whose value is text, with numbers and booleans parsed from or formatted
 * into it. The string attribute writes just the narrow or the wide member, as fixed at creation,
 * and converts when the other width is asked for. The enumeration keeps its literal as text and
 * works out the index on each request.
 */
#include "lumora/io/TextAttributes.h"

#include "lumora/core/TextWidth.h"
#include "lumora/io/AttributeText.h"

#include <strings.h>

namespace lumora {
namespace io {

int32_t CStringAttribute::getInt() const {
    return textToInt(getString().c_str());
}

float CStringAttribute::getFloat() const {
    return textToFloat(getString().c_str());
}

bool CStringAttribute::getBool() const {
    // Ignores case, unlike the boolean attribute: "TRUE" is true here, but "1" is false.
    return strcasecmp(getString().c_str(), "true") == 0;
}

std::string CStringAttribute::getString() const {
    return wide_ ? core::narrow(wideText_.c_str()) : narrow_;
}

std::wstring CStringAttribute::getWideString() const {
    return wide_ ? wideText_ : core::widen(narrow_.c_str());
}

void CStringAttribute::getBinary(void* out, int32_t maxLength) const {
    // Reads the narrow member directly, as setBinary fills it, so on a wide attribute binary data
    // is separate from what getString returns.
    hexToBytes(narrow_, out, maxLength);
}

void CStringAttribute::setInt(int32_t value) {
    setString(intToText(value).c_str());
}

void CStringAttribute::setFloat(float value) {
    setString(floatToText(value).c_str());
}

void CStringAttribute::setString(const char* text) {
    if (wide_)
        wideText_ = core::widen(text);
    else
        narrow_ = orEmpty(text);
}

void CStringAttribute::setWideString(const wchar_t* text) {
    if (wide_)
        wideText_ = text ? text : L"";
    else
        narrow_ = core::narrow(text);
}

void CStringAttribute::setBinary(const void* data, int32_t length) {
    narrow_ = bytesToHex(data, length);
}

int32_t CEnumAttribute::getInt() const {
    // The first match wins, so literals repeated by a later setEnum do not shift earlier indexes.
    for (size_t i = 0; i < literals_.size(); ++i)
        if (strcasecmp(literals_[i].c_str(), value_.c_str()) == 0) return static_cast<int32_t>(i);
    return -1;
}

std::wstring CEnumAttribute::getWideString() const {
    return core::widen(value_.c_str());
}

void CEnumAttribute::setInt(int32_t index) {
    // The sign is tested before the cast to an unsigned type. With two literals, indexes -1 and 2
    // both empty the value.
    const bool known = index >= 0 && static_cast<size_t>(index) < literals_.size();
    value_ = known ? literals_[static_cast<size_t>(index)] : std::string();
}

void CEnumAttribute::setFloat(float value) {
    setInt(truncateToInt(value));
}

void CEnumAttribute::setEnum(const char* value, const char* const* literals) {
    // The list ends at a null pointer; a null list adds no literals and only the value is set.
    for (; literals && *literals; ++literals)
        literals_.emplace_back(*literals);
    setString(value);
}

} // namespace io
} // namespace lumora
