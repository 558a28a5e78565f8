#pragma once

#include "lumora/archive/ZipFormat.h"
#include "lumora/io/IReadFile.h"

#include <map>

namespace lumora {
namespace io {

// Sizes and CRC of the entries as the central directory records them, by local header offset. Entries
// written with a data descriptor leave them out of their local header; only the directory has them
// before the data is read.
class CZipCentralDirectory {
public:
    struct SRecord {
        uint32_t crc32;
        uint32_t compressedSize;
        uint32_t uncompressedSize;
    };

    // Reads the directory of the archive; an archive without one (or with a damaged one) gives none.
    // The file's position is kept.
    explicit CZipCentralDirectory(IReadFile& file);

    const SRecord* find(uint32_t localHeaderOffset) const;

    // The number of entries the end record counts when it closes the file (an archive without a
    // comment), at most as many as the file has room for; else 0. The file's position is kept.
    static uint32_t recordedEntryCount(IReadFile& file);

private:
    bool locate(IReadFile& file, uint32_t& offset, uint32_t& size) const;

    std::map<uint32_t, SRecord> records_;
};

} // namespace io
} // namespace lumora
