#pragma once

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

// Reads the table: tab-separated rows of position, kind, namespace, name and value; blank lines and
// lines starting with "#" are skipped. False with a message naming the line on any bad row.
bool ReadConstantRows(const std::string& path, std::vector<ConstantRow>& rows, std::string& error);

// The rows must number the positions from 0 in order, hold every position the game reads, with
// its kind, and carry values of their kind.
bool CheckConstantRows(const std::vector<ConstantRow>& rows, std::string& error);

} // namespace sampledata
