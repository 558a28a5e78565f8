#include "platform/ui/TextMetrics.h"

#include <cstddef>

namespace platform {
namespace {

constexpr float kAverageCharacterShare = 0.55f; // of the font size, for the system font's letters
std::optional<float> fixedWidth;

size_t codePoints(const std::string& utf8) {
    size_t count = 0;
    for (unsigned char byte : utf8)
        if ((byte & 0xC0) != 0x80) ++count; // continuation bytes belong to the character before
    return count;
}

} // namespace

float textWidth(const std::string& utf8, float fontSize) {
    const float perCharacter = fixedWidth ? *fixedWidth : fontSize * kAverageCharacterShare;
    return perCharacter * float(codePoints(utf8));
}

void setFixedCharacterWidth(std::optional<float> width) {
    fixedWidth = width;
}

} // namespace platform
