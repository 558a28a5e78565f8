#include "lumora/archive/PakReader.h"

#include "lumora/core/LittleEndian.h"
#include "lumora/core/Sorting.h"
#include "lumora/io/LimitReadFile.h"

#include <algorithm>
#include <cstring>

namespace lumora {
namespace io {

CPakReader::CPakReader(ReadFilePtr file, bool ignoreCase, bool ignorePaths)
    : file_(std::move(file)), ignoreCase_(ignoreCase), ignorePaths_(ignorePaths) {
    if (file_) scanDirectory();
}

void CPakReader::scanDirectory() {
    file_->read(header_, kHeaderBytes);
    if (header_[0] != 'P' || header_[1] != 'A') return; // an archive's tag starts with "PA"
    const uint32_t directoryOffset = core::readLE32(header_ + 4);
    const uint32_t directoryLength = core::readLE32(header_ + 8);
    const int64_t fileSize = file_->getSize();
    if (directoryOffset > fileSize || !file_->seek(static_cast<int32_t>(directoryOffset))) return;
    // The directory stops at the end of the file, whatever its length says.
    const int64_t available = (fileSize - directoryOffset) / kEntryBytes;
    const int64_t count = std::min<int64_t>(directoryLength / kEntryBytes, available);
    for (int64_t i = 0; i < count; ++i) {
        unsigned char raw[kEntryBytes];
        if (file_->read(raw, kEntryBytes) != kEntryBytes) break;
        SPakFileEntry entry;
        entry.offset = core::readLE32(raw + kNameBytes);
        entry.length = core::readLE32(raw + kNameBytes + 4);
        // An entry whose bytes run past the end of the file is left out.
        if (static_cast<int64_t>(entry.offset) + entry.length > fileSize) continue;
        const char* name = reinterpret_cast<const char*>(raw);
        static_cast<SArchiveEntryName&>(entry) =
            splitArchiveName(std::string(name, strnlen(name, kNameBytes)), ignoreCase_, ignorePaths_);
        entries_.push_back(std::move(entry));
    }
    sortByLookupKey(entries_);
}

int CPakReader::findFile(const char* name) const {
    SPakFileEntry key;
    key.simpleName = normalizeArchiveName(name, ignoreCase_, ignorePaths_);
    return core::binary_search(entries_, key);
}

ReadFilePtr CPakReader::openFile(const char* name) {
    const int index = findFile(name);
    if (index < 0) return nullptr;
    const SPakFileEntry& entry = entries_[index];
    file_->seek(static_cast<int32_t>(entry.offset));
    return createLimitReadFile(file_, static_cast<int32_t>(entry.length), entry.simpleName.c_str());
}

} // namespace io
} // namespace lumora
