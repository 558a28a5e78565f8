#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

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

// A damaged pack and what is wrong with it (a name fit for a test).
struct DamagedPack {
    std::string what;
    std::string bytes;
};

// One pack for each damage a reader must refuse: a cut table, a count of 2^31, a 2,000-byte name, a
// 12-byte entry, an offset or a size past the end, undecodable, cut or unsupported LZMA data, a stream
// that ends before its size.
std::vector<DamagedPack> DamagedPacks();

} // namespace testsupport
