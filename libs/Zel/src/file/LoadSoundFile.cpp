/*
 * Picks how a sound's data gets loaded from its flags and passes the work to the engine, except
 * for loading to memory, which is done here through the file system. The outcome is reported only
 * through the handle.
 */
#include "zel/file/LoadSoundFile.h"

#include "zel/core/ZelEngine.h"
#include "zel/file/FileIOCallbacks.h"
#include "zel/file/FileInterface.h"
#include "zel/file/FileSystemInterface.h"
#include "zel/stream/StreamInterface.h"

#include <algorithm>

namespace zel {
namespace {

constexpr int32_t kReadPiece = 65536;
constexpr uint32_t kLoadModeMask = 0xFFFF;

} // namespace

void LoadSoundFile(DataHandle& handle, const char* path, int32_t decoderType, uint32_t flags, int32_t group) {
    ZelEngine* engine = ZelEngine::GetEngine();
    // The order matters as the flags overlap: 0x10001 loads in the background with mode 1 and
    // never reaches the memory branch, and 3 loads to memory without decoding.
    if (flags & kLoadAsyncFlag) {
        handle = engine->LoadDataSourceAsync(kStreamCFile, path, decoderType, nullptr, group,
                                             static_cast<uint16_t>(flags & kLoadModeMask));
    } else if (flags & kLoadToRamFlag) {
        LoadSoundFileToRam(handle, path, decoderType, group);
    } else if (flags == kLoadAndDecode) {
        const DataHandle file = engine->LoadDataSource(kStreamCFile, path, decoderType, nullptr, group);
        handle = engine->ConvertToRawSource(file);
    } else {
        handle = engine->LoadDataSource(kStreamCFile, path, decoderType, nullptr, group);
    }
}

void LoadSoundFileToRam(DataHandle& handle, const char* path, int32_t decoderType, int32_t group) {
    // Reset first, so each early return leaves the caller a default handle rather than an old one.
    handle = DataHandle();
    FileSystemInterface* fs = GetFileSystem();
    FileInterface* file = fs->Open(path, kModeRB);
    if (!file) return;
    int32_t size = 0;
    // The size comes from seeking to the end, so the file must be wound back before reading. An
    // empty file or a failed seek gets no memory.
    if (file->Seek(0, 2) == 0) size = file->Tell();
    auto* memory = size >= 1 && file->Seek(0, 0) == 0 ? static_cast<uint8_t*>(Alloc(size)) : nullptr;
    if (!memory) {
        fs->Close(file);
        return;
    }
    int32_t filled = 0;
    while (filled < size) {
        // Reads in pieces: 150000 bytes arrive as 65536, 65536 and 18928.
        const int32_t read = file->Read(memory + filled, 1, std::min(size - filled, kReadPiece));
        if (read <= 0) break;
        filled += read;
    }
    fs->Close(file);
    // A file that shrank since its size was taken keeps only the bytes it gave.
    if (filled < 1) {
        Free(memory);
        return;
    }
    handle = ZelEngine::GetEngine()->LoadMemoryBlock(memory, filled, decoderType, nullptr, group);
}

} // namespace zel
