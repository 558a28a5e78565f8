#pragma once

#include "lumora/archive/ArchiveEntryName.h"
#include "lumora/io/IReadFile.h"

#include <vector>

namespace lumora {
namespace io {

struct SPakFileEntry : SArchiveEntryName {
    uint32_t offset = 0;
    uint32_t length = 0;

    bool operator<(const SPakFileEntry& other) const { return simpleName < other.simpleName; }
};

// A pak archive: a 12-byte header and a directory of 64-byte entries. The directory is read once,
// sorted by look-up key, and each contained file opens as a window of the archive with its own handle.
class CPakReader : public virtual IReferenceCounted {
public:
    static constexpr int kHeaderBytes = 12;
    static constexpr int kEntryBytes = 64;
    static constexpr int kNameBytes = 56;

    CPakReader(ReadFilePtr file, bool ignoreCase, bool ignorePaths);

    virtual ReadFilePtr openFile(const char* name);
    int findFile(const char* name) const;
    int getFileCount() const { return static_cast<int>(entries_.size()); }
    const SPakFileEntry& getFileInfo(int index) const { return entries_[index]; }

private:
    void scanDirectory();

    ReadFilePtr file_;
    unsigned char header_[kHeaderBytes] = {};
    std::vector<SPakFileEntry> entries_;
    bool ignoreCase_;
    bool ignorePaths_;
};

} // namespace io
} // namespace lumora
