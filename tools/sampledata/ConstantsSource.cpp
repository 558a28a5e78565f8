#include "sampledata/ConstantsSource.h"

#include "core/constants/ConstantPositions.h"

#include <fstream>
#include <locale>
#include <sstream>

namespace sampledata {
namespace {

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

Constant::Type kindOf(const std::string& kind) {
    if (kind == "int") return Constant::Int;
    if (kind == "float") return Constant::Float;
    if (kind == "string") return Constant::String;
    return Constant::None;
}

// The whole text must be one number of the kind.
template <class T> bool isWhole(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value;
    return static_cast<bool>(in >> value) && in.peek() == std::char_traits<char>::eof();
}

bool valueFits(const ConstantRow& row) {
    switch (kindOf(row.kind)) {
    case Constant::Int:
        return isWhole<int>(row.value);
    case Constant::Float:
        return isWhole<float>(row.value);
    default:
        return true;
    }
}

} // namespace

bool ReadConstantRows(const std::string& path, std::vector<ConstantRow>& rows, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be opened";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = splitTabs(line);
        if (fields.size() != 5 || !isWhole<int>(fields[0])) {
            error = path + ":" + std::to_string(number) + ": expected position, kind, namespace, name, value";
            return false;
        }
        rows.push_back(ConstantRow{std::stoi(fields[0]), fields[1], fields[2], fields[3], fields[4]});
    }
    return true;
}

bool CheckConstantRows(const std::vector<ConstantRow>& rows, std::string& error) {
    if (rows.size() < kRequiredConstantCount) {
        error = std::to_string(rows.size()) + " rows, " + std::to_string(kRequiredConstantCount) + " needed";
        return false;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const ConstantRow& row = rows[i];
        const Constant::Type kind = kindOf(row.kind);
        const Constant::Type expected = ExpectedConstantKind(i);
        std::string problem;
        if (row.index != int(i))
            problem = "out of order";
        else if (kind == Constant::None)
            problem = "unknown kind \"" + row.kind + "\"";
        else if (expected != Constant::None && kind != expected)
            problem = "the game reads this position with another kind";
        else if (!valueFits(row))
            problem = "value \"" + row.value + "\" does not fit kind " + row.kind;
        if (!problem.empty()) {
            error = "position " + std::to_string(i) + ": " + problem;
            return false;
        }
    }
    return true;
}

} // namespace sampledata
