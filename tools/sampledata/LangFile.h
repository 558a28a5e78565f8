#pragma once

#include <string>
#include <vector>

namespace sampledata {

struct LangEntry {
    std::string key;
    std::string text; // UTF-8
};

struct LangTable {
    std::string name;
    std::vector<LangEntry> entries;
};

// The bytes of a language's text file: the table count, the directory (entry count, name length,
// name), then each table's key and text blocks. False with a message when a name is longer than 31
// bytes, a key block outgrows 16-bit offsets or a text is longer than 32767 bytes.
bool FormatLangFile(const std::vector<LangTable>& tables, std::string& bytes, std::string& error);

// Reads a readable text source: "[Table]" starts a table; "index<TAB>key<TAB>text" adds an entry at
// that index (indexes ascend; the entries skipped are empty and keyless); "\n" in a text is a line
// break; blank lines and lines starting with "#" are skipped.
bool ReadLangSource(const std::string& path, std::vector<LangTable>& tables, std::string& error);

// Writes the bytes to the path, making its folders.
bool WriteBinaryFile(const std::string& path, const std::string& bytes, std::string& error);

} // namespace sampledata
