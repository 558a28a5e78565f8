// Writes the game's names of the constants-table positions, and the kinds it reads them with, from the
// readable constants table, so that the table is the one place where a position gets its name.
//   write_constant_ids TABLE.tsv OUT.h

#include "sampledata/ConstantRows.h"
#include "twf/log/Log.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

bool isIdentifier(const std::string& name) {
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// 'i', 'f' or 's' for a kind the game reads, '-' for a position only scripts read; 0 for no kind.
char kindLetter(const sampledata::ConstantRow& row) {
    if (row.space == sampledata::kScriptsSpace) return '-';
    if (row.kind == "int") return 'i';
    if (row.kind == "float") return 'f';
    if (row.kind == "string") return 's';
    return 0;
}

bool formatHeader(const std::vector<sampledata::ConstantRow>& rows, std::string& header, std::string& error) {
    std::ostringstream names;
    std::string kinds;
    std::set<std::string> seen;
    for (size_t i = 0; i < rows.size(); ++i) {
        const sampledata::ConstantRow& row = rows[i];
        const std::string where = "position " + std::to_string(i) + ": ";
        if (row.index != static_cast<int>(i)) {
            error = where + "out of order";
            return false;
        }
        if (!isIdentifier(row.name) || !seen.insert(row.name).second) {
            error = where + "the name \"" + row.name + "\" is not a new identifier";
            return false;
        }
        const char kind = kindLetter(row);
        if (!kind) {
            error = where + "unknown kind \"" + row.kind + "\"";
            return false;
        }
        names << "    " << row.name << " = " << i << ",\n";
        kinds += kind;
    }
    // Positions past the last one the game reads are the scripts' alone.
    kinds.erase(kinds.find_last_not_of('-') + 1);
    header = "// Written at build time from tools/sampledata/constants.tsv: edit that table, not this file.\n"
             "#pragma once\n\n#include <cstddef>\n\n"
             "// The positions of the constants table, named as the table names them.\n"
             "enum class ConstantId : size_t {\n" +
             names.str() +
             "};\n\n"
             "// The kind the game reads at each position it reads: 'i' int, 'f' float, 's' string, '-' a\n"
             "// position that only scripts read.\n"
             "constexpr char kReadConstantKinds[] = \"" +
             kinds + "\";\n";
    return true;
}

// Leaves an unchanged file alone, so that a new value in the table rebuilds nothing.
bool writeIfChanged(const char* path, const std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (in && std::string(std::istreambuf_iterator<char>(in), {}) == text) return true;
    in.close();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!(out << text) || !out.flush()) {
        error = std::string(path) + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "usage: %s TABLE.tsv OUT.h\n", argv[0]);
        return 2;
    }
    std::vector<sampledata::ConstantRow> rows;
    std::string header, error;
    if (!sampledata::ReadConstantRows(argv[1], rows, error) || !formatHeader(rows, header, error) ||
        !writeIfChanged(argv[2], header, error)) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "write_constant_ids: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
