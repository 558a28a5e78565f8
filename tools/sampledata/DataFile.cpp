/*
 * Shared helpers for the sample data tools: reading source files as lines, fields or whole text,
 * appending binary values to a byte string, and writing an enciphered file. The Put functions
 * build on each other, with floats, strings and records all going through PutU32, so the byte
 * order of 32-bit values is set in one place.
 */
#include "sampledata/DataFile.h"

#include "core/cipher/EncipheredText.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sampledata {

bool WriteEncipheredFile(const std::string& path, const std::string& text, const CipherKey& key,
                         std::string& error) {
    const std::filesystem::path target(path);
    std::error_code code;
    // The error code keeps this call from throwing; a folder that could not be made shows up below
    // when the file does not open.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), code);
    const std::vector<uint8_t> bytes = EncipherText(text, key);
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

bool ReadSourceLines(const std::string& path, std::vector<SourceLine>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    // Skipped lines are counted too, so the number matches the line in the source file.
    for (int number = 1; std::getline(in, line); ++number)
        if (!line.empty() && line[0] != '#') lines.push_back({number, line});
    return true;
}

// The lowest byte goes first whatever the machine's own order: 0x01020304 is appended as 04 03 02
// 01.
void PutU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char(value >> shift & 0xFF));
}

void PutF32(std::string& out, float value) {
    uint32_t bits = 0;
    // Copies the float's bit pattern; a cast would convert the number instead, turning 1.5 into 1.
    std::memcpy(&bits, &value, sizeof(bits));
    PutU32(out, bits);
}

void PutU16(std::string& out, uint16_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char(value >> 8));
}

void PutDataBinString(std::string& out, const std::string& text) {
    PutU32(out, uint32_t(text.size()));
    out += text;
}

void PutDataBinRecord(std::string& out, uint8_t kind, const std::string& fields) {
    constexpr size_t kRecordHeaderSize = 5;
    out += char(kind);
    PutU32(out, uint32_t(kRecordHeaderSize + fields.size()));
    out += fields;
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

std::vector<std::string> SplitFields(const std::string& text, char separator) {
    // Starting with one field means the result is never empty: empty text gives one empty field,
    // so callers may read fields[0] without a check.
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == separator)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

void NeedFieldCount(const std::vector<std::string>& fields, size_t count) {
    if (fields.size() != count) throw std::invalid_argument(fields[0]);
}

} // namespace sampledata
