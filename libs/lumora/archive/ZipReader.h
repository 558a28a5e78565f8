#pragma once

#include "lumora/archive/ArchiveEntryName.h"
#include "lumora/archive/ArchiveNamePool.h"
#include "lumora/archive/ZipFormat.h"
#include "lumora/io/IReadFile.h"

#include "twf/thread/Mutex.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lumora {
namespace io {

// One entry of the table. Its names live in the reader's name pool, each ending where the stored name
// does, before a zero: the stored name (lower-cased when case is ignored), the look-up key, and the
// directory part up to and including the last '/'.
struct SZipFileEntry {
    std::string_view storedName;
    std::string_view simpleName;
    std::string_view path;
    uint32_t dataOffset = 0;
    SZipFileHeader header;

    bool operator<(const SZipFileEntry& other) const { return simpleName < other.simpleName; }
};

class CZipCentralDirectory;
class CZipHeaderWindow;
class CZipPoolReadFile;

// A zip archive read by walking its local headers from the start. Stored entries open as windows of the
// archive, deflated ones as memory files holding the checked, inflated bytes. A pooled reader gives every
// open stored entry a read handle of its own, so that entries can be read on several threads at once.
class CZipReader : public virtual IReferenceCounted {
public:
    // Whether the file starts with a local header signature; the file's position is kept.
    static bool isZipFile(IReadFile* file);

    CZipReader(ReadFilePtr file, bool ignoreCase, bool ignorePaths, uint32_t poolSize);
    ~CZipReader() override;

    virtual ReadFilePtr openFile(const char* name);
    virtual int findFile(const char* name) const;
    int getFileCount() const { return static_cast<int>(entries_.size()); }
    const SZipFileEntry& getFileInfo(int index) const { return entries_[index]; }
    ReadFilePtr createReadFile(int index);

    // With two or more pooled files open, releases the handles beyond those in use; answers how many.
    int trimPool();
    int getExtraHandleCount() const;

protected:
    // An archive without a file: no entries (the unpacked-directory reader).
    CZipReader(bool ignoreCase, bool ignorePaths);

    bool ignoresCase() const { return (flags_ & kIgnoreCase) != 0; }
    bool ignoresPaths() const { return (flags_ & kIgnorePaths) != 0; }

private:
    friend class CZipPoolReadFile;

    static constexpr uint32_t kIgnoreCase = 1u << 1;
    static constexpr uint32_t kIgnorePaths = 1u << 2;
    static constexpr uint32_t kPooled = 1u << 3;

    // One open use of a pool handle; its slot moves when files below it close.
    struct SPoolLease {
        int slot = 0;
        ReadFilePtr handle;
    };

    void scanLocalHeaders();
    uint64_t readLocalEntry(CZipHeaderWindow& window, uint64_t headerOffset,
                            std::unique_ptr<CZipCentralDirectory>& centralDirectory, SZipFileEntry& entry);
    // Reads the entry's name at `offset` into the pool and points its names there; false when cut.
    bool readNames(CZipHeaderWindow& window, uint64_t offset, SZipFileEntry& entry);
    ReadFilePtr inflateEntry(const SZipFileEntry& entry);
    bool inflateEntryData(const SZipFileEntry& entry, unsigned char* output);
    ReadFilePtr openStoredEntry(const SZipFileEntry& entry);

    void acquireHandle(SPoolLease& lease);
    void releaseHandle(SPoolLease& lease);
    ReadFilePtr& handleAt(int slot) { return slot == 0 ? file_ : extraHandles_[slot - 1]; }

    ReadFilePtr file_;
    uint32_t flags_;
    CArchiveNamePool names_;
    std::vector<SZipFileEntry> entries_;
    std::vector<ReadFilePtr> extraHandles_;
    int openPooledFiles_ = 0;
    std::vector<SPoolLease*> leases_; // by slot, for the slots in use
    mutable twf::Mutex poolLock_;
};

} // namespace io
} // namespace lumora
