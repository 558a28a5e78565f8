/*
 * Turns the bitmap tags of a movie into BitmapCharacter entries of its dictionary. The two loaders
 * of pixel data read the header in stream order, weigh the size it asks for against the bytes left
 * in the tag, and only then inflate or copy. Every path of a loader ends in addBitmap(), with a
 * placeholder when the data is unusable, so the id stays known to later tags.
 * replaceBitmapTexture() works on a finished character instead, swapping in a texture from the
 * host.
 */
#include "plume/movie/BitmapLoaders.h"

#include "plume/base/HostInterface.h"
#include "plume/base/Image.h"
#include "plume/base/Inflate.h"
#include "plume/base/Log.h"
#include "plume/base/MemBuffer.h"
#include "plume/base/Stream.h"
#include "plume/base/String.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/render/BitmapInfo.h"

#include "lumora/video/ITexture.h"

#include <cstdint>

namespace plume {

namespace {

constexpr int kDefineBitsJpeg3 = 35;
constexpr int kLossless = 20;
constexpr int kFormatColorMapped = 3;
constexpr int kFormat16Bit = 4;
constexpr int kFormat32Bit = 5;
// zlib's deflate never shrinks data by more than this factor: a larger inflated size cannot come from
// the bytes in the tag.
constexpr int64_t kMaxInflateRatio = 1032;

void addBitmap(MovieDefinitionSub* movie, int id, BitmapInfo* info) {
    movie->addBitmapCharacter(id, new BitmapCharacter(movie->getPlayer(), info));
}

// Rows of the indexed and 16-bit formats are padded to 32 bits.
int64_t paddedRow(int64_t bytes) {
    // Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
    return (bytes + 3) & ~int64_t(3);
}

// The header values that decide the size and layout of the inflated data. tableEntries is 0 unless
// the format is colour mapped.
struct LosslessHeader {
    int id;
    int format;
    int width;
    int height;
    int tableEntries;
    bool alpha;
};

// The exact byte count convert() will read, in 64 bits because two 16-bit sides times 4 can pass
// the range of int. A colour-mapped 10 x 2 image with 16 entries and no alpha takes 16 * 3 + 12 *
// 2 = 72 bytes.
int64_t inflatedSize(const LosslessHeader& h) {
    const int64_t pixels = int64_t(h.width) * h.height;
    switch (h.format) {
    case kFormatColorMapped:
        return int64_t(h.tableEntries) * (h.alpha ? 4 : 3) + paddedRow(h.width) * h.height;
    case kFormat16Bit:
        return paddedRow(int64_t(h.width) * 2) * h.height;
    case kFormat32Bit:
        return pixels * 4;
    default:
        // Zero stands for an unknown format; the loader tells it from an empty image by the pixel
        // count.
        return 0;
    }
}

// `alpha` must match the image's own pixel size, 4 bytes for ImageRGBA and 3 for ImageRGB, or the
// offset lands in another pixel.
void writePixel(Image* image, int x, int y, const uint8_t* rgba, bool alpha) {
    uint8_t* out = image->scanline(y) + x * (alpha ? 4 : 3);
    out[0] = rgba[0];
    out[1] = rgba[1];
    out[2] = rgba[2];
    if (alpha) out[3] = rgba[3];
}

// Expects `data` to hold at least inflatedSize(h) bytes, since no read below is checked against
// the buffer's end.
void convert(const LosslessHeader& h, const uint8_t* data, Image* image) {
    const int tableStride = h.alpha ? 4 : 3;
    for (int y = 0; y < h.height; ++y) {
        for (int x = 0; x < h.width; ++x) {
            uint8_t rgba[4] = {0, 0, 0, 255};
            if (h.format == kFormat32Bit) {
                // Four bytes a pixel, alpha first and then red, green and blue; rows need no
                // padding here.
                const uint8_t* p = data + (int64_t(y) * h.width + x) * 4;
                if (!h.alpha) {
                    rgba[0] = p[1];
                    rgba[1] = p[2];
                    rgba[2] = p[3];
                } else if (p[0] != 0) {
                    // Premultiplied colour back to straight colour.
                    rgba[0] = uint8_t(p[1] * 255 / p[0]);
                    // With alpha 128 a stored 64 becomes 64 * 255 / 128 = 127.
                    rgba[1] = uint8_t(p[2] * 255 / p[0]);
                    rgba[2] = uint8_t(p[3] * 255 / p[0]);
                    rgba[3] = p[0];
                } else {
                    // Alpha 0 has a branch of its own because the division above would be by zero;
                    // the colour stays black.
                    rgba[3] = 0;
                }
            } else if (h.format == kFormat16Bit) {
                const uint8_t* p = data + paddedRow(int64_t(h.width) * 2) * y + x * 2;
                const unsigned v = p[0] | (p[1] << 8);
                rgba[0] = uint8_t((v >> 8) & 0xF8);
                rgba[1] = uint8_t((v >> 3) & 0xFC);
                rgba[2] = uint8_t((v << 3) & 0xFF);
            } else {
                // The indices follow the colour table. With 16 entries of 3 bytes and a width of
                // 10, pixel (2, 1) is at 48 + 12 + 2 = 62.
                const int index = data[int64_t(h.tableEntries) * tableStride + paddedRow(h.width) * y + x];
                if (index < h.tableEntries) {
                    const uint8_t* entry = data + index * tableStride;
                    for (int c = 0; c < tableStride; ++c)
                        rgba[c] = entry[c];
                } else {
                    // An index past the table is a pixel of zeros.
                    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
                }
            }
            writePixel(image, x, y, rgba, h.alpha);
        }
    }
}

// Up to `size` raw bytes into `out`, which grows with what the stream gives; the count read.
int32_t readGrowing(Stream* in, MemBuffer* out, int32_t size) {
    // Growing by chunks keeps a large claimed size from reserving memory that the stream never
    // fills. A size of 100000 is read as 65536 and then 34464 bytes.
    constexpr int32_t kChunk = 64 * 1024;
    out->resize(0);
    while (out->size() < size) {
        const int32_t before = out->size();
        const int32_t want = size - before < kChunk ? size - before : kChunk;
        out->resize(before + want);
        const int32_t got = in->readBytes(out->data() + before, want);
        out->resize(before + (got > 0 ? got : 0));
        // A short read means the stream has run out; the buffer was already cut back to what
        // arrived.
        if (got < want) break;
    }
    return out->size();
}

} // namespace

void jpegPlaceholderLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    // DefineBitsJPEG3 has a 32-bit offset to its alpha data after the id; it is read only to step
    // past it.
    if (tagCode == kDefineBitsJpeg3) in->readU32();
    if (movie->getCreateBitmaps() == 0) {
        if (tagCode == kDefineBitsJpeg3)
            logError("plume is not linked to jpeglib/zlib -- can't load jpeg/zipped image data!\n");
        else
            logError("plume is not linked to jpeglib -- can't load jpeg image data!\n");
    }
    addBitmap(movie, id, createPlaceholderBitmapInfo(1, 1));
}

void losslessBitmapLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    LosslessHeader h;
    h.id = in->readU16();
    h.format = in->readU8();
    h.width = in->readU16();
    h.height = in->readU16();
    h.alpha = tagCode != kLossless;
    // The table size is stored less one, so a byte of 255 means 256 entries. The byte exists only
    // in the colour-mapped format and must be read before the remaining tag bytes are counted.
    h.tableEntries = h.format == kFormatColorMapped ? in->readU8() + 1 : 0;
    const int64_t compressed = in->getTagBytesLeft();
    // The placeholder takes the real width and height, so the character keeps its proper bound
    // although no pixels are decoded.
    if (movie->getCreateBitmaps() != 0 || compressed == 0) {
        addBitmap(movie, h.id, createPlaceholderBitmapInfo(h.width, h.height));
        return;
    }
    const int64_t size = inflatedSize(h);
    if (size == 0 && int64_t(h.width) * h.height > 0) {
        // A format the player does not decode would leave a whole image unwritten.
        logError("error: bitmap %d has the unknown format %d; placeholder used\n", h.id, h.format);
        addBitmap(movie, h.id, createPlaceholderBitmapInfo(h.width, h.height));
        return;
    }
    // 100 compressed bytes can give at most 103200, so a header asking for more is refused before
    // anything is inflated. The INT32_MAX test keeps the casts to int32_t below in range.
    if (size > compressed * kMaxInflateRatio || size > INT32_MAX) {
        logError("error: bitmap %d of %d x %d pixels cannot come from %d bytes; placeholder used\n", h.id,
                 h.width, h.height, int(compressed));
        addBitmap(movie, h.id, createPlaceholderBitmapInfo(h.width, h.height));
        return;
    }
    MemBuffer data;
    // convert() reads the full size, so data that stops early is refused as a whole rather than
    // converted in part.
    if (size > 0 && inflateGrowing(in->getFile(), &data, int32_t(size), int32_t(compressed)) < size) {
        logError("error: bitmap %d: its pixel data ends after %d of %d bytes; placeholder used\n", h.id,
                 data.size(), int(size));
        addBitmap(movie, h.id, createPlaceholderBitmapInfo(h.width, h.height));
        return;
    }
    BitmapInfo* info = nullptr;
    if (h.alpha) {
        ImageRGBA image(h.width, h.height);
        if (size > 0) convert(h, data.data(), &image);
        info = createRGBABitmapInfo(&image);
    } else {
        ImageRGB image(h.width, h.height);
        if (size > 0) convert(h, data.data(), &image);
        info = createRGBBitmapInfo(&image);
    }
    addBitmap(movie, h.id, info);
}

void bitmapDataLoader(Stream* in, int, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    const int width = in->readU16();
    const int height = in->readU16();
    const bool compressed = in->readU8() != 0;
    const uint32_t length = in->readU32();
    const int64_t left = in->getTagBytesLeft();
    const int64_t limit = compressed ? left * kMaxInflateRatio : left;
    // Compared in 64 bits before any buffer grows; raw data may claim no more than the bytes left,
    // zipped data up to 1032 times as many.
    if (int64_t(length) > limit) {
        logError("error: bitmap %d claims %u bytes of data that its tag cannot hold; placeholder used\n", id,
                 length);
        addBitmap(movie, id, createPlaceholderBitmapInfo(width, height));
        return;
    }
    MemBuffer data;
    const int32_t got = compressed ? inflateGrowing(in->getFile(), &data, int32_t(length), int32_t(left))
                                   : readGrowing(in, &data, int32_t(length));
    if (got < int32_t(length)) {
        logError("error: bitmap %d: its data ends after %d of %u bytes; placeholder used\n", id, got, length);
        addBitmap(movie, id, createPlaceholderBitmapInfo(width, height));
        return;
    }
    // The bytes are handed over as they are, with no conversion to RGB or RGBA here.
    addBitmap(movie, id, createBitmapInfoFromData(width, height, &data));
}

void replaceBitmapTexture(const String& name, BitmapCharacter* bitmap) {
    BitmapInfo* info = bitmap->getBitmapInfo();
    HostInterface* host = getHostInterface();
    if (!info || !host) return;
    // The size goes in with the bitmap's current dimensions and is read back after the lookup for
    // the bitmap and texture sizes.
    HostInterface::Size size;
    size.width = info->getWidth();
    size.height = info->getHeight();
    lumora::video::ITexture* texture = host->findTexture(name.c_str(), &size);
    if (!texture) return;
    info->setSize(size.width, size.height);
    info->setTexture(texture);
    const int internalWidth = info->getInternalWidth();
    const int internalHeight = info->getInternalHeight();
    if (internalWidth > 0 && internalHeight > 0) {
        // The scale relates the host's texture to the internal size the bitmap had been using: a
        // texture 256 wide against an internal width of 128 gives 2.
        const float scaleU = float(size.textureWidth) / float(internalWidth);
        const float scaleV = float(size.textureHeight) / float(internalHeight);
        if (scaleU > 0 && scaleV > 0) info->setTextureScales(scaleU, scaleV);
    }
    // Gives back this function's reference, and only after setTexture() has had the texture.
    texture->drop();
}

} // namespace plume
