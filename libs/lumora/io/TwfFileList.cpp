/*
 * Reads a directory once, in the constructor, and sorts the entries for later access by index.
 * Changes on disk after that are not seen. The returned names point into the stored entries, so
 * they must not be used after the list is destroyed.
 */
#include "lumora/io/TwfFileList.h"

#include "lumora/core/Sorting.h"
#include "twf/fs/DirIterator.h"

#include <strings.h>

namespace lumora {
namespace io {
namespace {

// Default location, hidden entries, files and directories.
constexpr uint32_t kListingFlags = 2944;

} // namespace

bool CTwfFileList::SFileEntry::operator<(const SFileEntry& other) const {
    if (isDirectory != other.isDirectory) return isDirectory;
    // Names that differ only in case compare as equal, so neither is ordered before the other.
    return strcasecmp(name.c_str(), other.name.c_str()) < 0;
}

CTwfFileList::CTwfFileList(const char* path) {
    twf::DirIterator iterator;
    // A successful open already provides the first entry, so next runs only after that entry is
    // stored.
    for (bool found = iterator.open(path, kListingFlags); found; found = iterator.next()) {
        const twf::DirIterator::Entry& entry = iterator.entry();
        files_.push_back(SFileEntry{entry.name, entry.path, entry.isDirectory});
    }
    if (files_.size() >= 2) core::heapsort(files_.data(), static_cast<int>(files_.size()));
}

const char* CTwfFileList::getFileName(uint32_t index) const {
    // An index past the end gives null, so callers must test the result before using it as text.
    return index < files_.size() ? files_[index].name.c_str() : nullptr;
}

const char* CTwfFileList::getFullFileName(uint32_t index) const {
    return index < files_.size() ? files_[index].fullName.c_str() : nullptr;
}

bool CTwfFileList::isDirectory(uint32_t index) const {
    return index < files_.size() && files_[index].isDirectory;
}

} // namespace io
} // namespace lumora
