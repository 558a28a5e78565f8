/*
 * Computes a file's CRC-32 with zlib and turns a list of records into the scrambled text of a
 * checksum index.
 */
#include "checksumindex/ChecksumIndexWriter.h"

#include "lumora/io/ChecksumIndex.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

namespace checksumindex {

bool fileCrc(const std::string& path, uint32_t& crc) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    crc = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    return true;
}

std::string buildChecksumIndex(const std::vector<SRecord>& records, const char* key) {
    std::string text;
    // The CRC is written signed, so 0xFFFFFFFF appears as -1.
    for (const SRecord& record : records)
        text += record.tag + " " + record.fileName + " " + std::to_string(static_cast<int32_t>(record.crc)) +
                "\n";
    // The marker must go in before the scrambling, which covers the whole text in place; with no
    // records the marker is all there is.
    text += lumora::io::kChecksumIndexMarker;
    lumora::io::scrambleChecksumIndex(reinterpret_cast<unsigned char*>(&text[0]), text.size(), key);
    return text;
}

} // namespace checksumindex
