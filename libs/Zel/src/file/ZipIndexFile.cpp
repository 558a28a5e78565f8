/*
 * Opens an archive, looks for a tagged trailer in its last 8 bytes and, if there is one, gives
 * bounded reads of the index block before it. The state tells the caller which case it has:
 * CZipReader reads the block, scans the headers or gives up.
 */
#include "zel/file/ZipIndexFile.h"

#include "zel/core/LittleEndian.h"
#include "zel/file/FileIOCallbacks.h"
#include "zel/file/FileInterface.h"
#include "zel/file/FileSystemInterface.h"

#include <cstring>

namespace zel {
namespace {

constexpr char kTag[4] = {'Z', 'E', 'T', '_'};
constexpr int32_t kTrailerSize = 8;

} // namespace

// Uses OpenFile, which takes no lock, since a bank's constructor gets here with the file system's
// lock held.
ZipIndexFile::ZipIndexFile(const char* path, int32_t mode) : mode_(mode) {
    if (!path) return;
    FileSystemInterface* fs = GetFileSystem();
    switch (mode_) {
    case kRead:
        file_ = fs->OpenFile(path, kModeRB);
        // Moves to the block's first byte: a stored length of 108 means a block of 100, which
        // starts 108 bytes before the end.
        if (file_ && ReadTrailer()) file_->Seek(-blockSize_ - kTrailerSize, 2);
        break;
    case kAppend:
        file_ = fs->OpenFile(path, kModeRPlusB);
        if (!file_) break;
        if (ReadTrailer()) {
            CloseWithoutTrailer(); // an archive with an index is refused
        } else {
            file_->Seek(0, 2);
        }
        break;
    case kCreate:
        file_ = fs->OpenFile(path, kModeWPlusB);
        if (file_) state_ = kNoTrailer;
        break;
    default:
        break;
    }
}

ZipIndexFile::~ZipIndexFile() {
    Close();
}

// A file too short for a trailer, or with another tag, is an ordinary archive and gets kNoTrailer.
bool ZipIndexFile::ReadTrailer() {
    uint8_t trailer[kTrailerSize];
    if (file_->Seek(-kTrailerSize, 2) != 0 || file_->Read(trailer, 1, kTrailerSize) != kTrailerSize) {
        state_ = kNoTrailer;
        return false;
    }
    if (std::memcmp(trailer, kTag, sizeof(kTag)) != 0) {
        state_ = kNoTrailer;
        return false;
    }
    const uint32_t length = ReadLE32(trailer + sizeof(kTag));
    // The length includes the trailer, so 8 or less leaves no block. The state then stays kClosed,
    // and CZipReader neither reads an index nor scans.
    if (length <= static_cast<uint32_t>(kTrailerSize) || length > static_cast<uint32_t>(INT32_MAX))
        return false;
    blockSize_ = static_cast<int32_t>(length) - kTrailerSize;
    state_ = kTrailerFound;
    return true;
}

bool ZipIndexFile::ReadBytes(void* buffer, int32_t count) {
    if (mode_ != kRead || state_ != kTrailerFound || !file_ || count < 0) return false;
    // Written as a subtraction so that a large count can't overflow; bytesCounted_ never exceeds
    // blockSize_.
    if (count > blockSize_ - bytesCounted_) return false; // the block ends at the tag
    const int32_t read = file_->Read(buffer, 1, count);
    bytesCounted_ += read;
    return read == count;
}

bool ZipIndexFile::ReadU32(uint32_t& value) {
    uint8_t bytes[4];
    if (!ReadBytes(bytes, sizeof(bytes))) return false;
    value = ReadLE32(bytes);
    return true;
}

bool ZipIndexFile::ReadU16(uint16_t& value) {
    uint8_t bytes[2];
    if (!ReadBytes(bytes, sizeof(bytes))) return false;
    value = ReadLE16(bytes);
    return true;
}

// Safe to repeat, as the destructor does: after the first call file_ is null and the state
// kClosed, so no second trailer is written.
void ZipIndexFile::Close() {
    if (file_ && state_ != kClosed && (mode_ == kAppend || mode_ == kCreate)) {
        uint8_t trailer[kTrailerSize];
        std::memcpy(trailer, kTag, sizeof(kTag));
        const uint32_t length = static_cast<uint32_t>(bytesCounted_) + kTrailerSize;
        WriteLE32(trailer + sizeof(kTag), length);
        file_->Write(trailer, 1, kTrailerSize);
    }
    CloseWithoutTrailer();
}

void ZipIndexFile::CloseWithoutTrailer() {
    if (file_) CloseFileObject(file_);
    file_ = nullptr;
    state_ = kClosed;
}

} // namespace zel
