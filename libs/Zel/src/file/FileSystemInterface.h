#pragma once

#include "zel/core/ZelMutex.h"
#include "zel/core/ZelString.h"

#include <cstdint>
#include <vector>

namespace zel {

class CZipReader;
class FileInterface;

// Resolves names to open files: stored entries of the sound banks or files on disk, before or after
// each other, below the most recently pushed search path.
class FileSystemInterface : public ZelAllocated {
public:
    FileSystemInterface() = default;
    virtual ~FileSystemInterface();
    FileSystemInterface(const FileSystemInterface&) = delete;
    FileSystemInterface& operator=(const FileSystemInterface&) = delete;

    virtual FileInterface* Open(const char* name, int32_t mode);
    virtual int32_t Close(FileInterface* file);
    virtual int32_t SetArchive(const char* path, bool ignoreCase, bool ignorePaths, bool archivesFirst);
    virtual int32_t AddArchive(const char* path, bool ignoreCase, bool ignorePaths, bool archivesFirst);
    virtual int32_t PushSearchPath(const char* path);
    virtual void PopSearchPath();
    // Without the lock, for callers that hold it already.
    virtual FileInterface* OpenFile(const char* name, int32_t mode);
    virtual int32_t CloseFile(FileInterface* file);

    size_t GetArchiveCount();

private:
    FileInterface* OpenFromArchives(const ZelString& path, int32_t mode);
    int32_t AddArchiveLocked(const char* path, bool ignoreCase, bool ignorePaths, bool archivesFirst);
    void DeleteArchives();

    bool archivesFirst_ = false;
    std::vector<CZipReader*, ZelStlAllocator<CZipReader*>> archives_;
    std::vector<ZelString, ZelStlAllocator<ZelString>> searchPaths_;
    ZelMutex lock_;
};

// The default file system installs the C library's file functions.
class DefaultFileSystem : public FileSystemInterface {
public:
    DefaultFileSystem();
};

// Closes the file's handle and deletes it; -1 for null. The file systems' CloseFile.
int32_t CloseFileObject(FileInterface* file);

FileSystemInterface* GetFileSystem();
void DestroyFileSystem();

} // namespace zel
