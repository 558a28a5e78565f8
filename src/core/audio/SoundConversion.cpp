/*
 * Turns one sound file into a 16-bit WAV without showing a half-written target. DecodeSoundToWav
 * picks a decoder by the source's extension, reads the format from its cursor, and has
 * writeSamples put a header and then decoded chunks into the temporary file. The header goes
 * first, with the size the decoder promises, and is corrected afterwards if the sound has another
 * length. The last step renames the file to its target, whose presence later counts as a finished
 * conversion.
 */
#include "core/audio/SoundConversion.h"

#include "twf/fs/Path.h"
#include "twf/thread/Thread.h"
#include "zel/decoder/DecoderMPC8.h"
#include "zel/decoder/DecoderMSWav.h"
#include "zel/decoder/DecoderStbVorbis.h"
#include "zel/file/FileIOCallbacks.h"
#include "zel/file/FileInterface.h"
#include "zel/file/FileSystemInterface.h"
#include "zel/stream/StreamCFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

namespace {

constexpr size_t kMaxTargetPath = 1024;
constexpr int32_t kBitsPerSample = 16;
constexpr int32_t kBytesPerSample = 2;
constexpr int32_t kFmtChunkSize = 16;
constexpr int32_t kPcmTag = 1;
// The 36 bytes are 4 for "WAVE", 24 for the fmt chunk and 8 for the head of the data chunk.
constexpr int32_t kRiffSizeExtra = 36; // header bytes after the RIFF size, up to the samples
constexpr int32_t kRiffSizeOffset = 4;
constexpr int32_t kDataSizeOffset = 40;
constexpr char kFailedMark[] = "NULL";

// WAV numbers are stored low byte first, whatever the processor's own order: 0x1234 becomes 34 12.
void put16(unsigned char* at, int32_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void put32(unsigned char* at, int32_t value) {
    put16(at, value);
    put16(at + 2, value >> 16);
}

zel::DecoderInterface* decoderFor(const char* path) {
    const char* dot = std::strrchr(path, '.');
    if (!dot) return nullptr;
    const char* extension = dot + 1;
    if (strcasecmp(extension, "wav") == 0) return zel::CreateDecoderMSWav(nullptr);
    if (strcasecmp(extension, "ogg") == 0) return zel::CreateDecoderStbVorbis(nullptr);
    if (strcasecmp(extension, "mpc") == 0) return zel::CreateDecoderMPC8(nullptr);
    return nullptr;
}

bool targetExists(const char* path) {
    if (FILE* file = std::fopen(path, "rb")) {
        std::fclose(file);
        return true;
    }
    return false;
}

// The three header items: RIFF with its size, the fmt chunk, the data chunk's head.
bool writeHeader(zel::FileInterface& file, const zel::RawSourceParams& format, int32_t dataBytes) {
    unsigned char riff[12], fmt[24], data[8];
    std::memcpy(riff, "RIFFxxxxWAVE", sizeof(riff));
    put32(riff + 4, dataBytes + kRiffSizeExtra);
    std::memcpy(fmt, "fmt ", 4);
    put32(fmt + 4, kFmtChunkSize);
    put16(fmt + 8, kPcmTag);
    put16(fmt + 10, format.channels);
    put32(fmt + 12, format.sampleRate);
    // Bytes per second: stereo at 44100 Hz gives 2 * 44100 * 16 / 8 = 176400.
    put32(fmt + 16, format.channels * format.sampleRate * kBitsPerSample / 8);
    put16(fmt + 20, format.channels * kBytesPerSample);
    put16(fmt + 22, kBitsPerSample);
    std::memcpy(data, "data", 4);
    put32(data + 4, dataBytes);
    file.Seek(0, SEEK_SET);
    return file.Write(riff, sizeof(riff), 1) == 1 && file.Write(fmt, sizeof(fmt), 1) == 1 &&
           file.Write(data, sizeof(data), 1) == 1;
}

bool rewriteSize(zel::FileInterface& file, int32_t offset, int32_t value) {
    unsigned char bytes[4];
    put32(bytes, value);
    return file.Seek(offset, SEEK_SET) == 0 && file.Write(bytes, sizeof(bytes), 1) == 1;
}

// Decodes into the open temporary file after its header; false when a write fails.
bool writeSamples(zel::FileInterface& file, zel::DecoderCursorInterface& cursor,
                  const zel::RawSourceParams& format, int32_t pauseMs, int32_t chunkBytes) {
    const int32_t expected = format.channels * format.sampleCount * kBytesPerSample;
    if (!writeHeader(file, format, expected)) return false;
    // Rounded up to whole groups of 4 bytes, the size of one 16-bit stereo frame: 5 becomes 8, and
    // 0 stays 0, for which the loop below runs once and ends.
    std::vector<unsigned char> buffer(static_cast<size_t>((chunkBytes + 3) / 4 * 4));
    const auto size = static_cast<int32_t>(buffer.size());
    int32_t total = 0;
    int32_t decoded = 0;
    do {
        if (pauseMs >= 1) twf::Thread::sleep(static_cast<uint32_t>(pauseMs));
        decoded = cursor.Decode(buffer.data(), size);
        // An error from the decoder counts as the end of the sound, and what came before it is
        // kept.
        if (decoded < 0) decoded = 0;
        if (decoded > 0 && file.Write(buffer.data(), 1, decoded) != decoded) return false;
        total += decoded;
    } while (decoded == size && size > 0);
    if (total == expected) return true;
    // If 4000 bytes were promised and 3600 came, the RIFF size becomes 3636 and the data size
    // 3600.
    return rewriteSize(file, kRiffSizeOffset, total + kRiffSizeExtra) &&
           rewriteSize(file, kDataSizeOffset, total);
}

} // namespace

int32_t DecodeSoundToWav(const char* source, const char* targetFolder, int32_t pauseMs, int32_t chunkBytes,
                         const char* temporaryFile) {
    const char* slash = std::strrchr(source, '/');
    const char* baseName = slash ? slash + 1 : source;
    char target[kMaxTargetPath];
    // The base name keeps its extension, so the copy of "a.mpc" is a WAV file still called
    // "a.mpc", and whoever loads it has to state the format.
    twf::joinPath(target, sizeof(target), {targetFolder, baseName});
    if (targetExists(target)) return kConverted;

    zel::StreamCFile stream(source);
    zel::StreamCursorInterface* streamCursor = stream.CreateNewCursor();
    if (!streamCursor) return kSourceUnreadable;
    std::unique_ptr<zel::DecoderInterface> decoder(decoderFor(source));
    zel::DecoderCursorInterface* cursor = decoder ? decoder->CreateNewCursor(streamCursor) : nullptr;
    // The decoder's cursor was made on top of the stream's cursor, so it goes first.
    const auto release = [&]() {
        if (cursor) decoder->DestroyCursor(cursor);
        stream.DestroyCursor(streamCursor);
    };
    if (!decoder || !cursor) {
        release();
        return decoder ? kSourceRefused : kUnknownExtension;
    }
    const zel::RawSourceParams format = cursor->Format();
    zel::FileSystemInterface* files = zel::GetFileSystem();
    zel::FileInterface* file = nullptr;
    // The file is opened last, so an unusable format leaves an earlier temporary file untouched;
    // failing to open it gives the same result code.
    if (format.channels == 0 || format.bitsPerSample == 0 || format.sampleCount == 0 ||
        format.sampleRate == 0 || !files || !(file = files->Open(temporaryFile, zel::kModeWPlusB))) {
        release();
        return kUnusableFormat;
    }
    const bool written = writeSamples(*file, *cursor, format, pauseMs, chunkBytes);
    release();
    if (!written) {
        // The mark lands on the letters "RIFF", so the leftover no longer reads as a WAV.
        file->Seek(0, SEEK_SET);
        file->Write(kFailedMark, 1, 4);
        files->Close(file);
        return kWriteFailed;
    }
    file->Seek(0, SEEK_END);
    files->Close(file);
    return std::rename(temporaryFile, target) == 0 ? kConverted : kWriteFailed;
}
