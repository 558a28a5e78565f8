/*
 * Turns the tab-separated constants table into ConstantRow values, checking the shape of each line
 * only: five fields, the first a whole number. Kinds, order and values are left for
 * CheckConstantRows to judge.
 */
#include "sampledata/ConstantRows.h"

#include <fstream>

namespace sampledata {
namespace {

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type tab = line.find('\t', start);
        // A tab at the end of the line still yields a last, empty field, so a constant with an
        // empty value keeps its five fields.
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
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
        // IsWholeNumber also refuses digits that overflow an int, so the std::stoi below gets only
        // text it can convert.
        if (fields.size() != 5 || !IsWholeNumber<int>(fields[0])) {
            error = path + ":" + std::to_string(number) + ": expected position, kind, namespace, name, value";
            return false;
        }
        rows.push_back(ConstantRow{std::stoi(fields[0]), fields[1], fields[2], fields[3], fields[4]});
    }
    return true;
}

} // namespace sampledata
