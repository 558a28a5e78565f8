#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The width in points of one line of text in the system font of the given size, as the font's
// advances and kerning lay it out. Without the font each character counts a fixed share of the
// size; tests fix every character's width.
float textWidth(const std::string& utf8, float fontSize);

// The distance from one line of the system font to the next (its leading), in points.
float lineHeight(float fontSize);

// The lines of the text word-wrapped within the width. Line feeds break lines; one that ends the text
// opens no line of its own.
std::vector<std::string> wrapText(const std::string& utf8, float fontSize, float width);

// The height of the text word-wrapped within the width: its lines times the line height.
float wrappedTextHeight(const std::string& utf8, float fontSize, float width);

// Every character this many points wide, whatever the font size; none goes back to the font.
void setFixedCharacterWidth(std::optional<float> width);

} // namespace platform
