/*
 * Packs files into an uncompressed zip archive. WriteShaderPack reads each file into memory,
 * FormatShaderPack lays out the whole archive as one string, and the result is written in a single
 * step. Since all reading comes first, an unreadable file leaves any existing pack untouched.
 */
#include "sampledata/ShaderPack.h"

#include "sampledata/DataFile.h"
#include "sampledata/LangFile.h"

#include <zlib.h>

#include <fstream>
#include <sstream>

namespace sampledata {
namespace {

constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kCentralHeader = 0x02014b50;
constexpr uint32_t kEndRecord = 0x06054b50;
constexpr uint16_t kVersion = 20;
constexpr uint16_t kStored = 0;

// Version, flags, method, time, date, CRC and both sizes: shared by the two headers.
void PutEntryFields(std::string& out, uint32_t crc, uint32_t size) {
    PutU16(out, kVersion);
    PutU16(out, 0);
    PutU16(out, kStored);
    // Time and date are left at zero, so the same contents in the same order give the same bytes.
    PutU16(out, 0);
    PutU16(out, 0);
    PutU32(out, crc);
    // Compressed and uncompressed size are equal because the data is stored as it is.
    PutU32(out, size);
    PutU32(out, size);
}

} // namespace

// Local headers and data go to archive while the matching central entries collect in directory,
// which is added at the end. An empty list still gives an archive: the 22-byte end record alone.
std::string FormatShaderPack(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string archive;
    std::string directory;
    for (const auto& entry : entries) {
        const auto size = static_cast<uint32_t>(entry.second.size());
        const auto crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.second.data()), static_cast<uInt>(size)));
        // Must be taken before the local header is appended, as the directory points at that
        // header. A first entry named "a" with 3 bytes takes 30 + 1 + 3 = 34 bytes, so the second
        // starts at 34.
        const auto offset = static_cast<uint32_t>(archive.size());
        PutU32(archive, kLocalHeader);
        PutEntryFields(archive, crc, size);
        PutU16(archive, static_cast<uint16_t>(entry.first.size()));
        PutU16(archive, 0);
        archive += entry.first + entry.second;
        PutU32(directory, kCentralHeader);
        // The central header has one more version field, the maker's, ahead of the shared ones.
        PutU16(directory, kVersion);
        PutEntryFields(directory, crc, size);
        PutU16(directory, static_cast<uint16_t>(entry.first.size()));
        for (int field = 0; field < 4; ++field) // extra, comment, disk, internal attributes
            PutU16(directory, 0);
        PutU32(directory, 0);
        PutU32(directory, offset);
        directory += entry.first;
    }
    // Also taken before appending, since it marks where the directory begins.
    const auto directoryOffset = static_cast<uint32_t>(archive.size());
    archive += directory;
    PutU32(archive, kEndRecord);
    PutU16(archive, 0);
    PutU16(archive, 0);
    // The format asks for the count on this disk and the total; with one disk they are the same.
    PutU16(archive, static_cast<uint16_t>(entries.size()));
    PutU16(archive, static_cast<uint16_t>(entries.size()));
    PutU32(archive, static_cast<uint32_t>(directory.size()));
    PutU32(archive, directoryOffset);
    PutU16(archive, 0);
    return archive;
}

bool WriteShaderPack(const std::string& folder, const std::vector<std::string>& names,
                     const std::string& path, std::string& error) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& name : names) {
        const size_t equals = name.find('=');
        const std::string entry = name.substr(0, equals);
        // Only a plain name is joined to the folder; the part after "=" is opened as given.
        const std::string file = equals == std::string::npos ? folder + "/" + name : name.substr(equals + 1);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "cannot read " + file;
            return false;
        }
        std::ostringstream content;
        // An empty file inserts nothing and marks content as failed, but its string is still
        // empty, so it becomes an entry of size 0.
        content << in.rdbuf();
        entries.emplace_back(entry, content.str());
    }
    return WriteBinaryFile(path, FormatShaderPack(entries), error);
}

} // namespace sampledata
