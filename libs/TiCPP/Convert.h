#pragma once

#include <locale>
#include <sstream>
#include <string>

namespace ticpp {

// One value extracted the way a text stream does it (classic locale): leading blanks skipped,
// reading stops at the first character that cannot continue the value, a bool reads 1 or 0 only.
// A failed extraction gives the type's zero value.
template <class T> T FromText(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value{};
    in >> value;
    return in.fail() ? T() : value;
}

// A text is taken whole, unchanged.
template <> inline std::string FromText<std::string>(const std::string& text) {
    return text;
}

} // namespace ticpp
