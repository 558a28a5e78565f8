/*
 * Assembles a database image in memory from separate regions: header, data, chunks and streamed
 * bytes. Callers reserve space and fill fields through places, which are offsets within a region
 * and so survive its growth. References are only recorded at first, because the relocation table
 * lies before the data and its size depends on how many there are. finish then fixes the layout,
 * turns the recorded references into addresses, lists the position of each patched field in the
 * table, and joins the parts.
 */
#include "bdae/ImageWriter.h"

#include <cstring>
#include <stdexcept>

namespace bdae {
namespace {

namespace resimage = lumora::collada::resimage;

constexpr uint32_t kAlignment = 4;

// Rounds up to a multiple of four: 5 becomes 8, while 0 and 4 stay as they are. The mask works
// only for a power of two.
uint32_t aligned(uint32_t size) {
    return (size + kAlignment - 1) & ~(kAlignment - 1);
}

// Writes the low byte first whatever the host's byte order. The caller must make sure that four
// bytes exist at the offset.
void putU32(std::string& bytes, uint32_t offset, uint32_t value) {
    for (uint32_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

CImageWriter::CImageWriter(uint32_t base) : base_(base), header_(resimage::kHeaderSize, '\0') {}

// New space is zeroed, so fields that are never set read as zero. Rounding the size keeps the next
// reservation aligned. Reserving 0 bytes returns the current end, a place that the next
// reservation will share.
SPlace CImageWriter::reserve(uint32_t bytes) {
    const SPlace place{SPlace::EP_DATA, 0, static_cast<uint32_t>(data_.size())};
    data_.append(aligned(bytes), '\0');
    return place;
}

SPlace CImageWriter::addText(const std::string& text) {
    // The extra byte is the terminating zero: "abc" takes 4 bytes and "abcd" takes 8 after
    // rounding. Equal texts are not shared; each call adds another copy.
    const SPlace place = reserve(static_cast<uint32_t>(text.size()) + 1);
    put(place, text.data(), static_cast<uint32_t>(text.size()));
    return place;
}

std::string& CImageWriter::bytesOf(SPlace place) {
    switch (place.kind) {
    case SPlace::EP_HEADER:
        return header_;
    case SPlace::EP_CHUNK:
        return chunks_.at(place.chunk);
    default:
        return data_;
    }
}

void CImageWriter::put(SPlace at, const void* bytes, uint32_t size) {
    std::string& region = bytesOf(at);
    // Testing the size first keeps the subtraction from wrapping. In a region of 8 bytes, a 4-byte
    // field fits at offset 4 and throws at 5.
    if (size > region.size() || at.offset > region.size() - size)
        throw std::out_of_range("bdae: field outside its region");
    std::memcpy(&region[at.offset], bytes, size);
}

void CImageWriter::setU8(SPlace at, uint8_t value) {
    put(at, &value, 1);
}

void CImageWriter::setU16(SPlace at, uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
    put(at, bytes, 2);
}

void CImageWriter::setU32(SPlace at, uint32_t value) {
    std::string word(4, '\0');
    putU32(word, 0, value);
    put(at, word.data(), 4);
}

void CImageWriter::setF32(SPlace at, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    setU32(at, bits);
}

void CImageWriter::setText(SPlace at, const std::string& text) {
    // For an empty text neither a string nor a table entry is made, and the field is left
    // untouched.
    if (!text.empty()) setReference(at, addText(text));
}

// A list field is a count followed by a reference to the array. With a count of 0 the second word
// is not written and the returned place is a default one that must not be filled.
SPlace CImageWriter::setList(SPlace at, size_t count, uint32_t size) {
    setI32(at, static_cast<int32_t>(count));
    if (count == 0) return SPlace();
    const SPlace first = reserve(static_cast<uint32_t>(count) * size);
    setReference(at + 4, first);
    return first;
}

// The target's address is unknown until finish, so only the pair is kept. The field at `at` needs
// four bytes inside its region, and the value finish puts there replaces anything set earlier.
void CImageWriter::setReference(SPlace at, SPlace target) {
    references_.push_back({at, target, false, 0});
}

// The value goes into the field as given, without the base, but the field still gets its entry in
// the table.
void CImageWriter::setRawReference(SPlace at, uint32_t value) {
    references_.push_back({at, SPlace(), true, value});
}

// Adds a table entry alone; no field in the image is written for it.
void CImageWriter::addRawEntry(uint32_t value) {
    rawEntries_.push_back(value);
}

// The answer is the chunk number to use in places. The bytes are kept without padding, so chunks
// follow one another at their exact sizes.
uint32_t CImageWriter::addChunk(const std::string& bytes) {
    chunks_.push_back(bytes);
    return static_cast<uint32_t>(chunks_.size() - 1);
}

// Gives meaningful results only once finish has set dataStart_ and chunkOffsets_ for the current
// contents.
uint32_t CImageWriter::fileOffset(SPlace place) const {
    switch (place.kind) {
    case SPlace::EP_HEADER:
        return place.offset;
    case SPlace::EP_CHUNK:
        return chunkOffsets_.at(place.chunk) + place.offset;
    default:
        return dataStart_ + place.offset;
    }
}

uint32_t CImageWriter::referenceOf(SPlace place) const {
    return base_ + fileOffset(place);
}

uint32_t CImageWriter::encode(const SReference& reference) const {
    if (reference.raw) return reference.value;
    // From outside the chunks, a chunk is designated by its offset: the bytes after its first word.
    if (reference.target.kind == SPlace::EP_CHUNK && reference.at.kind != SPlace::EP_CHUNK)
        return referenceOf(reference.target) - resimage::kChunkReferenceSkip;
    return referenceOf(reference.target);
}

std::string CImageWriter::finish() {
    // Works on a copy so that the record appended below does not pile up in data_ when finish is
    // called again.
    std::string data = data_;
    uint32_t externalRecord = 0;
    if (base_ == resimage::kLowBase) {
        // Every database image carries an external-file record; a length below 2 names no file.
        externalRecord = static_cast<uint32_t>(data.size());
        // The length counts the terminating zero: a name of 3 characters gives 4 and a record of 8
        // bytes, and no name gives 0 and a record of 4.
        const uint32_t length = externalFile_.empty() ? 0 : static_cast<uint32_t>(externalFile_.size()) + 1;
        std::string record(4 + aligned(length), '\0');
        putU32(record, 0, length);
        std::memcpy(&record[4], externalFile_.data(), externalFile_.size());
        data += record;
    }
    const uint32_t entryCount = 1 + static_cast<uint32_t>(references_.size() + rawEntries_.size());
    // The table sits between header and data: with 3 references and 1 raw entry there are 5
    // entries, so the data starts 20 bytes after the header.
    dataStart_ = resimage::kHeaderSize + 4 * entryCount;
    dataLimit_ = dataStart_ + static_cast<uint32_t>(data.size());
    // Starts at the size of the directory, which comes before the chunks. With two chunks of 100
    // and 60 bytes, the first begins right after both directory entries and the second 100 bytes
    // later.
    uint32_t chunkRegion =
        chunks_.empty() ? 0 : resimage::kChunkDirectoryEntrySize * static_cast<uint32_t>(chunks_.size());
    chunkOffsets_.clear();
    for (const std::string& chunk : chunks_) {
        chunkOffsets_.push_back(dataLimit_ + chunkRegion);
        chunkRegion += static_cast<uint32_t>(chunk.size());
    }
    totalSize_ = dataLimit_ + chunkRegion + static_cast<uint32_t>(streamed_.size());

    // Words are written into copies of the regions, so a writer can be finished again.
    std::string header = header_;
    std::vector<std::string> chunks = chunks_;
    std::string table;
    table.resize(4 * size_t{entryCount});
    putU32(table, 0, base_); // entry 0: the image itself
    uint32_t entry = 1;
    for (const SReference& reference : references_) {
        std::string& region = reference.at.kind == SPlace::EP_HEADER  ? header
                              : reference.at.kind == SPlace::EP_CHUNK ? chunks.at(reference.at.chunk)
                                                                      : data;
        // The field receives the target's address, while the table receives the address of the
        // field itself, which is what has to be adjusted if the image moves.
        putU32(region, reference.at.offset, encode(reference));
        putU32(table, 4 * entry++, referenceOf(reference.at));
    }
    for (uint32_t value : rawEntries_)
        putU32(table, 4 * entry++, value);

    std::string image = header;
    // Comes after the references are patched, so the header's fixed fields win over a reference to
    // the same word. The external record is passed as a file offset, without the base.
    writeHeader(image, entryCount, dataStart_ + externalRecord);
    image += table;
    image += data;
    if (!chunks.empty()) {
        for (size_t k = 0; k < chunks.size(); ++k) {
            std::string directoryEntry(resimage::kChunkDirectoryEntrySize, '\0');
            putU32(directoryEntry, 0, static_cast<uint32_t>(chunks[k].size()));
            putU32(directoryEntry, 4, base_ + chunkOffsets_[k]);
            image += directoryEntry;
        }
        for (const std::string& chunk : chunks)
            image += chunk;
    }
    image += streamed_;
    // Applied last and by offset in the whole image, so an override can replace any word,
    // including header fields and table entries computed above.
    for (const auto& field : overrides_)
        putU32(image, field.first, field.second);
    return image;
}

// Uses the sizes and offsets that finish has just computed, so it cannot be called before them.
// `image` must already be as long as the header.
void CImageWriter::writeHeader(std::string& image, uint32_t entryCount, uint32_t externalRecord) const {
    std::memcpy(&image[resimage::kMagicField], resimage::kMagic, sizeof(resimage::kMagic));
    const uint16_t state = relocated_ ? resimage::kRelocatedBit : 0;
    image[resimage::kStateField] = static_cast<char>(state & 0xFF);
    image[resimage::kStateField + 1] = static_cast<char>(state >> 8);
    putU32(image, resimage::kTablePositionField, resimage::kHeaderSize);
    putU32(image, resimage::kTotalSizeField, totalSize_);
    putU32(image, resimage::kEntryCountField, entryCount);
    putU32(image, resimage::kBaseField, base_);
    putU32(image, resimage::kStringTableField, base_ + dataStart_);
    putU32(image, resimage::kExternalNameField, base_ == resimage::kLowBase ? externalRecord : 0);
    // What lies between the data and the streamed bytes: the directory and the chunks together, or
    // 0 without chunks.
    putU32(image, resimage::kChunkRegionSizeField,
           totalSize_ - dataLimit_ - static_cast<uint32_t>(streamed_.size()));
    putU32(image, resimage::kChunkCountField, static_cast<uint32_t>(chunks_.size()));
    putU32(image, resimage::kSeparateChunksField, separateChunks_ ? 1 : 0);
    putU32(image, resimage::kStreamedSizeField, static_cast<uint32_t>(streamed_.size()));
}

} // namespace bdae
