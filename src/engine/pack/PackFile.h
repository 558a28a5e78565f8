#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of a pack's table. Only entries of kind 'T' carry data; the others keep offset and size 0.
struct PackEntry {
    static constexpr uint8_t kData = 'T';

    uint8_t kind = 0;
    uint32_t offset = 0; // from the pack's data offset
    uint32_t size = 0;   // stored (compressed) bytes
    std::string name;    // path below the install folder
};

// The table of a pack file as PackReader::Open read it.
class PackFile {
public:
    void AllocateEntries(uint32_t count);
    void SetEntry(uint32_t index, uint8_t kind, const std::string& name, uint32_t offset, uint32_t size);

    uint32_t GetEntryCount() const { return uint32_t(entries_.size()); }
    const PackEntry& GetEntry(uint32_t index) const { return entries_[index]; }
    uint32_t GetDataOffset() const { return dataOffset_; }
    void SetDataOffset(uint32_t offset) { dataOffset_ = offset; }
    const std::string& GetPath() const { return path_; }
    void SetPath(const std::string& path) { path_ = path; }

private:
    std::vector<PackEntry> entries_;
    uint32_t dataOffset_ = 0;
    std::string path_;
};

// Reads pack files: a 16-byte header (data offset at 8, entry count at 12, little-endian), the entry
// table, then the entries' LZMA streams. Every failure is logged and answered with false.
class PackReader {
public:
    // How an extraction ended: written (or nothing to write), refused (the pack is damaged or hostile)
    // or not written (the pack is sound, the file could not be written whole, as on a full disk).
    enum Outcome : int32_t { ENTRY_DONE = 0, ENTRY_REFUSED = 1, ENTRY_NOT_WRITTEN = 2 };
    // The longest entry name a table may hold.
    static constexpr uint32_t kMaxNameLength = 1023;
    // The most an entry may unpack to, and all entries of a pack together: far above what the game's
    // packs hold (a few megabytes an entry), far below what a few kilobytes of stream can claim.
    static constexpr uint32_t kMaxEntryBytes = uint32_t(64) << 20;
    static constexpr uint64_t kMaxPackBytes = uint64_t(512) << 20;

    // Reads the table of the pack at path. A pack that cannot be opened leaves `pack` empty; a table
    // that is cut short or cannot fit in the file makes the pack damaged, and so does an entry name
    // that could write anywhere but a plain path below the install folder (an absolute path, a
    // backslash, an empty, "." or ".." folder) or over a file the game keeps there (a settings file,
    // a pack).
    bool Open(const std::string& path, PackFile& pack) const;
    // Before any entry is unpacked: false when an entry lies outside the file, would unpack past
    // kMaxEntryBytes, all of them past kMaxPackBytes, or an entry's way below the Documents-relative
    // folder passes a link (a folder or the file itself), which could take it outside the folder.
    bool CheckEntries(const PackFile& pack, const std::string& folder) const;
    // Decodes entry `index` and writes it to the Documents-relative folder + the entry's name. Entries
    // without data are skipped. Refused: a name Open refuses or whose way passes a link, stored bytes
    // outside the file, that cannot be read, would unpack past kMaxEntryBytes (checked before
    // decoding) or do not decode to their full size. Not written: the file cannot be written whole.
    Outcome ExtractEntry(const PackFile& pack, uint32_t index, const std::string& folder) const;
};
