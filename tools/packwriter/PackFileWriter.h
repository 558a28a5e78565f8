#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packwriter {

// The LZMA-alone stream of the bytes (liblzma's encoder) with their true size in bytes 5 to 12, where
// the encoder leaves "unknown".
std::string LzmaAloneStream(const std::string& content, uint32_t preset = 6);

// Writes resource packs in memory: a 16-byte header ("PACK", version, data offset, entry count), the
// entry table (kind, offset and size for 'T', name length, name), then the entries' stored bytes.
// Entries and the count can be set to anything, to make damaged packs.
class PackFileWriter {
public:
    struct Entry {
        char kind = 'T';
        std::string name;
        std::string stored; // the entry's bytes in the data area
        bool overridePlace = false;
        uint32_t offset = 0;
        uint32_t size = 0;
    };

    // An entry holding the LZMA stream of the content.
    Entry& add(const std::string& name, const std::string& content);
    // An entry holding these bytes as they are.
    Entry& addStored(const std::string& name, const std::string& stored);
    // An entry of another kind: only its name.
    Entry& addOther(char kind, const std::string& name);

    // The pack; a count of -1 writes the number of entries.
    std::string finish(int64_t count = -1) const;

private:
    std::vector<Entry> entries_;
};

} // namespace packwriter
