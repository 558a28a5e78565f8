#pragma once

#include "lumora/collada/ResFileFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bdae {

// A place of a resource image the writer lays out: in the header, the data or a chunk.
struct SPlace {
    enum EKind : uint8_t { EP_HEADER, EP_DATA, EP_CHUNK };
    EKind kind = EP_DATA;
    uint32_t chunk = 0;
    uint32_t offset = 0; // within the header, the data or the chunk

    SPlace operator+(uint32_t bytes) const { return {kind, chunk, offset + bytes}; }
};

// Writes a resource image: the header, an offset table listing every reference written, the data,
// the chunks (each its own block or one block), the external-file record and the streamed region.
// Every value is written as 32-bit little-endian; a reference is the image's base plus the file
// offset of its target, worked out when the layout is known. Records are appended by kind and filled
// field by field.
class CImageWriter {
public:
    explicit CImageWriter(uint32_t base = lumora::collada::resimage::kLowBase);

    uint32_t getBase() const { return base_; }

    // Zeroed data, four-byte aligned.
    SPlace reserve(uint32_t bytes);
    // A NUL-terminated text in the data.
    SPlace addText(const std::string& text);
    void setU8(SPlace at, uint8_t value);
    void setU16(SPlace at, uint16_t value);
    void setU32(SPlace at, uint32_t value);
    void setI32(SPlace at, int32_t value) { setU32(at, static_cast<uint32_t>(value)); }
    void setF32(SPlace at, float value);

    // The word at `at` designates the target; the word is listed in the offset table. A header or
    // data word designates a chunk by the chunk's offset, which means the bytes four past the chunk's
    // start: such a target should be chunkPlace(k, 4) (anything else writes a value that matches no chunk).
    void setReference(SPlace at, SPlace target);
    // A text field: a reference to a new copy of the text; nothing for an empty text (null).
    void setText(SPlace at, const std::string& text);
    // A list field: the count at `at` and a reference to count zeroed records of the size after it;
    // answers the first record.
    SPlace setList(SPlace at, size_t count, uint32_t size);
    // A listed word holding a value of the caller's choice (cross references, damaged images).
    void setRawReference(SPlace at, uint32_t value);
    // An offset-table entry of the caller's choice, listed after those of the references.
    void addRawEntry(uint32_t value);

    // A chunk of the bytes; answers its index.
    uint32_t addChunk(const std::string& bytes);
    SPlace chunkPlace(uint32_t chunk, uint32_t offset) const { return {SPlace::EP_CHUNK, chunk, offset}; }
    void setSeparateChunks(bool separate) { separateChunks_ = separate; }

    void setRoot(SPlace root) {
        setReference({SPlace::EP_HEADER, 0, lumora::collada::resimage::kRootField}, root);
    }
    // The file a database image shares records with (read only when the base is 0).
    void setExternalFile(const std::string& name) { externalFile_ = name; }
    // Bytes at the end of the file that the loader leaves on disk.
    void setStreamedBytes(const std::string& bytes) { streamed_ = bytes; }
    // Marks the image as relocated already.
    void setRelocated(bool relocated) { relocated_ = relocated; }
    // Replaces a header field once the layout is done (for damaged images).
    void overrideHeaderField(uint32_t offset, uint32_t value) { overrides_.push_back({offset, value}); }

    // The whole image. The layout stays known afterwards for referenceOf.
    std::string finish();
    // The reference value that designates a place from the data (after finish).
    uint32_t referenceOf(SPlace place) const;
    uint32_t getDataStart() const { return dataStart_; }
    uint32_t getDataLimit() const { return dataLimit_; }

private:
    struct SReference {
        SPlace at;
        SPlace target;
        bool raw = false;
        uint32_t value = 0;
    };

    std::string& bytesOf(SPlace place);
    uint32_t fileOffset(SPlace place) const;
    uint32_t encode(const SReference& reference) const;
    void put(SPlace at, const void* bytes, uint32_t size);
    void writeHeader(std::string& image, uint32_t entryCount, uint32_t externalRecord) const;

    uint32_t base_;
    std::string header_;
    std::string data_;
    std::vector<std::string> chunks_;
    std::vector<SReference> references_;
    std::vector<uint32_t> rawEntries_;
    std::vector<std::pair<uint32_t, uint32_t>> overrides_;
    std::string externalFile_;
    std::string streamed_;
    bool separateChunks_ = true;
    bool relocated_ = false;

    // The layout, known after finish.
    uint32_t dataStart_ = 0;
    uint32_t dataLimit_ = 0;
    uint32_t totalSize_ = 0;
    std::vector<uint32_t> chunkOffsets_; // file offsets
};

// The archive entry of a .bdae that the quantized flag prefers.
inline const char* archiveEntryName(bool quantized) {
    return quantized ? lumora::collada::resimage::kQuantizedEntryName
                     : lumora::collada::resimage::kNotQuantizedEntryName;
}

} // namespace bdae
