#include "plume/text/FntFontEntity.h"

#include "plume/base/File.h"
#include "plume/base/Finite.h"
#include "plume/text/FontUnits.h"

#include <cstring>
#include <limits>

namespace plume {

namespace {

constexpr size_t kFixedHeader = 40;
constexpr size_t kOffsetBytes = 4;
constexpr size_t kRecordHead = 4; // left, right
constexpr size_t kPixelBytes = 4;
constexpr uint8_t kRunFlag = 0x80;
constexpr uint8_t kCountMask = 0x7F;

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t bigEndian16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

} // namespace

fnt_font_entity::fnt_font_entity(bitmap_glyph_provider* owner, const String& path, bool preload)
    : bitmap_font_entity(owner, path), file_(new File(path.c_str(), "rb")) {
    if (!file_->isOpen() || !readHeader()) {
        header_ = Header();
        file_.reset();
        return;
    }
    height_ = float(header_.nominalSize) * (kUnitsPerEm / float(header_.nominalSize));
    if (!preload) return;
    preloaded_.resize(size_t(fileLength_) - headerBytes_.size());
    if (!preloaded_.empty() &&
        file_->read(preloaded_.data(), int32_t(preloaded_.size())) != int32_t(preloaded_.size()))
        header_ = Header(); // cut short while reading: no glyphs
    file_.reset();
}

fnt_font_entity::~fnt_font_entity() = default;

bool fnt_font_entity::readHeader() {
    if (file_->seekToEnd() != 0) return false;
    fileLength_ = file_->tell();
    if (fileLength_ < int64_t(kFixedHeader) || file_->seek(0) != 0) return false;
    uint8_t fixed[kFixedHeader];
    if (file_->read(fixed, int32_t(kFixedHeader)) != int32_t(kFixedHeader)) return false;
    header_.count = bigEndian32(fixed + 12);
    header_.cellWidth = int32_t(bigEndian32(fixed + 16));
    header_.cellHeight = int32_t(bigEndian32(fixed + 20));
    header_.baseline = int32_t(bigEndian32(fixed + 24));
    header_.nominalSize = int32_t(bigEndian32(fixed + 28));
    header_.spacing = int32_t(bigEndian32(fixed + 32));
    header_.firstCode = bigEndian32(fixed + 36);
    // A size of 0 would divide by zero; a cell of no pixels holds no glyph.
    if (header_.nominalSize == 0 || header_.cellWidth <= 0 || header_.cellHeight <= 0) return false;
    const uint64_t size = kFixedHeader + kOffsetBytes * (uint64_t(header_.count) + 1);
    if (size > uint64_t(fileLength_)) return false;
    headerBytes_.resize(size_t(size));
    return file_->seek(0) == 0 && file_->read(headerBytes_.data(), int32_t(size)) == int32_t(size);
}

bool fnt_font_entity::readRecord(uint32_t index) {
    const uint8_t* offsets = headerBytes_.data() + kFixedHeader;
    const uint32_t begin = bigEndian32(offsets + kOffsetBytes * index);
    const uint32_t end = bigEndian32(offsets + kOffsetBytes * (index + 1));
    // Records lie after the header and inside the file.
    if (begin >= end || begin < headerBytes_.size() || end > uint64_t(fileLength_)) return false;
    record_.resize(end - begin);
    if (file_)
        return file_->seek(int32_t(begin)) == 0 &&
               file_->read(record_.data(), int32_t(end - begin)) == int32_t(end - begin);
    const size_t from = begin - headerBytes_.size();
    if (from + record_.size() > preloaded_.size()) return false;
    std::memcpy(record_.data(), preloaded_.data() + from, record_.size());
    return true;
}

bool fnt_font_entity::decode() {
    const uint64_t cellPixels = uint64_t(header_.cellWidth) * uint64_t(header_.cellHeight);
    // A packet of one header byte and one pixel covers at most 128 pixels: a cell the record cannot fill
    // is not allocated.
    const uint64_t packetBytes = 1 + kPixelBytes;
    if (cellPixels > (record_.size() - kRecordHead) / packetBytes * (kCountMask + 1) ||
        cellPixels > std::numeric_limits<size_t>::max() / kPixelBytes)
        return false;
    pixels_.resize(size_t(cellPixels) * kPixelBytes);
    size_t in = kRecordHead, out = 0;
    while (out < pixels_.size()) {
        if (in >= record_.size()) return false;
        const uint8_t packet = record_[in++];
        const size_t count = size_t(packet & kCountMask) + 1;
        const size_t bytes = count * kPixelBytes;
        // A packet that runs past the cell or past the record gives no glyph.
        if (out + bytes > pixels_.size()) return false;
        if (packet & kRunFlag) {
            if (in + kPixelBytes > record_.size()) return false;
            for (size_t i = 0; i < count; ++i)
                std::memcpy(&pixels_[out + i * kPixelBytes], &record_[in], kPixelBytes);
            in += kPixelBytes;
        } else {
            if (in + bytes > record_.size()) return false;
            std::memcpy(&pixels_[out], &record_[in], bytes);
            in += bytes;
        }
        out += bytes;
    }
    return true;
}

int fnt_font_entity::get_char_image(BitmapGlyphImage* image, uint32_t code, int size,
                                    BitmapGlyphMetrics* metrics) {
    if (headerBytes_.empty() || size <= 0 || code < header_.firstCode) return 0;
    const uint32_t index = code - header_.firstCode;
    if (index >= header_.count || !readRecord(index) || record_.size() < kRecordHead || !decode()) return 0;
    const int left = bigEndian16(record_.data());
    const int right = bigEndian16(record_.data() + 2);
    image->pitch = int(kPixelBytes) * header_.cellWidth;
    image->width = header_.cellWidth;
    image->height = header_.cellHeight;
    image->pixels = pixels_.data();
    metrics->left = left;
    metrics->baseline = header_.baseline;
    metrics->width = header_.cellWidth;
    metrics->height = header_.cellHeight;
    // Summed wider than int and saturated: a damaged spacing must not overflow.
    const double pixels = double(header_.spacing) + right - left + 1;
    metrics->advance = saturatedInt(kUnitsPerEm / float(size) * float(pixels));
    return 1;
}

} // namespace plume
