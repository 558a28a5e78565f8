/*
 * Delivers the sample data of a parsed WAV file as PCM, with seeking and looping. The base class
 * tracks the current data chunk and how much of it is consumed; PCM copies bytes from chunk to
 * chunk, while ADPCM decodes whole blocks into a buffer and hands out frames from there. Reads
 * continue from wherever the cursor stands, so nothing else may move it between calls. Reaching
 * the end while looping goes through Seek(0), and ended_, once set, is not cleared by seeking.
 */
#include "zel/decoder/wav/ZelMSWavSubDecoder.h"

#include "zel/stream/StreamInterface.h"

namespace zel {
namespace {

constexpr int32_t kSubDecoderChunkHeaderSize = 8;
constexpr int32_t kBitsPerByte = 8;

} // namespace

// After the last chunk node_ rests at the count with both sizes 0, so AtChunkEnd holds and further
// calls keep returning false until node_ is set back to -1.
bool ZelMSWavSubDecoder::GoToNextDataChunk() {
    if (!header_ || !cursor_) return false;
    const int32_t count = static_cast<int32_t>(header_->dataChunks.size());
    node_ = node_ < 0 ? 0 : node_ + 1;
    if (node_ >= count) {
        node_ = count; // past the last
        chunkSize_ = 0;
        consumed_ = 0;
        return false;
    }
    const DataNode& chunk = header_->dataChunks[static_cast<size_t>(node_)];
    cursor_->Seek(chunk.headerPosition + kSubDecoderChunkHeaderSize, kSeekStart);
    chunkSize_ = chunk.size;
    consumed_ = 0;
    return true;
}

// With 1000 frames, sample 2500 becomes 500 when looping and 1000 otherwise. Sample 1000 itself
// stays 1000 in both cases.
uint32_t ZelMSWavSubDecoder::SeekTarget(uint32_t sample) const {
    const auto count = static_cast<uint32_t>(format_.sampleCount);
    if (sample <= count) return sample;
    return loop_ && count != 0 ? sample % count : count;
}

ZelMSWavSubDecoderPCM::ZelMSWavSubDecoderPCM(StreamCursorInterface* cursor, const WavHeader* header)
    : ZelMSWavSubDecoder(cursor, header) {
    const uint32_t frameBytes =
        static_cast<uint32_t>(header->channels) * (header->bitsPerSample / kBitsPerByte);
    // Samples under 8 bits make frameBytes 0. Returning here leaves the format zero and
    // blockAlign_ 0, which makes Decode, Seek and HasData refuse to work.
    if (frameBytes == 0 || header->blockAlign == 0 || !IsPlayableSampleRate(header->sampleRate)) return;
    // Several 32-bit chunk sizes may together pass 32 bits.
    uint64_t bytes = 0;
    for (const DataNode& chunk : header->dataChunks)
        bytes += chunk.size;
    const uint64_t frames = bytes / frameBytes;
    blockAlign_ = header->blockAlign;
    format_.channels = header->channels;
    format_.sampleRate = static_cast<int32_t>(header->sampleRate);
    format_.bitsPerSample = header->bitsPerSample;
    format_.sampleCount =
        frames > static_cast<uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(frames);
    GoToNextDataChunk();
}

int32_t ZelMSWavSubDecoderPCM::Decode(void* buffer, int32_t bytes) {
    if (!cursor_ || !buffer || blockAlign_ == 0 || ended_ || format_.sampleCount == 0) return 0;
    const auto count = static_cast<uint32_t>(format_.sampleCount);
    if (delivered_ >= count) {
        if (!loop_ || Seek(0) != 0) return 0;
    }
    if (AtChunkEnd()) GoToNextDataChunk();
    // Only whole blocks are asked for: with a block of 4 bytes, a buffer of 4098 is filled up to
    // 4096.
    const int32_t wanted = bytes - bytes % static_cast<int32_t>(blockAlign_);
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t written = 0;
    // Back to the start of a loop; a pass that read nothing (chunks too short to hold a whole block
    // leave nothing to start from) ends the sound, else it would be read for ever.
    int32_t writtenAtLoopStart = -1;
    auto loopAgain = [&] {
        // writtenAtLoopStart begins at -1, so the first return to the start in a call is always
        // allowed.
        if (written == writtenAtLoopStart) {
            ended_ = true;
            return false;
        }
        writtenAtLoopStart = written;
        return Seek(0) == 0;
    };
    while (written < wanted) {
        if (AtChunkEnd() && !GoToNextDataChunk()) {
            if (!loop_) {
                // Marks the sound as finished even if the chunks held fewer frames than counted,
                // so HasData turns false.
                delivered_ = count;
                break;
            }
            if (!loopAgain()) break;
            continue;
        }
        const uint32_t left = chunkSize_ - consumed_;
        // Stops at the chunk's end, so the next chunk's header is never delivered as sound.
        const int32_t step =
            static_cast<uint32_t>(wanted - written) < left ? wanted - written : static_cast<int32_t>(left);
        const int32_t read = cursor_->Read(out + written, step);
        if (read < 1) {
            ended_ = true;
            break;
        }
        written += read;
        consumed_ += static_cast<uint32_t>(read);
        bytesDelivered_ += static_cast<uint32_t>(read);
        // Reads may end inside a frame; the rest is carried over, also across chunks. With 4-byte
        // frames, 10 bytes count as 2 frames with 2 bytes kept, and 6 more bytes complete another
        // 2.
        delivered_ += bytesDelivered_ / blockAlign_;
        bytesDelivered_ %= blockAlign_;
        if (delivered_ >= count && (!loop_ || !loopAgain())) break;
    }
    return written;
}

// Walks the chunks from the first, taking off the whole frames of each until the target falls
// inside one. With 4-byte frames and chunks of 400 and 800 bytes, frame 150 passes 100 frames and
// lands 200 bytes into the second chunk.
int32_t ZelMSWavSubDecoderPCM::Seek(uint32_t sample) {
    if (!cursor_ || blockAlign_ == 0) return -1;
    uint32_t target = SeekTarget(sample);
    node_ = -1;
    delivered_ = 0;
    bytesDelivered_ = 0;
    while (GoToNextDataChunk()) {
        const uint32_t frames = chunkSize_ / blockAlign_;
        if (target < frames) {
            consumed_ = target * blockAlign_;
            if (consumed_ > static_cast<uint32_t>(INT32_MAX)) return -1;
            cursor_->Seek(static_cast<int32_t>(consumed_), kSeekCurrent);
            delivered_ += target;
            return 0;
        }
        delivered_ += frames;
        target -= frames;
    }
    // The target lies at or behind the end: no chunk is current, and delivered_ holds the frames
    // of all chunks.
    return 0;
}

// Not a pure query: at the end of a looping sound it rewinds, which moves the cursor.
bool ZelMSWavSubDecoderPCM::HasData() {
    if (!cursor_ || ended_ || blockAlign_ == 0) return false;
    const auto count = static_cast<uint32_t>(format_.sampleCount);
    if (delivered_ < count) return true;
    if (loop_ && count != 0 && Seek(0) == 0) return delivered_ < count;
    return false;
}

ZelMSWavSubDecoderADPCM::ZelMSWavSubDecoderADPCM(StreamCursorInterface* cursor, const WavHeader* header)
    : ZelMSWavSubDecoder(cursor, header) {}

ZelMSWavSubDecoderADPCM::~ZelMSWavSubDecoderADPCM() {
    Free(block_);
    Free(decoded_);
}

bool ZelMSWavSubDecoderADPCM::Start(uint32_t samplesPerBlock) {
    const int32_t blockAlign = header_->blockAlign;
    block_ = static_cast<uint8_t*>(Alloc(blockAlign));
    // Four bytes per block byte are enough: a byte holds two nibbles, each giving one 16-bit
    // sample, and the channel headers yield fewer samples than that.
    decoded_ = static_cast<int16_t*>(Alloc(4 * blockAlign));
    if (!block_ || !decoded_ || samplesPerBlock == 0 || !IsPlayableSampleRate(header_->sampleRate))
        return false;
    // Set only after the checks passed; while it is 0, the ADPCM Seek returns -1.
    samplesPerBlock_ = samplesPerBlock;
    GoToNextDataChunk();
    firstDataByte_ = cursor_->Tell();
    format_.channels = header_->channels;
    format_.sampleRate = static_cast<int32_t>(header_->sampleRate);
    format_.bitsPerSample = 16;
    // The length comes from the fact chunk alone. When it is 0, NextBlock makes no frames
    // available.
    format_.sampleCount = header_->factSampleCount > static_cast<uint32_t>(INT32_MAX)
                              ? INT32_MAX
                              : static_cast<int32_t>(header_->factSampleCount);
    return true;
}

// Reads and decodes the block at the cursor; 0 means nothing more to play. delivered_ must be the
// number of the block's first frame when this is called, because the cut to the remaining length
// depends on it.
int32_t ZelMSWavSubDecoderADPCM::NextBlock() {
    framesConsumed_ = 0;
    framesAvailable_ = 0;
    // Seek may set consumed_ beyond the chunk, where a plain subtraction would wrap to a huge
    // size.
    const uint32_t left = chunkSize_ > consumed_ ? chunkSize_ - consumed_ : 0;
    const int32_t wanted = left < header_->blockAlign ? static_cast<int32_t>(left) : header_->blockAlign;
    if (wanted <= 0) return 0;
    const int32_t read = cursor_->Read(block_, wanted);
    if (read < 1) return 0;
    consumed_ += static_cast<uint32_t>(read);
    const int32_t frames = DecodeBlock(block_, read, decoded_);
    const int64_t remaining = static_cast<int64_t>(format_.sampleCount) - delivered_;
    // Drops the padding of the last block. With 505 frames per block and 1200 in total, the third
    // block offers only 190.
    framesAvailable_ = static_cast<int32_t>(frames < remaining ? frames : (remaining > 0 ? remaining : 0));
    return framesAvailable_;
}

int32_t ZelMSWavSubDecoderADPCM::Decode(void* buffer, int32_t bytes) {
    const int32_t channels = format_.channels;
    if (!cursor_ || !buffer || channels == 0 || ended_) return 0;
    const int32_t wanted = bytes / (channels * 2);
    auto* out = static_cast<int16_t*>(buffer);
    int32_t copied = 0;
    while (copied < wanted) {
        if (BlockUsedUp() && NextBlock() == 0) {
            ended_ = true;
            break;
        }
        const int32_t left = framesAvailable_ - framesConsumed_;
        const int32_t take = wanted - copied < left ? wanted - copied : left;
        const int16_t* from = decoded_ + framesConsumed_ * channels;
        for (int32_t n = 0; n < take * channels; ++n)
            out[copied * channels + n] = from[n];
        framesConsumed_ += take;
        delivered_ += static_cast<uint32_t>(take);
        copied += take;
        // The end is either the stated frame count or a chunk without further bytes whose last
        // block is used up, whichever comes first.
        const bool atEnd =
            delivered_ >= static_cast<uint32_t>(format_.sampleCount) || (AtChunkEnd() && BlockUsedUp());
        if (atEnd && (!loop_ || Seek(0) != 0)) break;
    }
    return copied * channels * 2;
}

// Blocks decode only from their start, so this goes to the block holding the target and skips
// inside it. With 505 frames in 256 bytes, frame 1100 is in block 2, at offset 512, 90 frames in.
int32_t ZelMSWavSubDecoderADPCM::Seek(uint32_t sample) {
    if (!cursor_ || samplesPerBlock_ == 0) return -1;
    const uint32_t target = SeekTarget(sample);
    const uint32_t blockIndex = target / samplesPerBlock_;
    const uint64_t offset = static_cast<uint64_t>(blockIndex) * header_->blockAlign;
    if (offset > static_cast<uint64_t>(INT32_MAX - firstDataByte_)) return -1;
    consumed_ = static_cast<uint32_t>(offset);
    cursor_->Seek(firstDataByte_ + static_cast<int32_t>(offset), kSeekStart);
    // NextBlock needs the block's first frame here; the real target is stored only after it has
    // run.
    delivered_ = blockIndex * samplesPerBlock_;
    NextBlock();
    framesConsumed_ = static_cast<int32_t>(target - blockIndex * samplesPerBlock_);
    delivered_ = target;
    return 0;
}

bool ZelMSWavSubDecoderADPCM::HasData() {
    if (!cursor_ || ended_ || format_.channels == 0) return false;
    const auto count = static_cast<uint32_t>(format_.sampleCount);
    if (loop_ && (delivered_ >= count || (AtChunkEnd() && BlockUsedUp()))) Seek(0);
    // Frames may still wait in the decoded block after the chunk's last byte was read, so both
    // must be used up.
    return delivered_ < count && (!AtChunkEnd() || !BlockUsedUp());
}

} // namespace zel
