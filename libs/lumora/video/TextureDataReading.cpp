// readTextureData: moves a file's pixel data into a texture through one of three readers, which differ
// only in how much they read at a time (everything, a face, a level).
#include "lumora/video/ITextureDataInfo.h"

#include "lumora/core/Printer.h"
#include "lumora/video/PixelConversion.h"
#include "lumora/video/TextureDataLayout.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

namespace lumora {
namespace video {
namespace {

using detail::texturedata::CFileLayout;
using detail::texturedata::levelDimension;
using detail::texturedata::sourceExtent;

// File reads take a signed 32-bit byte count, so a larger block is refused before the cast in
// readBlock.
constexpr uint64_t kLargestRead = std::numeric_limits<int32_t>::max();

// What the setup in readTextureData decides and the reader then works from. The info and
// description are held by reference and must outlive the state.
struct SReadState {
    SReadState(io::IReadFile* file, const ITextureDataInfo& info, const STextureDesc& desc, ITexture* texture)
        : file(file), info(info), desc(desc), texture(texture), layout(info, desc) {}

    io::IReadFile* file;
    const ITextureDataInfo& info;
    const STextureDesc& desc;
    ITexture* texture;
    CFileLayout layout;
    // Where level 0 of face 0 is mapped. The whole-data reader fills all of the client copy
    // through it, and the per-level reader starts from it.
    uint8_t* mapped = nullptr;
    uint32_t access = ETA_WRITE;
    // The file's data when it cannot go straight into the texture: faces laid out by the file's face
    // size.
    std::unique_ptr<uint8_t[]> buffer;
    // Size of buffer in bytes; it comes from the file's description, so offsets into the buffer
    // are checked against it.
    uint64_t bufferSize = 0;
    // The pixels must pass through pixel_format::convert, either in place in the texture or from
    // buffer into it.
    bool convert = false;
    bool swap = false;
    bool flip = false;
    // Levels copied into each face.
    uint32_t keptLevels = 1;
};

// The shared frame of the three readers: run drives the order, while begin and advance decide what
// is read when. Copying is disabled because a reader stands for one pass through the file, whose
// position moves as it reads.
class CTextureDataReader {
public:
    explicit CTextureDataReader(SReadState& state) : s_(state) {}
    virtual ~CTextureDataReader() = default;
    CTextureDataReader(const CTextureDataReader&) = delete;
    CTextureDataReader& operator=(const CTextureDataReader&) = delete;

    bool run() {
        // A false from begin has two meanings, told apart by error_: a failed read, or data that
        // is complete in the texture and needs no further step.
        if (!begin()) return !error_;
        for (uint32_t face = 0; face < s_.texture->getFaceCount(); ++face)
            for (uint32_t level = 0; level < s_.keptLevels; ++level) {
                // This must come before the conversion, because advance sets destination_, which
                // convertLevel writes to and, without a buffer, also reads from.
                if (!advance(face, level)) return false;
                if ((s_.convert || s_.flip) && !convertLevel(face, level)) return false;
            }
        return !error_;
    }

protected:
    // Reads what comes first; false when nothing is left to do (or a read failed).
    virtual bool begin() = 0;
    // Reads what face and level need, if anything, and points the destination at the level.
    virtual bool advance(uint32_t face, uint32_t level) = 0;

    // Returns false so that callers can log, record the error and leave in one statement.
    bool fail() {
        error_ = true;
        os::Printer::logf(ELL_ERROR, "loading %s: read error", s_.file->getFileName());
        return false;
    }

    bool readBlock(void* to, uint64_t count) {
        if (count > kLargestRead) return fail();
        const int32_t bytes = static_cast<int32_t>(count);
        // A short read counts as an error, so a truncated file does not pass as a loaded texture.
        if (s_.file->read(to, bytes) != bytes) return fail();
        // Bytes are swapped where they were read to, before any conversion looks at the
        // components. Without a buffer that place is texture memory, so the mapping must be
        // readable as well.
        if (s_.swap) pixel_format::swapComponentBytes(s_.desc.PixelFormat, to, bytes, false, to);
        return true;
    }

    bool passOver(uint64_t count) {
        if (count == 0) return true;
        // The target is summed in 64 bits and compared with the file size before it is narrowed
        // for seek, so a huge count ends as a read error instead of wrapping to an earlier
        // position.
        const int64_t target = int64_t(s_.file->getPos()) + int64_t(count);
        if (target > s_.file->getSize() || !s_.file->seek(static_cast<int32_t>(target))) return fail();
        return true;
    }

    // With a face size of 85 and level 1 at offset 64, level 1 of face 2 starts at 2 * 85 + 64 =
    // 234.
    uint64_t bufferOffset(uint32_t face, uint32_t level) const {
        return face * s_.layout.getFaceSize() + s_.layout.getLevelOffset(level);
    }

    // File bytes into the buffer; a place outside it is a read error.
    bool readIntoBuffer(uint64_t offset, uint64_t count) {
        // The offset is tested first so that the subtraction cannot wrap below zero; adding offset
        // and count instead could overflow.
        if (offset > s_.bufferSize || count > s_.bufferSize - offset) return fail();
        return readBlock(s_.buffer.get() + offset, count);
    }

    // Bytes of the kept levels of one face in the texture.
    uint64_t keptTextureBytes() const {
        // Levels are summed from 0 upward, so the total matches one run of data starting at the
        // face's level 0.
        uint64_t bytes = 0;
        for (uint32_t level = 0; level < s_.keptLevels; ++level)
            bytes += s_.texture->getLevelSize(level);
        return bytes;
    }

    SReadState& s_;
    uint8_t* destination_ = nullptr;

private:
    // Converts one level, row order included. With a buffer the source is the file layout's place
    // for that level, with the file's pitch; without one, source and destination are the same
    // texture memory and share its pitch.
    bool convertLevel(uint32_t face, uint32_t level) {
        ITexture& texture = *s_.texture;
        const uint32_t width = levelDimension(texture.getWidth(), level);
        // The slices of a volume are handled as one tall image: a texture 8 high and 4 deep has 4
        // * 2 = 8 rows at level 1.
        const uint32_t rows =
            levelDimension(texture.getHeight(), level) * levelDimension(texture.getDepth(), level);
        const uint32_t destinationPitch = texture.getLevelPitch(level);
        const uint8_t* source = destination_;
        uint32_t sourcePitch = destinationPitch;
        if (s_.buffer) {
            const uint64_t offset = bufferOffset(face, level);
            sourcePitch = s_.layout.getPitch(level);
            // The decoder may read more than the level's nominal bytes, so the full extent must
            // lie inside the buffer before the conversion starts.
            const uint64_t extent = sourceExtent(s_.desc.PixelFormat, sourcePitch, width, rows);
            if (offset > s_.bufferSize || extent > s_.bufferSize - offset) return fail();
            source = s_.buffer.get() + offset;
        }
        if (pixel_format::convert(s_.desc.PixelFormat, source, sourcePitch, texture.getPixelFormat(),
                                  destination_, destinationPitch, width, rows, s_.flip))
            return true;
        error_ = true;
        return false;
    }

    bool error_ = false;
};

// Everything in one read: the file's data size into the buffer, or the texture's whole client copy.
class CWholeDataReader : public CTextureDataReader {
public:
    using CTextureDataReader::CTextureDataReader;

private:
    // Does all the reading up front. Asking for conversion or flipping is the only reason to go on
    // to the loop in run, which then works on data already in memory.
    bool begin() override {
        // Levels beyond the mapped one are written through the client copy without a mapping of
        // their own, so they are marked as changed here.
        s_.texture->markAllLevelsDirty(true);
        const bool read =
            s_.buffer ? readIntoBuffer(0, s_.bufferSize) : readBlock(s_.mapped, s_.texture->getDataSize());
        return read && (s_.convert || s_.flip);
    }

    bool advance(uint32_t face, uint32_t level) override {
        destination_ = static_cast<uint8_t*>(s_.texture->getFaceLevelData(face, level));
        return true;
    }
};

// One read per face, after the face's skip; what the texture does not keep of a face is passed over.
class CPerFaceDataReader : public CTextureDataReader {
public:
    using CTextureDataReader::CTextureDataReader;

private:
    // Reads the faces in file order before any of them is converted; the skip is applied ahead of
    // each face, the first included.
    bool begin() override {
        s_.texture->markAllLevelsDirty(true);
        const uint64_t faceSize = s_.layout.getFaceSize();
        for (uint32_t face = 0; face < s_.texture->getFaceCount(); ++face) {
            if (!passOver(s_.info.getSkipSize())) return false;
            if (s_.buffer) {
                // The buffer takes the whole face, including levels the texture does not keep, so
                // the file position ends at the next face without a seek.
                if (!readIntoBuffer(face * faceSize, faceSize)) return false;
                continue;
            }
            const uint64_t bytes = keptTextureBytes();
            if (!readBlock(s_.texture->getFaceLevelData(face, 0), bytes)) return false;
            // Passes over the rest of the face in the file: 85 bytes per face with 64 kept leaves
            // 21. Nothing is passed over after the last face, so the file need not hold that tail.
            if (face + 1 < s_.texture->getFaceCount() && !passOver(faceSize > bytes ? faceSize - bytes : 0))
                return false;
        }
        return s_.convert || s_.flip;
    }

    bool advance(uint32_t face, uint32_t level) override {
        destination_ = static_cast<uint8_t*>(s_.texture->getFaceLevelData(face, level));
        return true;
    }
};

// One read per level into a mapping of that level; levels of the file the texture does not keep are
// passed over.
class CPerLevelDataReader : public CTextureDataReader {
public:
    using CTextureDataReader::CTextureDataReader;

private:
    // Level 0 of face 0 is already mapped by readTextureData, so it is read here. Success returns
    // true even when nothing needs converting, because the remaining levels are read by advance.
    bool begin() override {
        destination_ = s_.mapped;
        return passOver(s_.info.getSkipSize()) && readLevel(0, 0);
    }

    bool advance(uint32_t face, uint32_t level) override {
        if (face == 0 && level == 0) return true;
        // A new face begins, so the levels of the previous face that were not read are passed over
        // first, then the skip. With levels of 64, 16, 4 and 1 bytes and only level 0 kept, that
        // is 21 bytes.
        if (level == 0) {
            const uint64_t faceSize = s_.layout.getFaceSize();
            if (!passOver(faceSize > faceBytesRead_ ? faceSize - faceBytesRead_ : 0) ||
                !passOver(s_.info.getSkipSize()))
                return false;
            faceBytesRead_ = 0;
        }
        // The previous level has been converted by now, as run finishes a level before it
        // advances. Its pointer must not be used after this.
        s_.texture->unmap();
        destination_ = static_cast<uint8_t*>(s_.texture->map(s_.access, face, level));
        if (!destination_) {
            os::Printer::logf(ELL_ERROR, "loading %s: map failed", s_.file->getFileName());
            return false;
        }
        return readLevel(face, level);
    }

    bool readLevel(uint32_t face, uint32_t level) {
        if (s_.buffer) {
            // In the buffered case the count is the level's end in the file layout; in the direct
            // case below, the texture's own level sizes are added up.
            faceBytesRead_ = s_.layout.getLevelOffset(level) + s_.layout.getLevelSize(level);
            return readIntoBuffer(bufferOffset(face, level), s_.layout.getLevelSize(level));
        }
        faceBytesRead_ += s_.texture->getLevelSize(level);
        return readBlock(destination_, s_.texture->getLevelSize(level));
    }

    // Bytes of the current face consumed so far, not counting the skip; advance derives the unread
    // tail from it.
    uint64_t faceBytesRead_ = 0;
};

// Picks the coarsest reader that fits. Level by level is needed when the mapping is not the client
// copy, or when the file holds levels that are not kept and would otherwise be read into the wrong
// place.
std::unique_ptr<CTextureDataReader> makeReader(SReadState& state, bool wholeMapping, bool sizesDiffer) {
    const bool unwantedLevels = state.keptLevels < state.layout.getLevelCount();
    if (!wholeMapping || unwantedLevels) {
        if (state.texture->getLevelCount() <= 1 && state.desc.HasMipmaps)
            os::Printer::logf(ELL_WARNING,
                              "loading %s: superfluous texture data (texture file has mipmaps but texture "
                              "requests none)",
                              state.file->getFileName());
        return std::make_unique<CPerLevelDataReader>(state);
    }
    // Gaps before faces, or a total that differs from the texture's, rule out one continuous read
    // but still allow one per face.
    if (sizesDiffer || state.info.getSkipSize() != 0) return std::make_unique<CPerFaceDataReader>(state);
    return std::make_unique<CWholeDataReader>(state);
}

} // namespace

bool readTextureData(io::IReadFile* file, const ITextureDataInfo& info, const STextureDesc& desc,
                     ITexture* texture) {
    if (!file || !texture) return false;
    SReadState state(file, info, desc, texture);
    const E_PIXEL_FORMAT fileFormat = desc.PixelFormat;
    const SPixelFormatDesc& fileDesc = pixel_format::getDesc(fileFormat);
    // Byte order matters for components wider than a byte; block-compressed data is left as it is.
    state.swap = !info.isNativeByteOrder() && !pixel_format::isCompressed(fileFormat) &&
                 fileDesc.componentType != EPCT_UNSIGNED_BYTE;
    state.flip = info.needsVerticalFlip();

    // File data can land in the texture itself when pixels are equally wide and rows equally
    // spaced, even if the formats differ: the conversion then runs in place. A file pitch of 0
    // leaves the spacing to the format and does not prevent this.
    const bool direct =
        fileDesc.bitsPerPixel == pixel_format::getDesc(texture->getPixelFormat()).bitsPerPixel &&
        (info.getPitch(0) == 0 || info.getPitch(0) == texture->getPitch());
    bool sizesDiffer = false;
    if (direct) {
        state.convert = fileFormat != texture->getPixelFormat();
        sizesDiffer = info.getDataSize() != texture->getDataSize();
    } else {
        state.bufferSize = info.getDataSize();
        // The non-throwing form returns null when memory is short, which the check below turns
        // into a logged failure.
        state.buffer.reset(new (std::nothrow) uint8_t[state.bufferSize]);
        if (!state.buffer) {
            os::Printer::logf(ELL_ERROR, "loading %s: out of memory", file->getFileName());
            return false;
        }
        // Buffered data reaches the texture through the conversion, so this is set even if both
        // formats are the same.
        state.convert = true;
    }
    const bool levelZeroOnly = (texture->getFlags() & ETF_CLIENT_LEVEL_0_ONLY) != 0;
    // Bounded on both sides: levels the file lacks are not read, and levels the texture has no
    // client memory for are not written.
    state.keptLevels = std::min(levelZeroOnly ? 1 : texture->getLevelCount(), state.layout.getLevelCount());

    // With client data in place, mapping never reloads the texture from its file halfway through.
    if (!texture->ensureClientData()) {
        os::Printer::logf(ELL_ERROR, "loading %s: out of memory", file->getFileName());
        return false;
    }
    // Converting or swapping in place reads back bytes just written to the mapping, so write
    // access alone is not enough.
    state.access = (state.convert && !state.buffer) || state.swap ? ETA_READ_WRITE : ETA_WRITE;
    state.mapped = static_cast<uint8_t*>(texture->map(state.access, 0, 0));
    if (!state.mapped) {
        os::Printer::logf(ELL_ERROR, "loading %s: map failed", file->getFileName());
        return false;
    }
    const bool wholeMapping = state.mapped == texture->getData();
    const bool result = makeReader(state, wholeMapping, sizesDiffer)->run();
    // Closes the mapping open at this point, which after a per-level read is the last level's and
    // not the one made above.
    texture->unmap();
    return result;
}

} // namespace video
} // namespace lumora
