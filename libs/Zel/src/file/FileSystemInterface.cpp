/*
 * Turns a name into an open file, from disk or from a list of banks, and owns those banks. The
 * public calls take the lock and pass on to unlocked versions, which code already running under
 * the lock, such as a bank's constructor, calls directly. A single shared instance is made on
 * first use.
 */
#include "zel/file/FileSystemInterface.h"

#include "zel/file/CZipReader.h"
#include "zel/file/FileIOCallbacks.h"
#include "zel/file/FileInterface.h"

#include <mutex>

namespace zel {
namespace {

FileSystemInterface* g_fileSystem = nullptr;
// Guards only the creation and deletion of the shared instance. A pointer from GetFileSystem is
// good until DestroyFileSystem runs.
std::mutex g_fileSystemSlot;

} // namespace

FileSystemInterface::~FileSystemInterface() {
    DeleteArchives();
}

void FileSystemInterface::DeleteArchives() {
    for (CZipReader* archive : archives_)
        delete archive;
    archives_.clear();
}

FileInterface* FileSystemInterface::Open(const char* name, int32_t mode) {
    ZelMutexLock hold(lock_);
    return OpenFile(name, mode);
}

int32_t FileSystemInterface::Close(FileInterface* file) {
    ZelMutexLock hold(lock_);
    return CloseFile(file);
}

// Drops the old banks before the new one is read, so a failure leaves none. Files already opened
// from them keep working, since each has its own handle.
int32_t FileSystemInterface::SetArchive(const char* path, bool ignoreCase, bool ignorePaths,
                                        bool archivesFirst) {
    ZelMutexLock hold(lock_);
    DeleteArchives();
    return AddArchiveLocked(path, ignoreCase, ignorePaths, archivesFirst);
}

int32_t FileSystemInterface::AddArchive(const char* path, bool ignoreCase, bool ignorePaths,
                                        bool archivesFirst) {
    ZelMutexLock hold(lock_);
    return AddArchiveLocked(path, ignoreCase, ignorePaths, archivesFirst);
}

int32_t FileSystemInterface::AddArchiveLocked(const char* path, bool ignoreCase, bool ignorePaths,
                                              bool archivesFirst) {
    CZipReader* reader = new CZipReader(path, ignoreCase, ignorePaths);
    if (!reader) return -1;
    // Takes effect even if the bank turns out invalid, and applies to all banks, so the last call
    // decides.
    archivesFirst_ = archivesFirst;
    if (!reader->IsValid()) {
        delete reader;
        return -1;
    }
    archives_.push_back(reader);
    return 0;
}

int32_t FileSystemInterface::PushSearchPath(const char* path) {
    if (!path) return -1;
    ZelMutexLock hold(lock_);
    searchPaths_.emplace_back(path);
    return 0;
}

void FileSystemInterface::PopSearchPath() {
    ZelMutexLock hold(lock_);
    if (!searchPaths_.empty()) searchPaths_.pop_back();
}

size_t FileSystemInterface::GetArchiveCount() {
    ZelMutexLock hold(lock_);
    return archives_.size();
}

// Asks the banks in the order they were added; the first that has the entry and can be opened
// wins.
FileInterface* FileSystemInterface::OpenFromArchives(const ZelString& path, int32_t mode) {
    const FileIOCallbacks& io = GetFileIOCallbacks();
    for (CZipReader* archive : archives_) {
        int32_t offset = 0;
        int32_t size = 0;
        if (!archive->FindEntry(path.c_str(), offset, size)) continue;
        // Each opened entry gets its own handle on the bank, so files from one bank don't disturb
        // each other's position.
        void* handle = io.open ? io.open(archive->GetName(), mode) : nullptr;
        if (!handle) continue;
        FileInterface* file = new FileLimited(path.c_str(), handle, offset, size);
        if (!file) io.close(handle);
        return file;
    }
    return nullptr;
}

FileInterface* FileSystemInterface::OpenFile(const char* name, int32_t mode) {
    if (!name) return nullptr;
    // Only the latest search path counts, and it is joined without a separator: "snd/" and "a.wav"
    // give "snd/a.wav", but "snd" gives "snda.wav". Names are looked up in the banks with this
    // prefix too.
    ZelString path = searchPaths_.empty() ? ZelString() : searchPaths_.back();
    path += name;
    const FileIOCallbacks& io = GetFileIOCallbacks();
    if (!archives_.empty() && archivesFirst_) {
        if (FileInterface* file = OpenFromArchives(path, mode)) return file;
    }
    // With archivesFirst_ set, the disk is tried only after the banks have missed; otherwise it
    // comes first.
    if (void* handle = io.open ? io.open(path.c_str(), mode) : nullptr) {
        FileInterface* file = new FileInterface(path.c_str(), handle);
        if (!file) io.close(handle);
        return file;
    }
    if (!archives_.empty() && !archivesFirst_) return OpenFromArchives(path, mode);
    return nullptr;
}

int32_t FileSystemInterface::CloseFile(FileInterface* file) {
    return CloseFileObject(file);
}

// Needs neither lock nor file system, so readers and index files can call it while the lock is
// held. The handle is closed here because FileInterface's destructor leaves it open.
int32_t CloseFileObject(FileInterface* file) {
    if (!file) return -1;
    const FileIOCallbacks& io = GetFileIOCallbacks();
    if (file->GetFilePtr() && io.close) io.close(file->GetFilePtr());
    delete file;
    return 0;
}

DefaultFileSystem::DefaultFileSystem() {
    InstallStandardFileIOCallbacks();
}

// Creating the default file system also installs the callbacks, so the first call here makes file
// access work.
FileSystemInterface* GetFileSystem() {
    std::lock_guard<std::mutex> hold(g_fileSystemSlot);
    if (!g_fileSystem) g_fileSystem = new DefaultFileSystem();
    return g_fileSystem;
}

void DestroyFileSystem() {
    std::lock_guard<std::mutex> hold(g_fileSystemSlot);
    delete g_fileSystem;
    g_fileSystem = nullptr;
}

} // namespace zel
