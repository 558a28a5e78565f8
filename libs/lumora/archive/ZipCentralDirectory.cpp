#include "lumora/archive/ZipCentralDirectory.h"

#include "lumora/core/LittleEndian.h"

#include <algorithm>
#include <vector>

namespace lumora {
namespace io {

CZipCentralDirectory::CZipCentralDirectory(IReadFile& file) {
    const int32_t saved = file.getPos();
    uint32_t offset = 0;
    uint32_t size = 0;
    std::vector<unsigned char> directory;
    if (locate(file, offset, size) && file.seek(static_cast<int32_t>(offset))) {
        directory.resize(size);
        if (file.read(directory.data(), static_cast<int32_t>(size)) != static_cast<int32_t>(size))
            directory.clear();
    }
    for (size_t at = 0; at + kZipCentralHeaderBytes <= directory.size();) {
        const unsigned char* header = directory.data() + at;
        if (core::readLE32(header) != kZipCentralHeaderSignature) break;
        records_[core::readLE32(header + 42)] =
            SRecord{core::readLE32(header + 16), core::readLE32(header + 20), core::readLE32(header + 24)};
        at += kZipCentralHeaderBytes + core::readLE16(header + 28) + core::readLE16(header + 30) +
              core::readLE16(header + 32);
    }
    file.seek(saved);
}

bool CZipCentralDirectory::locate(IReadFile& file, uint32_t& offset, uint32_t& size) const {
    // The end record sits at the end of the archive, behind a comment of at most 65,535 bytes.
    const int32_t fileSize = file.getSize();
    const int32_t tailSize = std::min<int32_t>(fileSize, kZipEndOfDirectoryBytes + 65535);
    if (tailSize < kZipEndOfDirectoryBytes || !file.seek(fileSize - tailSize)) return false;
    std::vector<unsigned char> tail(static_cast<size_t>(tailSize));
    if (file.read(tail.data(), tailSize) != tailSize) return false;
    for (int32_t at = tailSize - kZipEndOfDirectoryBytes; at >= 0; --at) {
        const unsigned char* record = tail.data() + at;
        if (core::readLE32(record) != kZipEndOfDirectorySignature) continue;
        size = core::readLE32(record + 12);
        offset = core::readLE32(record + 16);
        const int32_t recordStart = fileSize - tailSize + at;
        return offset <= static_cast<uint32_t>(recordStart) &&
               size <= static_cast<uint32_t>(recordStart) - offset;
    }
    return false;
}

uint32_t CZipCentralDirectory::recordedEntryCount(IReadFile& file) {
    constexpr int32_t kEntryCountOffset = 10;
    const int32_t saved = file.getPos();
    const int32_t fileSize = file.getSize();
    unsigned char record[kZipEndOfDirectoryBytes];
    uint32_t count = 0;
    if (fileSize >= kZipEndOfDirectoryBytes && file.seek(fileSize - kZipEndOfDirectoryBytes) &&
        file.read(record, kZipEndOfDirectoryBytes) == kZipEndOfDirectoryBytes &&
        core::readLE32(record) == kZipEndOfDirectorySignature)
        count = std::min<uint32_t>(core::readLE16(record + kEntryCountOffset),
                                   static_cast<uint32_t>(fileSize) /
                                       (kZipLocalHeaderBytes + kZipCentralHeaderBytes));
    file.seek(saved);
    return count;
}

const CZipCentralDirectory::SRecord* CZipCentralDirectory::find(uint32_t localHeaderOffset) const {
    const auto found = records_.find(localHeaderOffset);
    return found == records_.end() ? nullptr : &found->second;
}

} // namespace io
} // namespace lumora
