#pragma once

#include <istream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace sampledata {

// One row of the readable constants table.
struct ConstantRow {
    int index;
    std::string kind; // "int", "float" or "string"
    std::string space;
    std::string name;
    std::string value;
};

// The namespace of the positions that only scripts read: the game leaves their kind open.
constexpr const char* kScriptsSpace = "Scripts";

// Reads the table: tab-separated rows of position, kind, namespace, name and value; blank lines and
// lines starting with "#" are skipped. False with a message naming the line on any bad row.
bool ReadConstantRows(const std::string& path, std::vector<ConstantRow>& rows, std::string& error);

// The whole text must be one number of the type, read in the "C" locale.
template <class T> bool IsWholeNumber(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value;
    return static_cast<bool>(in >> value) && in.peek() == std::char_traits<char>::eof();
}

} // namespace sampledata
