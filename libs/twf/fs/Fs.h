#pragma once

#include "twf/fs/Path.h"

#include <cstdint>

namespace twf {

// Location bits of every flags word that names a file (file streams use the same word as their mode).
enum FsLocation : uint32_t {
    FS_LOCATION_MASK = 0x3C00,
    FS_LOCATION_DOCUMENTS = 0x400,
    FS_LOCATION_BUNDLE = 0x800, // file streams try the extra data directories first
    FS_LOCATION_TEMP = 0xC00,
    FS_LOCATION_DATA = 0x2000,
};

// The application's directories: the read-only bundle, Documents (bundle + "../Documents/"), temp and
// the data directory under Documents. Paths plus location flags resolve to full paths. The
// application owns the one file system; the framework globals point to it.
class Fs {
public:
    static constexpr int32_t kSearchPathCount = 8;

    Fs();
    virtual ~Fs();
    Fs(const Fs&) = delete;
    Fs& operator=(const Fs&) = delete;

    // The file system of the framework globals, or null.
    static Fs* get();

    // Each copies its text; a null text, or one longer than a path buffer, leaves the path unchanged
    // (false). The data path follows the Documents path.
    bool setBundlePath(const char* path);
    bool setDocumentsPath(const char* path);
    bool setTempPath(const char* path);

    const char* getBundlePath() const { return bundlePath_; }
    const char* getDocumentsPath() const { return documentsPath_; }
    const char* getTempPath() const { return tempPath_; }
    const char* getDataPath() const { return dataPath_; }

    // Writes the full path of `path` under the location of `flags` and returns the flags unchanged.
    // The output is empty when the full path does not fit.
    uint32_t resolvePath(const char* path, uint32_t flags, char (&out)[kMaxPath]) const;
    // The same on the globals' file system (the path as given when there is none).
    static uint32_t resolve(const char* path, uint32_t flags, char (&out)[kMaxPath]);

    bool exists(const char* path, uint32_t flags) const; // files and directories alike
    bool existsInBundle(const char* path) const { return exists(path, FS_LOCATION_BUNDLE); }
    bool makeDirectory(const char* path, uint32_t flags) const; // one directory, mode 0775
    // Copies in 1 KB chunks; false when either file cannot be opened or a write falls short.
    bool copyFile(const char* source, uint32_t sourceFlags, const char* destination,
                  uint32_t destinationFlags) const;
    // Unlinks the file at `path` as given, without resolving it.
    static bool remove(const char* path);

    // The extra data directories: eight process-wide slots that streams reading from the bundle
    // location try first while the switch is on. Empty slots are skipped by their users.
    static bool setSearchPath(int32_t slot, const char* path);
    static void enableSearchPaths(bool on = true);
    static int32_t getSearchPathCount(); // 8 while on, 0 while off
    static const char* getSearchPath(int32_t slot);

private:
    const char* baseFor(uint32_t flags) const;

    char bundlePath_[kMaxPath] = {};
    char documentsPath_[kMaxPath] = {};
    char tempPath_[kMaxPath] = {};
    char dataPath_[kMaxPath] = {};
};

} // namespace twf
