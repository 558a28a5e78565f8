#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace twf {

// The process-wide list of files with their expected CRC-32 (zlib's, starting at 0), by the name
// callers pass to FileStream::open. Dynamic entries follow the files the program writes.
class FileChecksums {
public:
    static FileChecksums& instance();

    // Reads a list file (opened from the bundle location): whitespace-separated names, each followed
    // by its CRC as a signed decimal number when `dynamic`. A name already listed keeps its entry.
    bool load(const char* listPath, bool dynamic);
    bool isListed(const std::string& name) const;
    // Adds a name not yet listed.
    void add(const std::string& name, uint32_t crc, bool dynamic);
    // Changes a listed name only.
    void setExpected(const std::string& name, uint32_t crc, bool dynamic);
    // Continues a listed dynamic entry's CRC over written bytes.
    void update(const std::string& name, const void* data, size_t length);
    // True when the name is not listed or the data's CRC is the listed one.
    bool verify(const std::string& name, const void* data, size_t length) const;
    // The listed CRC, or 0.
    uint32_t expected(const std::string& name) const;
    void clear();

    static uint32_t crc32(uint32_t crc, const void* data, size_t length);

private:
    struct Entry {
        uint32_t crc;
        bool dynamic;
    };

    std::map<std::string, Entry> entries_;
};

} // namespace twf
