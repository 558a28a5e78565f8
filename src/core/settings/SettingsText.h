#pragma once

#include <map>
#include <string>

// The plain text of a settings file: one "key = value" line per entry, in key order. Keys and
// values are escaped so that any text (with "=", line breaks, blanks at the ends, zero bytes, or
// none at all) comes back unchanged; plain lines without escapes read as they are written.
std::string FormatSettingsText(const std::map<std::string, std::string>& entries);

// Adds or replaces the entries of the text's usable lines: exactly two non-empty pieces around
// "=", trimmed of blanks. Other lines are skipped.
void ParseSettingsText(const std::string& text, std::map<std::string, std::string>& entries);
