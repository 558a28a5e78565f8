#pragma once

#include "core/cipher/CipherKeys.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

// Writes the text enciphered with the key to the path, making its folders. False with a message
// when it cannot be written.
bool WriteEncipheredFile(const std::string& path, const std::string& text, const CipherKey& key,
                         std::string& error);

// The whole file's bytes. False with a message when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

// A line of a readable source that is neither blank nor a "#" comment, with its number.
struct SourceLine {
    int number;
    std::string text;
};
// False with a message when the source cannot be read.
bool ReadSourceLines(const std::string& path, std::vector<SourceLine>& lines, std::string& error);

// Every field of the text between the separators, empty ones included.
std::vector<std::string> SplitFields(const std::string& text, char separator);
// Throws std::invalid_argument naming the row's first field when it has another number of fields.
void NeedFieldCount(const std::vector<std::string>& fields, size_t count);

// Appends the value as four little-endian bytes.
void PutU32(std::string& out, uint32_t value);
// Appends the float's four bytes, little-endian.
void PutF32(std::string& out, float value);
// Appends the value as two little-endian bytes.
void PutU16(std::string& out, uint16_t value);
// Appends a data.bin string: its 32-bit length, then its bytes.
void PutDataBinString(std::string& out, const std::string& text);
// Appends a data.bin record: its kind, its whole length (with this 5-byte header), then its fields.
void PutDataBinRecord(std::string& out, uint8_t kind, const std::string& fields);

} // namespace sampledata
