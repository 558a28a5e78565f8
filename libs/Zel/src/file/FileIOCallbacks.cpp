/*
 * Holds the one table of file functions that the engine's files go through, and the C library
 * versions that can fill it. Its pointers are null until InstallStandardFileIOCallbacks runs or
 * someone sets them, so FileInterface tests a pointer before calling it.
 */
#include "zel/file/FileIOCallbacks.h"

#include <cstdio>

namespace zel {
namespace {

// Indexed by FileOpenMode, so both orders must match: kModeRB is 6 and picks "rb".
const char* const kModeNames[kFileOpenModeCount] = {"r",  "w",  "a",  "r+",  "w+",  "a+",
                                                    "rb", "wb", "ab", "r+b", "w+b", "a+b"};

FILE* AsFile(void* handle) {
    return static_cast<FILE*>(handle);
}

int32_t StdRead(void* buffer, int32_t itemSize, int32_t count, void* handle) {
    // A negative value would turn into a huge size_t in the casts below.
    if (itemSize <= 0 || count <= 0) return 0;
    return static_cast<int32_t>(
        std::fread(buffer, static_cast<size_t>(itemSize), static_cast<size_t>(count), AsFile(handle)));
}

int32_t StdWrite(const void* buffer, int32_t itemSize, int32_t count, void* handle) {
    if (itemSize <= 0 || count <= 0) return 0;
    return static_cast<int32_t>(
        std::fwrite(buffer, static_cast<size_t>(itemSize), static_cast<size_t>(count), AsFile(handle)));
}

int32_t StdSeek(void* handle, int32_t offset, int32_t origin) {
    // Any origin other than 1 or 2 counts from the start of the file.
    const int whence = origin == 1 ? SEEK_CUR : (origin == 2 ? SEEK_END : SEEK_SET);
    return std::fseek(AsFile(handle), offset, whence);
}

int32_t StdTell(void* handle) {
    return static_cast<int32_t>(std::ftell(AsFile(handle)));
}

void* StdOpen(const char* path, int32_t mode) {
    if (!path || mode < 0 || mode >= kFileOpenModeCount) return nullptr;
    return std::fopen(path, kModeNames[mode]);
}

void StdClose(void* handle) {
    std::fclose(AsFile(handle));
}

FileIOCallbacks g_callbacks;

} // namespace

FileIOCallbacks& GetFileIOCallbacks() {
    return g_callbacks;
}

void InstallStandardFileIOCallbacks() {
    g_callbacks.read = &StdRead;
    g_callbacks.write = &StdWrite;
    g_callbacks.seek = &StdSeek;
    g_callbacks.tell = &StdTell;
    g_callbacks.open = &StdOpen;
    g_callbacks.close = &StdClose;
}

} // namespace zel
