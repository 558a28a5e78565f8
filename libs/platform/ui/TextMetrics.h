#pragma once

#include <optional>
#include <string>

namespace platform {

// The width in points of one line of text in the system font of the given size. Without a font
// renderer each character counts a fixed share of the size; tests fix every character's width.
float textWidth(const std::string& utf8, float fontSize);

// Every character this many points wide, whatever the font size; none goes back to the default.
void setFixedCharacterWidth(std::optional<float> width);

} // namespace platform
