#pragma once

#include "twf/fs/Path.h"

#include <cstdint>
#include <dirent.h>

namespace twf {

// Filter bits of a listing's flags, beside the location bits.
enum DirListing : uint32_t {
    DIR_LIST_DIRECTORIES = 0x80,
    DIR_LIST_FILES = 0x100,
};

// One open directory listing; "." and ".." are never listed. Belongs to one thread.
class DirIterator {
public:
    enum ErrorCode : int32_t { ERROR_NONE = 0, ERROR_CANNOT_OPEN = 2, ERROR_TOO_LONG = 14 };
    static constexpr size_t kMaxName = 64;

    struct Entry {
        char name[kMaxName] = {};
        char path[kMaxPath] = {};
        int64_t modificationTime = 0; // seconds
        int64_t accessTime = 0;
        int64_t size = 0;
        bool isDirectory = false;
    };

    DirIterator() = default;
    ~DirIterator() { close(); }
    DirIterator(const DirIterator&) = delete;
    DirIterator& operator=(const DirIterator&) = delete;

    // True when an entry that passes the filter is current.
    bool open(const char* path, uint32_t flags);
    bool next();
    void close();

    const Entry& entry() const { return entry_; }
    int32_t errorCode() const { return error_; }

private:
    // False at the end of the directory, or (error 14) at an entry whose name or path cannot be held.
    bool readEntry();
    bool passes() const;

    Entry entry_;
    int32_t error_ = ERROR_NONE;
    uint32_t flags_ = 0;
    DIR* directory_ = nullptr;
    char directoryPath_[kMaxPath] = {};
};

} // namespace twf
