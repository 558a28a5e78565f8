/*
 * Turns a path and its location flags into a full path and offers simple file operations on top.
 * baseFor() picks the directory, resolvePath() joins it to the path, and the static resolve() does
 * the same through the globals' instance, which is how streams and listings reach it. The search
 * directories are separate process-wide state, read by FileStream when it opens bundle paths.
 */
#include "twf/fs/Fs.h"

#include "twf/core/Globals.h"
#include "twf/fs/FileStream.h"

#include <atomic>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace twf {
namespace {

// Static storage starts zeroed, so the slots begin empty. Only the switch is atomic; the texts are
// plain arrays, so they must not change while another thread opens files.
char searchPaths[Fs::kSearchPathCount][kMaxPath];
std::atomic<bool> searchPathsOn{false};

bool copyPath(char (&target)[kMaxPath], const char* text) {
    if (!text || std::strlen(text) >= kMaxPath) return false;
    std::strcpy(target, text);
    return true;
}

} // namespace

Fs::Fs() {
    // The instance constructed last is the one the globals point to.
    if (Globals* globals = Globals::getInstance()) globals->fs = this;
}

Fs::~Fs() {
    Globals* globals = Globals::getInstance();
    // The pointer is cleared only if it is still this object, so a file system registered later
    // stays in place.
    if (globals && globals->fs == this) globals->fs = nullptr;
}

Fs* Fs::get() {
    Globals* globals = Globals::getInstance();
    return globals ? globals->fs : nullptr;
}

bool Fs::setBundlePath(const char* path) {
    return copyPath(bundlePath_, path);
}

bool Fs::setDocumentsPath(const char* path) {
    char data[kMaxPath];
    // The data path is built in a local buffer and the copy comes last, so a failure in either
    // leaves both stored paths as they were.
    if (!path || !joinPath(data, sizeof(data), {path, "__data__"}) || !copyPath(documentsPath_, path))
        return false;
    std::strcpy(dataPath_, data);
    return true;
}

bool Fs::setTempPath(const char* path) {
    return copyPath(tempPath_, path);
}

const char* Fs::baseFor(uint32_t flags) const {
    // The masked value is compared as a whole because locations share bits: temp, 0xC00, equals
    // documents 0x400 plus bundle 0x800. No location bits means the bundle.
    switch (flags & FS_LOCATION_MASK) {
    case 0:
    case FS_LOCATION_BUNDLE:
        return bundlePath_;
    case FS_LOCATION_DOCUMENTS:
        return documentsPath_;
    case FS_LOCATION_TEMP:
        return tempPath_;
    default:
        return (flags & FS_LOCATION_DATA) ? dataPath_ : "";
    }
}

uint32_t Fs::resolvePath(const char* path, uint32_t flags, char (&out)[kMaxPath]) const {
    out[0] = '\0';
    if (!path) return flags;
    const char* base = baseFor(flags);
    // Testing the first character keeps an empty path from being read past its terminator.
    const bool drivePath = path[0] != '\0' && path[1] == ':';
    // A path already starting with the base is not given it twice. A base not yet set has length
    // 0, so the comparison holds and the path goes in without one.
    const bool underBase = std::strncmp(path, base, std::strlen(base)) == 0;
    if (drivePath || underBase || path[0] == '/')
        joinPath(out, kMaxPath, {path});
    else
        joinPath(out, kMaxPath, {base, path});
    return flags;
}

uint32_t Fs::resolve(const char* path, uint32_t flags, char (&out)[kMaxPath]) {
    if (Fs* fs = get()) return fs->resolvePath(path, flags, out);
    out[0] = '\0';
    if (path) joinPath(out, kMaxPath, {path});
    return flags;
}

bool Fs::exists(const char* path, uint32_t flags) const {
    char full[kMaxPath];
    resolvePath(path, flags, full);
    struct stat info {};
    return full[0] != '\0' && stat(full, &info) == 0;
}

bool Fs::makeDirectory(const char* path, uint32_t flags) const {
    char full[kMaxPath];
    resolvePath(path, flags, full);
    // mkdir makes a single level, so the result is false when the parent is missing or the
    // directory already exists. The process umask can remove bits from 0775.
    return full[0] != '\0' && mkdir(full, 0775) == 0;
}

bool Fs::copyFile(const char* source, uint32_t sourceFlags, const char* destination,
                  uint32_t destinationFlags) const {
    FileStream in(source, sourceFlags | FILE_MODE_READ);
    FileStream out(destination, destinationFlags | FILE_MODE_WRITE | FILE_MODE_TRUNCATE | FILE_MODE_CREATE);
    if (!in.isOpened() || !out.isOpened()) return false;
    char chunk[1024];
    for (;;) {
        // A 2500-byte file goes as 1024, 1024 and 452 bytes; the next read gives 0 and ends the
        // copy with true.
        const int32_t count = in.read(chunk, sizeof(chunk));
        if (count <= 0) return count == 0;
        if (out.write(chunk, count) != count) return false;
    }
}

bool Fs::remove(const char* path) {
    return path && unlink(path) == 0;
}

bool Fs::setSearchPath(int32_t slot, const char* path) {
    if (slot < 0 || slot >= kSearchPathCount) return false;
    // An empty text frees the slot, since the stream's search skips empty ones; a null text leaves
    // it as it was.
    return copyPath(searchPaths[slot], path);
}

void Fs::enableSearchPaths(bool on) {
    searchPathsOn = on;
}

int32_t Fs::getSearchPathCount() {
    // A count of 0 makes a loop over the slots do nothing, while their texts are kept for the next
    // time the switch is on.
    return searchPathsOn ? kSearchPathCount : 0;
}

const char* Fs::getSearchPath(int32_t slot) {
    return slot >= 0 && slot < kSearchPathCount ? searchPaths[slot] : "";
}

} // namespace twf
