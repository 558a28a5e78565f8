#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace checksumindex {

struct SRecord {
    std::string tag; // read by nothing; says what made the record
    std::string fileName;
    uint32_t crc;
};

// The CRC-32 of a file's bytes, as the framework checks them; false when the file cannot be read.
bool fileCrc(const std::string& path, uint32_t& crc);

// The index bytes: one line per record (tag, name, CRC as a signed decimal), the end marker, all
// scrambled with the key. Names must not hold white space.
std::string buildChecksumIndex(const std::vector<SRecord>& records, const char* key);

} // namespace checksumindex
