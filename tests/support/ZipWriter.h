#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Writes zip archives in memory: local headers with the entry data, then the central directory and its
// end record. Deflated entries are raw deflate streams made by zlib. An entry may carry the
// data-descriptor flag (sizes and CRC then follow the data) and may replace its data with bytes of the
// test's choice, to make damaged archives.
class ZipWriter {
public:
    static constexpr uint16_t kStored = 0;
    static constexpr uint16_t kDeflated = 8;

    struct Entry {
        std::string name;
        std::string content;         // the bytes the entry stands for (its CRC and uncompressed size)
        uint16_t method = kDeflated; // other methods store the content as it is
        bool dataDescriptor = false;
        bool descriptorSignature = true; // the optional signature in front of a data descriptor
        bool replacePayload = false;
        std::string payload; // with replacePayload: the entry data written instead of the encoded content
        bool zip64 = false;  // sizes in a zip64 extra field, 0xFFFFFFFF in the headers' own fields
    };

    void add(const Entry& entry);
    void addStored(const std::string& name, const std::string& content, bool dataDescriptor = false);
    void addDeflated(const std::string& name, const std::string& content, bool dataDescriptor = false);

    // The whole archive.
    std::string finish() const;

    // Raw deflate (no zlib header) of the bytes, at the default level.
    static std::string deflateRaw(const std::string& bytes);

private:
    std::vector<Entry> entries_;
};

} // namespace testsupport
