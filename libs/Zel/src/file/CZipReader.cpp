/*
 * Builds a name index of a bank once, at construction, and later answers lookups from memory with
 * a data offset and size. The constructor prefers the index block at the end of the file; without
 * one it walks the local headers from offset 0 and asks the central directory for sizes that a
 * header leaves open. Both routes end in Store, which derives the map key, and FindEntry folds
 * case and cuts paths under the same two flags. No entry data is read here: the caller opens the
 * bank and reads at the offset.
 */
#include "zel/file/CZipReader.h"

#include "zel/core/LittleEndian.h"
#include "zel/file/FileIOCallbacks.h"
#include "zel/file/FileInterface.h"
#include "zel/file/FileSystemInterface.h"
#include "zel/file/ZipIndexFile.h"

namespace zel {
namespace {

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kIndexedSignature = 0x05044c51;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kDescriptorSignature = 0x08074b50;
constexpr int32_t kDescriptorSize = 12; // CRC and both sizes, behind an optional signature
constexpr int32_t kLocalHeaderSize = 30;
constexpr int32_t kCentralHeaderSize = 46;
constexpr int32_t kEndRecordSize = 22;
// The end record holds the comment's length in 16 bits, so no comment is longer.
constexpr int32_t kLongestComment = 0xFFFF;
// Name buffers have this size and also hold the terminating null, so the longest accepted name is
// 1023 bytes.
constexpr int32_t kNameLimit = 1024;
constexpr uint16_t kDataDescriptorFlag = 1 << 3;
constexpr uint16_t kMethodStored = 0;
// Fill the header fields that the index block does not carry.
constexpr uint16_t kUnknown16 = 0xFFFF;
constexpr uint32_t kUnknown32 = 0xFFFFFFFF;

// Reads each field at its file offset instead of copying the struct, whose padding differs: the
// CRC is at byte 14 in the file, but alignment normally puts it at 16 in memory. Needs 30 readable
// bytes.
SZipFileHeader ParseLocalHeader(const uint8_t* raw) {
    SZipFileHeader header;
    header.signature = ReadLE32(raw);
    header.versionNeeded = ReadLE16(raw + 4);
    header.generalPurposeFlags = ReadLE16(raw + 6);
    header.compressionMethod = ReadLE16(raw + 8);
    header.lastModTime = ReadLE16(raw + 10);
    header.lastModDate = ReadLE16(raw + 12);
    header.crc32 = ReadLE32(raw + 14);
    header.compressedSize = ReadLE32(raw + 18);
    header.uncompressedSize = ReadLE32(raw + 22);
    header.fileNameLength = ReadLE16(raw + 26);
    header.extraFieldLength = ReadLE16(raw + 28);
    return header;
}

// Changes A to Z only, so the bytes of multibyte UTF-8 characters stay as they are.
void LowerAscii(ZelString& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

} // namespace

// The sizes and CRC of the central directory's records by local header offset, read on the first
// entry that needs them and kept for the rest of the scan.
class CZipReader::CentralDirectory {
public:
    // Borrows the scan's own file, so every read here moves the scan's position; TakeSizes puts it
    // back.
    explicit CentralDirectory(FileInterface* file) : file_(file) {}

    // Takes the entry's sizes and CRC from its record; false when there is none. The file's position is
    // kept.
    bool TakeSizes(int32_t headerOffset, SZipFileHeader& header) {
        if (!read_) {
            const int32_t resume = file_->Tell();
            if (resume < 0) return false;
            // Set before reading, so a directory that can't be read is tried once and later
            // entries simply miss.
            read_ = true;
            ReadRecords();
            if (file_->Seek(resume, 0) != 0) return false;
        }
        const auto found = records_.find(headerOffset);
        if (found == records_.end()) return false;
        header.crc32 = found->second.crc32;
        header.compressedSize = found->second.compressedSize;
        header.uncompressedSize = found->second.uncompressedSize;
        return true;
    }

private:
    struct Record {
        uint32_t crc32;
        uint32_t compressedSize;
        uint32_t uncompressedSize;
    };

    // Finds the end record, then follows the directory it points to. Any failure just stops the
    // reading; records taken so far stay usable.
    void ReadRecords() {
        if (file_->Seek(0, 2) != 0) return;
        const int32_t fileSize = file_->Tell();
        // The end record lies within the last 22 bytes plus the longest comment.
        const int32_t tail =
            fileSize < kEndRecordSize + kLongestComment ? fileSize : kEndRecordSize + kLongestComment;
        if (tail < kEndRecordSize) return;
        ZelString bytes(static_cast<size_t>(tail), '\0');
        if (file_->Seek(fileSize - tail, 0) != 0 || file_->Read(&bytes[0], 1, tail) != tail) return;
        // Goes backwards from the last place where a whole record fits, so the signature nearest
        // the end wins. In a 100-byte file the search starts at 78, which is a hit at once when
        // there is no comment.
        for (int32_t at = tail - kEndRecordSize; at >= 0; --at) {
            const auto* end = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
            if (ReadLE32(end) != kEndSignature) continue;
            // The end record has the total entry count at byte 10 and the directory's file offset
            // at byte 16.
            const uint16_t count = ReadLE16(end + 10);
            int32_t position = static_cast<int32_t>(ReadLE32(end + 16));
            for (uint16_t record = 0; record < count; ++record) {
                uint8_t central[kCentralHeaderSize];
                if (position < 0 || file_->Seek(position, 0) != 0 ||
                    file_->Read(central, 1, kCentralHeaderSize) != kCentralHeaderSize ||
                    ReadLE32(central) != kCentralSignature)
                    break;
                // Byte 42 holds the offset of the entry's local header, the one thing the scan
                // knows for sure about its entry. If two records give the same offset, emplace
                // keeps the first.
                records_.emplace(
                    static_cast<int32_t>(ReadLE32(central + 42)),
                    Record{ReadLE32(central + 16), ReadLE32(central + 20), ReadLE32(central + 24)});
                // Name, extra field and comment follow the fixed part. With an 8-byte name and
                // nothing else, the next record starts 54 bytes on.
                position += kCentralHeaderSize + ReadLE16(central + 28) + ReadLE16(central + 30) +
                            ReadLE16(central + 32);
            }
            return;
        }
    }

    FileInterface* file_;
    bool read_ = false;
    std::map<int32_t, Record, std::less<int32_t>, ZelStlAllocator<std::pair<const int32_t, Record>>> records_;
};

CZipReader::CZipReader(const char* path, bool ignoreCase, bool ignorePaths)
    : ignoreCase_(ignoreCase), ignorePaths_(ignorePaths) {
    ZipIndexFile indexFile(path, ZipIndexFile::kRead);
    switch (indexFile.GetState()) {
    case ZipIndexFile::kNoTrailer: {
        indexFile.CloseWithoutTrailer();
        // The scan gets a fresh handle, which starts at offset 0. It uses OpenFile rather than
        // Open because readers are built under the file system's lock, which Open would take
        // again.
        scanFile_ = GetFileSystem()->OpenFile(path, kModeRB);
        if (!scanFile_) break;
        valid_ = true;
        name_ = scanFile_->GetFilePath();
        CentralDirectory central(scanFile_);
        // Ends at the first header that doesn't parse, normally the start of the central
        // directory. Entries stored before that stay, and the reader is valid even with none.
        while (ScanLocalHeader(central)) {
        }
        break;
    }
    case ZipIndexFile::kTrailerFound:
        indexed_ = true;
        ReadIndexBlock(indexFile);
        // The name has to be copied while indexFile is open; its file is gone when the constructor
        // returns.
        name_ = indexFile.GetFile()->GetFilePath();
        valid_ = true;
        break;
    default:
        break;
    }
}

CZipReader::~CZipReader() {
    // Set only on the scanning route. CloseFileObject takes no lock, which matters as SetArchive
    // deletes readers with the lock held.
    if (scanFile_) CloseFileObject(scanFile_);
}

// Fills the entry's names and files it under simpleFileName. With both flags set, "Sfx/Door.wav"
// gives path "sfx/" and key "door.wav"; with ignoreCase_ alone the key is "sfx/door.wav". A later
// entry with the same key replaces the earlier one, and nameless entries are dropped.
void CZipReader::Store(SZipFileEntry& entry, const char* zipName) {
    if (entry.header.fileNameLength == 0) return;
    entry.zipFileName = zipName;
    if (ignoreCase_) LowerAscii(entry.zipFileName);
    const size_t slash = entry.zipFileName.rfind('/');
    entry.simpleFileName = slash == ZelString::npos ? entry.zipFileName : entry.zipFileName.substr(slash + 1);
    entry.path = slash == ZelString::npos ? ZelString() : entry.zipFileName.substr(0, slash + 1);
    if (!ignorePaths_) entry.simpleFileName = entry.zipFileName;
    index_[entry.simpleFileName] = entry;
}

// Expects the file at a local header and, when it returns true, leaves it at the next one. False
// ends the scan.
bool CZipReader::ScanLocalHeader(CentralDirectory& central) {
    const int32_t headerOffset = scanFile_->Tell();
    uint8_t raw[kLocalHeaderSize];
    if (scanFile_->Read(raw, 1, kLocalHeaderSize) != kLocalHeaderSize) return false;
    SZipFileEntry entry;
    entry.header = ParseLocalHeader(raw);
    if (entry.header.signature != kLocalSignature && entry.header.signature != kIndexedSignature)
        return false;
    if (entry.header.fileNameLength >= kNameLimit) return false;
    char name[kNameLimit];
    if (scanFile_->Read(name, 1, entry.header.fileNameLength) != entry.header.fileNameLength) return false;
    name[entry.header.fileNameLength] = '\0';
    if (scanFile_->Seek(entry.header.extraFieldLength, 1) != 0) return false;
    // The data descriptor follows the data: only the central directory tells the sizes here.
    if ((entry.header.generalPurposeFlags & kDataDescriptorFlag) &&
        !central.TakeSizes(headerOffset, entry.header))
        return false;
    // TakeSizes has restored the position by now, so this is the first data byte. Seeks take a
    // signed 32-bit offset, hence the limit on the size.
    entry.fileDataPosition = scanFile_->Tell();
    if (entry.fileDataPosition < 0 || entry.header.compressedSize > static_cast<uint32_t>(INT32_MAX))
        return false;
    if (scanFile_->Seek(static_cast<int32_t>(entry.header.compressedSize), 1) != 0) return false;
    // Stored before the descriptor is skipped, so an entry whose descriptor is cut off is still
    // found.
    Store(entry, name);
    return !(entry.header.generalPurposeFlags & kDataDescriptorFlag) || SkipDataDescriptor();
}

// The first four bytes decide the length: if they are the signature, 12 bytes follow; otherwise
// they were the CRC itself and 8 remain.
bool CZipReader::SkipDataDescriptor() {
    uint8_t first[4];
    if (scanFile_->Read(first, 1, sizeof(first)) != sizeof(first)) return false;
    const int32_t rest = ReadLE32(first) == kDescriptorSignature ? kDescriptorSize : kDescriptorSize - 4;
    return scanFile_->Seek(rest, 1) == 0;
}

// Each record is a name length, the name, the data position, flags, method, both sizes and the
// extra length: 22 bytes plus the name, so 27 for "a.wav". ReadBytes refuses to pass the block's
// end, so a count that is too high ends the loop, and complete records before it are kept.
void CZipReader::ReadIndexBlock(ZipIndexFile& indexFile) {
    uint32_t count = 0;
    if (!indexFile.ReadU32(count)) return;
    char name[kNameLimit];
    for (uint32_t n = 0; n < count; ++n) {
        uint32_t nameLength = 0;
        if (!indexFile.ReadU32(nameLength) || nameLength >= kNameLimit) return;
        uint32_t position = 0;
        SZipFileEntry entry;
        SZipFileHeader& header = entry.header;
        if (!indexFile.ReadBytes(name, static_cast<int32_t>(nameLength)) || !indexFile.ReadU32(position) ||
            !indexFile.ReadU16(header.generalPurposeFlags) || !indexFile.ReadU16(header.compressionMethod) ||
            !indexFile.ReadU32(header.compressedSize) || !indexFile.ReadU32(header.uncompressedSize) ||
            !indexFile.ReadU16(header.extraFieldLength))
            return;
        name[nameLength] = '\0';
        header.signature = kIndexedSignature;
        header.versionNeeded = kUnknown16;
        header.lastModTime = kUnknown16;
        header.lastModDate = kUnknown16;
        header.crc32 = kUnknown32;
        header.fileNameLength = static_cast<uint16_t>(nameLength);
        entry.fileDataPosition = static_cast<int32_t>(position);
        Store(entry, name);
    }
}

// Leaves offset and size untouched when it returns false. With ignorePaths_, both kinds of slash
// end a directory here.
bool CZipReader::FindEntry(const char* name, int32_t& offset, int32_t& size) {
    if (!name) return false;
    ZelString key(name);
    if (ignorePaths_) {
        const size_t separator = key.find_last_of("/\\");
        if (separator != ZelString::npos) key.erase(0, separator + 1);
    }
    if (ignoreCase_) LowerAscii(key);
    const auto found = index_.find(key);
    // The caller reads the bytes straight from the bank with no decompression, so only stored
    // entries can be served.
    if (found == index_.end() || found->second.header.compressionMethod != kMethodStored) return false;
    if (found->second.header.uncompressedSize > static_cast<uint32_t>(INT32_MAX)) return false;
    offset = found->second.fileDataPosition;
    size = static_cast<int32_t>(found->second.header.uncompressedSize);
    return true;
}

} // namespace zel
