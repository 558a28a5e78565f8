#pragma once

#include <cstdint>

namespace zel {

// Open modes by index; any other index fails the open.
enum FileOpenMode : int32_t {
    kModeR,
    kModeW,
    kModeA,
    kModeRPlus,
    kModeWPlus,
    kModeAPlus,
    kModeRB,
    kModeWB,
    kModeAB,
    kModeRPlusB,
    kModeWPlusB,
    kModeAPlusB,
    kFileOpenModeCount
};

// Every native file access of the engine; the default file system installs the C library's.
struct FileIOCallbacks {
    int32_t (*read)(void* buffer, int32_t itemSize, int32_t count, void* handle) = nullptr;
    int32_t (*write)(const void* buffer, int32_t itemSize, int32_t count, void* handle) = nullptr;
    int32_t (*seek)(void* handle, int32_t offset, int32_t origin) = nullptr;
    int32_t (*tell)(void* handle) = nullptr;
    void* (*open)(const char* path, int32_t mode) = nullptr;
    void (*close)(void* handle) = nullptr;
};

FileIOCallbacks& GetFileIOCallbacks();
void InstallStandardFileIOCallbacks();

} // namespace zel
