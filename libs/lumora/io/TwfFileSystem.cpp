/*
 * Resolves names against the mounted archives first and the framework's files second.
 * findInArchives is the shared look-up behind opening, existence checks and absolute paths; its
 * callers hold archiveLock, for writing when they open a file and for reading when they only
 * query. Archives are themselves opened through createAndOpenFile, so one may lie inside another
 * mounted earlier. XML readers made from a path take the same route, which lets them read archived
 * documents.
 */
#include "lumora/io/TwfFileSystem.h"

#include "lumora/io/CAttributes.h"
#include "lumora/io/ChecksumIndex.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/io/TwfFileList.h"
#include "lumora/io/TwfReadFile.h"
#include "lumora/io/TwfWriteFile.h"
#include "lumora/xml/XMLReader.h"
#include "twf/fs/FileChecksums.h"
#include "twf/fs/Path.h"
#include "twf/thread/ReadWriteLock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <vector>

namespace lumora {
namespace io {
namespace {

// Bundle location, reading.
constexpr uint32_t kFrameworkOpenFlags = 2049;
// Set by the framework when its redirection table renamed the path.
constexpr uint32_t kRedirectedFlag = 0x4000;

// Built on first use, so it is ready even for a file system made during static initialisation.
twf::ReadWriteLock& archiveLock() {
    static twf::ReadWriteLock lock;
    return lock;
}

char workingDirectory[twf::kMaxPath] = {};

// Backslashes are turned into slashes before the framework normalises the path, so "data\a.png" is
// handled as "data/a.png". A null name counts as empty.
std::string normalized(const char* name) {
    std::string slashes = name ? name : "";
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    char out[twf::kMaxPath];
    twf::normalizePath(out, sizeof(out), slashes.c_str());
    return out;
}

size_t lastSeparator(const std::string& path) {
    // Accepts both separators because getFileDir and getFileBasename receive paths that were not
    // normalised.
    return path.find_last_of("/\\");
}

// Removes one match at most, so an archive mounted twice must be removed twice. The result lets a
// caller go on to the next container when nothing matched.
template <class Archives, class Matches> bool eraseFirst(Archives& archives, Matches matches) {
    const auto found = std::find_if(archives.begin(), archives.end(), matches);
    if (found == archives.end()) return false;
    archives.erase(found);
    return true;
}

// Records of three fields: a tag the engine does not use, a file name and its signed CRC-32.
void applyChecksumRecords(const std::string& text) {
    // Fields are split at white space, so a file name cannot contain a space, and an incomplete
    // last record is dropped.
    std::istringstream records(text);
    // The classic locale keeps the splitting independent of the global locale.
    records.imbue(std::locale::classic());
    std::string tag, fileName, checksum;
    while (records >> tag >> fileName >> checksum) {
        char* end = nullptr;
        const long value = std::strtol(checksum.c_str(), &end, 10);
        // A checksum with trailing characters, such as "12x", skips its own record only; reading
        // goes on with the next three fields.
        if (*end != '\0') continue;
        // The cast keeps the bit pattern of a negative value: -1 becomes 0xFFFFFFFF.
        twf::FileChecksums::instance().setExpected(fileName, static_cast<uint32_t>(value), false);
    }
}

} // namespace

CTwfFileSystem::CTwfFileSystem(twf::Fs& fs) : fs_(fs) {
    workingDirectory[0] = '\0';
}

CTwfFileSystem::~CTwfFileSystem() = default;

// Zip archives come before pak archives and those before unpacked directories. Zips and paks are
// searched oldest first, unpacked directories newest first. On a hit exactly one reader pointer is
// set; on a miss all stay null and the index is negative. The pointers are raw, so they may be
// used only while the caller still holds the lock that keeps the archives mounted.
CTwfFileSystem::SArchiveHit CTwfFileSystem::findInArchives(const char* name) const {
    SArchiveHit hit;
    for (const auto& zip : zipArchives_) {
        hit.index = zip.reader->findFile(name);
        if (hit.index >= 0) {
            hit.zip = zip.reader.get();
            return hit;
        }
    }
    for (const auto& pak : pakArchives_) {
        hit.index = pak.reader->findFile(name);
        if (hit.index >= 0) {
            hit.pak = pak.reader.get();
            return hit;
        }
    }
    for (const auto& unpacked : unpackedArchives_) {
        hit.index = unpacked->findFile(name);
        if (hit.index >= 0) {
            hit.unpacked = unpacked.get();
            return hit;
        }
    }
    return hit;
}

ReadFilePtr CTwfFileSystem::createAndOpenFile(const char* name) {
    if (!name) return nullptr;
    // Held until the file is open, so that the reader found cannot be unmounted by removeArchive
    // on another thread in between.
    twf::ScopedWriteLock hold(archiveLock());
    const SArchiveHit hit = findInArchives(name);
    if (hit.zip) return hit.zip->openFile(name);
    if (hit.pak) return hit.pak->openFile(name);
    if (hit.unpacked) return hit.unpacked->openFile(name);
    return createReadFile(name);
}

ReadFilePtr CTwfFileSystem::createMemoryReadFile(const void* memory, int32_t size, const char* name,
                                                 bool deleteWhenDropped) {
    if (!memory) return nullptr;
    return io::createMemoryReadFile(memory, size, name, deleteWhenDropped);
}

WriteFilePtr CTwfFileSystem::createAndWriteFile(const char* name, bool append, bool keepChecksum) {
    return keepChecksum ? createChecksumWriteFile(name, append) : createWriteFile(name, append);
}

bool CTwfFileSystem::addZipFileArchive(const char* name, bool ignoreCase, bool ignorePaths,
                                       uint32_t poolSize) {
    // createAndOpenFile takes the same lock again on this thread, so the lock has to allow its
    // writer to re-enter.
    twf::ScopedWriteLock hold(archiveLock());
    ReadFilePtr file = createAndOpenFile(name);
    if (!file) return false;
    // The name kept is the one the opened file reports, and removeArchive has to be given exactly
    // that.
    zipArchives_.push_back({new CZipReader(file, ignoreCase, ignorePaths, poolSize), file->getFileName()});
    return true;
}

bool CTwfFileSystem::addUnZipFileArchive(const char* basePath, bool ignoreCase, bool ignorePaths) {
    twf::ScopedWriteLock hold(archiveLock());
    // Inserted at the front, so the latest directory hides equal names in earlier ones. The base
    // path is not checked here, hence the constant result.
    unpackedArchives_.emplace(unpackedArchives_.begin(), new CUnZipReader(basePath, ignoreCase, ignorePaths));
    return true;
}

bool CTwfFileSystem::addPakFileArchive(const char* name, bool ignoreCase, bool ignorePaths) {
    twf::ScopedWriteLock hold(archiveLock());
    ReadFilePtr file = createAndOpenFile(name);
    if (!file) return false;
    pakArchives_.push_back({new CPakReader(file, ignoreCase, ignorePaths), file->getFileName()});
    return true;
}

bool CTwfFileSystem::removeArchive(const char* name) {
    twf::ScopedWriteLock hold(archiveLock());
    const auto readsFile = [name](const auto& archive) { return archive.fileName == name; };
    const auto unpackedAt = [name](const auto& archive) { return archive->getBasePath() == name; };
    // Evaluation stops at the first success, so one call removes a single archive even when a zip
    // and a pak share the name.
    return eraseFirst(zipArchives_, readsFile) || eraseFirst(pakArchives_, readsFile) ||
           eraseFirst(unpackedArchives_, unpackedAt);
}

void CTwfFileSystem::removeAllArchives() {
    zipArchives_.clear();
    pakArchives_.clear();
    unpackedArchives_.clear();
}

int CTwfFileSystem::trimArchivePools() {
    twf::ScopedWriteLock hold(archiveLock());
    int released = 0;
    for (const auto& zip : zipArchives_)
        released += zip.reader->trimPool();
    return released;
}

int CTwfFileSystem::trimArchivePool(const char* name) {
    twf::ScopedWriteLock hold(archiveLock());
    // Only the first zip of that name is trimmed; 0 means either that nothing was released or that
    // no zip matched.
    for (const auto& zip : zipArchives_)
        if (zip.fileName == name) return zip.reader->trimPool();
    return 0;
}

bool CTwfFileSystem::loadChecksumIndex(const char* name, const char* key) {
    twf::ScopedWriteLock hold(archiveLock());
    const std::string listName = name ? name : "";
    // For "data" these are "data.crc" and "data.dyn.crc". Their results are not tested, and what
    // they load stays in place even if the index itself is rejected below.
    twf::FileChecksums::instance().load((listName + ".crc").c_str(), false);
    twf::FileChecksums::instance().load((listName + ".dyn.crc").c_str(), true);

    ReadFilePtr file = createAndOpenFile(name);
    if (!file) return false;
    const int32_t size = file->getSize();
    // The extra byte keeps the buffer from being empty when the file has no content.
    std::vector<unsigned char> text(static_cast<size_t>(size > 0 ? size : 0) + 1, 0);
    const int32_t count = size > 0 ? file->read(text.data(), size) : 0;
    // A short read is refused before decoding, so a partial index never supplies records.
    if (count != size) return false;
    scrambleChecksumIndex(text.data(), static_cast<size_t>(count), key);
    const size_t length = static_cast<size_t>(count);
    // The length is tested first because the subtraction is unsigned and would wrap for a shorter
    // text. No record is applied unless the decoded text ends in the marker.
    if (length < kChecksumIndexMarkerLength ||
        std::memcmp(text.data() + length - kChecksumIndexMarkerLength, kChecksumIndexMarker,
                    kChecksumIndexMarkerLength) != 0)
        return false;
    // The marker is cut off so it cannot be read as a field of a record.
    applyChecksumRecords(
        std::string(reinterpret_cast<const char*>(text.data()), length - kChecksumIndexMarkerLength));
    return true;
}

const char* CTwfFileSystem::getWorkingDirectory() {
    return workingDirectory;
}

bool CTwfFileSystem::changeWorkingDirectoryTo(const char* path) {
    // A path longer than the buffer is cut; the working directory is only ever listed.
    std::strncpy(workingDirectory, path ? path : "", sizeof(workingDirectory) - 1);
    // strncpy writes no NUL when the path fills the space it is given, so the last byte is set
    // here.
    workingDirectory[sizeof(workingDirectory) - 1] = '\0';
    return true;
}

std::string CTwfFileSystem::getAbsolutePath(const char* name) const {
    const std::string path = normalized(name);
    {
        // The lock covers only the archive search and is released before the framework resolves
        // the path.
        twf::ScopedReadLock hold(archiveLock());
        const SArchiveHit hit = findInArchives(path.c_str());
        if (hit.zip) return std::string(hit.zip->getFileInfo(hit.index).simpleName);
        if (hit.pak) return hit.pak->getFileInfo(hit.index).simpleName;
        if (hit.unpacked) return hit.unpacked->getBasePath() + path;
    }
    char resolved[twf::kMaxPath];
    const uint32_t flags = fs_.resolvePath(path.c_str(), kFrameworkOpenFlags, resolved);
    // For a path the redirection table renamed, the answer is the normalised request and not the
    // redirected location.
    return (flags & kRedirectedFlag) ? path : normalized(resolved);
}

std::string CTwfFileSystem::getFileDir(const std::string& path) const {
    const size_t separator = lastSeparator(path);
    // "a/b/c.txt" gives "a/b" and "c.txt" gives "."; "/c.txt" gives an empty text, since the
    // separator itself is left out.
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

std::string CTwfFileSystem::getFileBasename(const std::string& path, bool keepExtension) const {
    const size_t separator = lastSeparator(path);
    std::string base = separator == std::string::npos ? path : path.substr(separator + 1);
    if (!keepExtension) {
        // Searching the base name alone keeps dots in directory names out of it. Only the last
        // extension goes: "b.tar.gz" becomes "b.tar", and ".cfg" becomes empty.
        const size_t dot = base.find_last_of('.');
        if (dot != std::string::npos) base.erase(dot);
    }
    return base;
}

boost::intrusive_ptr<IFileList> CTwfFileSystem::createFileList() {
    // Lists the directory through the framework alone, so entries of mounted archives do not
    // appear.
    return new CTwfFileList(workingDirectory);
}

bool CTwfFileSystem::existFile(const char* name) const {
    {
        // A read lock is enough because only the index is used and no file is opened.
        twf::ScopedReadLock hold(archiveLock());
        if (findInArchives(name).index >= 0) return true;
    }
    return fs_.exists(name, kFrameworkOpenFlags);
}

boost::intrusive_ptr<IXMLReader> CTwfFileSystem::createXMLReader(const char* path) {
    ReadFilePtr file = createAndOpenFile(path);
    // A file that cannot be opened gives a null reader, which callers must check.
    return file ? createWideXMLReader(file.get()) : nullptr;
}

boost::intrusive_ptr<IXMLReader> CTwfFileSystem::createXMLReader(IReadFile* file) {
    return createWideXMLReader(file);
}

boost::intrusive_ptr<IXMLReaderUTF8> CTwfFileSystem::createXMLReaderUTF8(const char* path) {
    ReadFilePtr file = createAndOpenFile(path);
    return file ? createNarrowXMLReader(file.get()) : nullptr;
}

boost::intrusive_ptr<IXMLReaderUTF8> CTwfFileSystem::createXMLReaderUTF8(IReadFile* file) {
    return createNarrowXMLReader(file);
}

boost::intrusive_ptr<CXMLWriter> CTwfFileSystem::createXMLWriter(const char* path) {
    // Opens without appending and without keeping a checksum.
    return createXMLWriter(createAndWriteFile(path, false, false));
}

boost::intrusive_ptr<CXMLWriter> CTwfFileSystem::createXMLWriter(const WriteFilePtr& file) {
    return new CXMLWriter(file);
}

boost::intrusive_ptr<IAttributes> CTwfFileSystem::createEmptyAttributes(video::IVideoDriver* driver) {
    // DriverRef takes a reference of its own, so the caller's reference to the driver is left
    // untouched.
    return new CAttributes(DriverRef(driver));
}

} // namespace io
} // namespace lumora
