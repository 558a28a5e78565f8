/*
 * Holds the scalar conversions that need the shared text helpers or truncateToInt, so text and
 * number forms follow the same rules across attributes.
 */
#include "lumora/io/ScalarAttributes.h"

#include "lumora/core/TextWidth.h"
#include "lumora/io/AttributeText.h"

#include <cstring>

namespace lumora {
namespace io {

void CBoolAttribute::setString(const char* text) {
    // The comparison is exact, so "True" and "1" both store false.
    value_ = std::strcmp(orEmpty(text), "true") == 0;
}

std::wstring CIntAttribute::getWideString() const {
    return core::widen(intToText(value_).c_str());
}

void CIntAttribute::setFloat(float value) {
    value_ = truncateToInt(value);
}

void CIntAttribute::setString(const char* text) {
    value_ = textToInt(text);
}

int32_t CFloatAttribute::getInt() const {
    return truncateToInt(value_);
}

std::wstring CFloatAttribute::getWideString() const {
    return core::widen(floatToText(value_).c_str());
}

void CFloatAttribute::setString(const char* text) {
    value_ = textToFloat(text);
}

} // namespace io
} // namespace lumora
