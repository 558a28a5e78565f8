/*
 * Maps resolved paths to loaded files and makes sure that a path is read once, however many
 * threads ask for it. A request first looks in the map under the shared lock, then again under the
 * exclusive one, and only then opens the file and constructs the CResFile. Loading can come back
 * into load on the same thread, for an external image or from loadRelative, so the lock has to
 * accept its owner again. A file enters the map only after it is relocated and, for base 0, has
 * gone through checkVersion. Handing out a file from the map also makes it the current image in
 * the registry.
 */
#include "lumora/collada/ResFileManager.h"

#include "lumora/archive/ZipReader.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/ResFileFormat.h"
#include "lumora/collada/ResImageRegistry.h"
#include "lumora/core/Printer.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/io/IFileSystem.h"

namespace lumora {
namespace collada {
namespace {

// A plain pointer that owns nothing; the constructor sets it and the destructor clears it.
CResFileManager* instance = nullptr;

} // namespace

CResFileManager::CResFileManager(CDeviceStub* device) : device_(device) {
    instance = this;
}

// Files that go with the map find no manager to unload their externals from.
CResFileManager::~CResFileManager() {
    // Cleared before the files go, and only if a manager made later has not taken the place.
    if (instance == this) instance = nullptr;
    files_.clear();
}

CResFileManager* CResFileManager::getInstance() {
    return instance;
}

io::IFileSystem* CResFileManager::getFileSystem() const {
    return device_ ? device_->getFileSystem() : nullptr;
}

std::string CResFileManager::resolvePath(const char* name) const {
    io::IFileSystem* fileSystem = getFileSystem();
    return fileSystem ? fileSystem->getAbsolutePath(name) : std::string(name ? name : "");
}

// The caller must hold lock_, shared or exclusively.
boost::intrusive_ptr<CResFile> CResFileManager::findUnlocked(const std::string& path) const {
    const auto found = files_.find(path);
    return found == files_.end() ? nullptr : found->second;
}

boost::intrusive_ptr<CResFile> CResFileManager::find(const std::string& path) {
    twf::ScopedReadLock hold(lock_);
    boost::intrusive_ptr<CResFile> file = findUnlocked(path);
    if (file) SResImageRegistry::instance().makeCurrent(file.get());
    return file;
}

size_t CResFileManager::getFileCount() {
    twf::ScopedReadLock hold(lock_);
    return files_.size();
}

boost::intrusive_ptr<CResFile> CResFileManager::get(const char* name, bool loadWhenMissing) {
    return loadWhenMissing ? load(name) : find(resolvePath(name));
}

boost::intrusive_ptr<CResFile> CResFileManager::load(const char* name) {
    const std::string path = resolvePath(name);
    if (boost::intrusive_ptr<CResFile> file = find(path)) return file;
    twf::ScopedWriteLock hold(lock_);
    // Another thread may have loaded the path between the end of find's shared hold and the start
    // of this exclusive one, so the map is asked again.
    if (boost::intrusive_ptr<CResFile> file = findUnlocked(path)) {
        SResImageRegistry::instance().makeCurrent(file.get());
        return file;
    }
    return loadLocked(path);
}

boost::intrusive_ptr<CResFile> CResFileManager::loadLocked(const std::string& path) {
    // The path is not yet in files_ while its externals load, so an image that leads back to
    // itself would recurse without end if this set did not stop it.
    if (loading_.count(path)) {
        os::Printer::logf(ELL_ERROR, "Cannot load %s: it depends on itself", path.c_str());
        return nullptr;
    }
    io::IFileSystem* fileSystem = getFileSystem();
    io::ReadFilePtr opened = fileSystem ? fileSystem->createAndOpenFile(path.c_str()) : nullptr;
    if (!opened) {
        os::Printer::logf(ELL_WARNING, "File not found: %s", path.c_str());
        return nullptr;
    }
    loading_.insert(path);
    boost::intrusive_ptr<CResFile> file(new CResFile(path.c_str(), opened.get()));
    if (file->isRelocated() && file->getBase() == resimage::kLowBase) {
        // Bound here, under the exclusive lock: no other thread sees the file before it is.
        io::ReadFilePtr image = openBdae(opened.get());
        checkVersion(file.get(), image.get());
    }
    loading_.erase(path);
    // The path leaves loading_ on failure as well, so a later request tries the file again.
    if (!file->isRelocated()) return nullptr;
    files_[path] = file;
    return file;
}

boost::intrusive_ptr<CResFile> CResFileManager::loadRelative(const CColladaDatabase& owner,
                                                             const char* name) {
    // Held over the whole call, so that no other thread loads through this manager while the extra
    // folder is searchable.
    twf::ScopedWriteLock hold(lock_);
    io::IFileSystem* fileSystem = getFileSystem();
    const CResFile* ownerFile = owner.getResFile();
    std::string folder = fileSystem && ownerFile ? fileSystem->getFileDir(ownerFile->getName()) : "";
    if (folder == ".") folder.clear(); // a bare name has no folder to search
    // A missing file system also ends here, because folder is then empty; the code below can use
    // the pointer without a test.
    if (folder.empty()) return load(name);
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
    const bool added = fileSystem->addUnZipFileArchive(folder.c_str(), true, true);
    boost::intrusive_ptr<CResFile> file = load(name);
    // Only a folder that this call added is removed; one that could not be added stays as it was.
    if (added) fileSystem->removeArchive(folder.c_str());
    return file;
}

int CResFileManager::unload(const char* name, bool force) {
    // Declared before the lock on purpose: locals end in reverse order, so the lock is released
    // first and the file's last reference is dropped outside it.
    boost::intrusive_ptr<CResFile> erased;
    twf::ScopedWriteLock hold(lock_);
    const auto found = files_.find(resolvePath(name));
    if (found == files_.end()) return ERFU_NOT_LOADED;
    // The map itself holds one reference, so a count of 2 means one other holder. After a forced
    // unload that holder keeps its object, while the next load reads the file anew.
    const bool inUse = found->second->getReferenceCount() >= 2;
    if (inUse && !force) return ERFU_IN_USE;
    // The file goes after the map has let it go: its end may unload the files it kept.
    erased.swap(found->second);
    files_.erase(found);
    return inUse ? ERFU_FORCED : ERFU_UNLOADED;
}

io::ReadFilePtr CResFileManager::openBdae(io::IReadFile* file, bool quantized) {
    if (!file) return nullptr;
    if (!io::CZipReader::isZipFile(file)) return file;
    file->seek(0);
    boost::intrusive_ptr<io::CZipReader> archive(new io::CZipReader(file, true, true, 0));
    const char* preferred = quantized ? resimage::kQuantizedEntryName : resimage::kNotQuantizedEntryName;
    const char* other = quantized ? resimage::kNotQuantizedEntryName : resimage::kQuantizedEntryName;
    io::ReadFilePtr image = archive->openFile(preferred);
    // The preferred variant is not required: an archive with only the other entry still gives an
    // image.
    return image ? image : archive->openFile(other);
}

} // namespace collada
} // namespace lumora
