#pragma once

#include "zel/file/ZipEntry.h"

#include <cstdint>
#include <cstring>
#include <map>

namespace zel {

class FileInterface;
class ZipIndexFile;

struct StringComp {
    bool operator()(const ZelString& a, const ZelString& b) const {
        return std::strcmp(a.c_str(), b.c_str()) < 0;
    }
};

// The entries of one sound bank: from its "ZET_" index block when it has one, else from its local
// headers. Only stored entries open.
class CZipReader : public ZelAllocated {
public:
    CZipReader(const char* path, bool ignoreCase, bool ignorePaths);
    virtual ~CZipReader();
    CZipReader(const CZipReader&) = delete;
    CZipReader& operator=(const CZipReader&) = delete;

    // The data offset and size of a stored entry.
    virtual bool FindEntry(const char* name, int32_t& offset, int32_t& size);

    bool IsValid() const { return valid_; }
    bool IsIndexed() const { return indexed_; }
    const char* GetName() const { return name_.c_str(); }
    size_t GetEntryCount() const { return index_.size(); }

private:
    using Index = std::map<ZelString, SZipFileEntry, StringComp,
                           ZelStlAllocator<std::pair<const ZelString, SZipFileEntry>>>;

    class CentralDirectory;

    bool ScanLocalHeader(CentralDirectory& central);
    bool SkipDataDescriptor();
    void ReadIndexBlock(ZipIndexFile& indexFile);
    void Store(SZipFileEntry& entry, const char* zipName);

    FileInterface* scanFile_ = nullptr;
    ZelString name_;
    bool ignoreCase_;
    bool ignorePaths_;
    Index index_;
    bool valid_ = false;
    bool indexed_ = false;
};

} // namespace zel
