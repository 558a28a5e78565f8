#pragma once

#include <string>

namespace twlive {

// The text with Latin letters lowered and stripped of their accents ("É" as "e"), for comparing
// names without regard to case or diacritics; other characters stay as they are.
std::string foldCaseAndDiacritics(const std::string& utf8);

} // namespace twlive
