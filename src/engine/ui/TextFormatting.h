#pragma once

#include <string>

// Turns the style codes of a localized text (a backslash and a digit) into the font runs of a Flash
// HTML text field: 1-9 open the style's run (closing an open one), 0 closes it; any other backslash
// stays. Sizes and colours come from the constants table.
void FormatHtmlFontTags(std::string& text);

// The text with "&", "<" and ">" as entities, so an HTML text field shows it as typed.
std::string EscapeHtmlText(const std::string& text);
