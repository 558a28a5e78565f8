#pragma once

#include <string>

// The version a constants file declares: the text between the last two double quotes of the last
// line holding "GameVersion"; "0" when no line does.
std::string ReadGameVersion(const std::string& text);

// Compares dotted versions part by part, numbers by their value ("1.10.0" is above "1.9.0"), a
// missing part counting as 0; parts that are not plain numbers compare as texts. Negative, 0 or
// positive as `a` is below, equal to or above `b`.
int CompareGameVersions(const std::string& a, const std::string& b);
