/*
 * Turns readable text sources into the binary language file. ReadLangSource fills a list of
 * tables, FormatLangFile turns that list into bytes held in memory, and WriteBinaryFile puts bytes
 * on disk. Nothing is shared between the three but the data the caller passes along, so a source
 * is checked in full before a file is touched.
 */
#include "sampledata/LangFile.h"

#include "sampledata/DataFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sampledata {
namespace {

constexpr size_t kMaxNameLength = 31;
// Offsets are 16 bits wide, so a key must start at 65535 or lower; counting each key's closing
// zero against this limit keeps that true.
constexpr size_t kMaxKeyBlock = 65536;
constexpr size_t kMaxTextLength = 32767;

void putU16(std::string& out, uint16_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char(value >> 8));
}

// Keys and texts grow in separate strings because both block sizes and the offsets are written
// ahead of them. Nothing reaches out until each entry has passed its checks.
bool formatBody(const LangTable& table, std::string& out, std::string& error) {
    std::string keys, texts;
    std::vector<uint16_t> keyOffsets;
    for (const LangEntry& entry : table.entries) {
        if (keys.size() + entry.key.size() + 1 > kMaxKeyBlock) {
            error = "table " + table.name + ": the keys need more than 65536 bytes";
            return false;
        }
        if (entry.text.size() > kMaxTextLength) {
            error = "table " + table.name + ", key " + entry.key + ": text longer than 32767 bytes";
            return false;
        }
        keyOffsets.push_back(uint16_t(keys.size()));
        keys += entry.key;
        keys.push_back('\0');
        putU16(texts, uint16_t(entry.text.size()));
        texts += entry.text;
        texts.push_back('\0');
    }
    PutU32(out, uint32_t(keys.size()));
    // Each text carries a two-byte length that this size leaves out, while its closing zero
    // counts. One entry "A" with the text "Hi" gives a key size of 2 and a text size of 5 - 2 = 3.
    PutU32(out, uint32_t(texts.size() - 2 * table.entries.size())); // the texts without their lengths
    for (uint16_t offset : keyOffsets)
        putU16(out, offset);
    out += keys;
    out += texts;
    return true;
}

// Other backslashes are copied unchanged, one at the very end of the text included.
std::string unescapeLineBreaks(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace

bool FormatLangFile(const std::vector<LangTable>& tables, std::string& bytes, std::string& error) {
    bytes.clear();
    PutU32(bytes, uint32_t(tables.size()));
    for (const LangTable& table : tables) {
        if (table.name.size() > kMaxNameLength) {
            error = "table name " + table.name + " is longer than 31 bytes";
            return false;
        }
        PutU32(bytes, uint32_t(table.entries.size()));
        putU16(bytes, uint16_t(table.name.size()));
        bytes += table.name;
    }
    // The bodies carry no table name or number, so they must follow in the directory's order. A
    // failure here leaves bytes partly filled.
    for (const LangTable& table : tables)
        if (!formatBody(table, bytes, error)) return false;
    return true;
}

bool ReadLangSource(const std::string& path, std::vector<LangTable>& tables, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    for (const SourceLine& source : lines) {
        const std::string& line = source.text;
        const std::string where = path + ":" + std::to_string(source.number) + ": ";
        if (line[0] == '[') {
            if (line.back() != ']') {
                error = where + "a table header ends with \"]\"";
                return false;
            }
            tables.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        std::istringstream fields(line);
        std::string index, key, text;
        std::getline(fields, index, '\t');
        std::getline(fields, key, '\t');
        std::getline(fields, text);
        char* end = nullptr;
        const long position = std::strtol(index.c_str(), &end, 10);
        // An empty index needs its own test, since strtol would leave end on the closing zero and
        // return 0. The last test turns away negative, repeated and descending indexes.
        if (tables.empty() || index.empty() || *end || position < long(tables.back().entries.size())) {
            error = where + "expected a table header, or an ascending index, a key and a text";
            return false;
        }
        std::vector<LangEntry>& entries = tables.back().entries;
        // Pads the gap: after entries 0 and 1, index 4 resizes to 4, leaving 2 and 3 empty, and
        // the push lands at 4.
        entries.resize(size_t(position));
        entries.push_back({key, unescapeLineBreaks(text)});
    }
    return true;
}

bool WriteBinaryFile(const std::string& path, const std::string& bytes, std::string& error) {
    const std::filesystem::path target(path);
    std::error_code code;
    // A failure to make the folders is not reported here; it shows when the file cannot be opened.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), code);
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    if (file) file.write(bytes.data(), std::streamsize(bytes.size()));
    if (!file) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace sampledata
