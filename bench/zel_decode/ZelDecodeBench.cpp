// Decoding ten seconds of stereo sound, in frames per second: IMA and MS ADPCM WAV against libsndfile,
// Ogg Vorbis against libvorbisfile. The files are made by sox and oggenc from the same tone.
#include "sampledata/WavWriter.h"
#include "support/TempDir.h"
#include "zel/decoder/DecoderMSWav.h"
#include "zel/decoder/DecoderStbVorbis.h"
#include "zel/stream/StreamMemoryBuffer.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRate = 44100;
// 441,000 frames, which each pass over a file is meant to decode.
constexpr uint32_t kFrames = 10 * kRate;
constexpr int kChannels = 2;
// Frames asked for per call: 4096 stereo frames of 16-bit samples are 16,384 bytes.
constexpr int kPieceFrames = 4096;

// A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The sample files, made once.
struct Files {
    // The ofstream is a temporary, closed at the end of its statement, so the tone is complete on
    // disk before sox and oggenc read it. The chain stops at the first command that fails, and ok
    // then stays false, which makes the benchmarks skip.
    Files() {
        const std::string pcm = dir.file("tone.wav");
        std::ofstream(pcm, std::ios::binary) << sampledata::WavWriter::Pcm16(
            kChannels, kRate, sampledata::WavWriter::Tone(440.0, 0.5, kFrames, kChannels, kRate));
        ok = std::system(("sox " + pcm + " -e ima-adpcm " + dir.file("ima.wav")).c_str()) == 0 &&
             std::system(("sox " + pcm + " -e ms-adpcm " + dir.file("ms.wav")).c_str()) == 0 &&
             std::system(("oggenc -Q -o " + dir.file("tone.ogg") + " " + pcm).c_str()) == 0;
    }
    testsupport::TempDir dir;
    bool ok = false;
};

// The first caller pays for making the files. Each benchmark calls this before its loop, so that
// time is not measured.
const Files& SampleFiles() {
    static const Files files;
    return files;
}

// Every frame of the file through the engine's decoder, from memory.
int64_t DecodeWithZel(const std::string& file, zel::DecoderInterface* decoder) {
    // The stream's parameters take a writable pointer, so each pass works on its own copy, and the
    // copying is timed. Declared first, the copy outlives the stream that reads it.
    std::string bytes = file;
    zel::MemoryBufferParams params{&bytes[0], static_cast<int32_t>(bytes.size()), false, false};
    std::unique_ptr<zel::StreamInterface> stream(zel::CreateStreamMemoryBuffer(&params));
    // Takes ownership of the decoder, so callers must pass a new one for each pass. Declared after
    // the stream, it is destroyed before it.
    std::unique_ptr<zel::DecoderInterface> owner(decoder);
    zel::StreamCursorInterface* streamCursor = stream->CreateNewCursor();
    zel::DecoderCursorInterface* cursor = decoder->CreateNewCursor(streamCursor);
    std::vector<int16_t> out(kPieceFrames * kChannels);
    int64_t frames = 0;
    // Decode returns bytes, and a stereo frame has 4 of them: 16,384 bytes count as 4096 frames.
    // Zero or a negative result ends the pass.
    for (int32_t bytesOut; (bytesOut = cursor->Decode(out.data(), static_cast<int32_t>(out.size() * 2))) > 0;)
        frames += bytesOut / (2 * kChannels);
    // The decoder's cursor was made on the stream's cursor, so it goes first, and both go before
    // their owners.
    decoder->DestroyCursor(cursor);
    stream->DestroyCursor(streamCursor);
    return frames;
}

// frames is the total over all iterations; kIsRate divides it by the measured time. Twenty passes
// of 441,000 frames in half a second give 17.64 million frames/s.
void Report(benchmark::State& state, int64_t frames) {
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void ZelWav(benchmark::State& state, const char* name) {
    if (!SampleFiles().ok) return state.SkipWithError("sox or oggenc is missing");
    const std::string file = ReadAll(SampleFiles().dir.file(name));
    int64_t frames = 0;
    for (auto _ : state)
        frames += DecodeWithZel(file, zel::CreateDecoderMSWav(nullptr));
    Report(state, frames);
}

// Opens the file by path in each iteration, so file access is part of the time. sf_readf_short
// counts frames, not samples, so its result is added undivided, and the buffer must hold kChannels
// samples for each frame asked for.
void SndfileWav(benchmark::State& state, const char* name) {
    if (!SampleFiles().ok) return state.SkipWithError("sox or oggenc is missing");
    const std::string path = SampleFiles().dir.file(name);
    std::vector<short> out(kPieceFrames * kChannels);
    int64_t frames = 0;
    for (auto _ : state) {
        // sf_open expects a cleared format field when reading.
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        for (sf_count_t read; (read = sf_readf_short(file, out.data(), kPieceFrames)) > 0;)
            frames += read;
        sf_close(file);
    }
    Report(state, frames);
}

void BM_ImaAdpcm_Zel(benchmark::State& state) {
    ZelWav(state, "ima.wav");
}
void BM_ImaAdpcm_Sndfile(benchmark::State& state) {
    SndfileWav(state, "ima.wav");
}
void BM_MsAdpcm_Zel(benchmark::State& state) {
    ZelWav(state, "ms.wav");
}
void BM_MsAdpcm_Sndfile(benchmark::State& state) {
    SndfileWav(state, "ms.wav");
}

void BM_Vorbis_Zel(benchmark::State& state) {
    if (!SampleFiles().ok) return state.SkipWithError("sox or oggenc is missing");
    const std::string file = ReadAll(SampleFiles().dir.file("tone.ogg"));
    int64_t frames = 0;
    for (auto _ : state)
        frames += DecodeWithZel(file, zel::CreateDecoderStbVorbis(nullptr));
    Report(state, frames);
}

// ov_read often returns less than the buffer holds, so the loop adds up what each call gives. Its
// arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples, hence 4 bytes a frame.
void BM_Vorbis_Vorbisfile(benchmark::State& state) {
    if (!SampleFiles().ok) return state.SkipWithError("sox or oggenc is missing");
    const std::string path = SampleFiles().dir.file("tone.ogg");
    std::vector<char> out(kPieceFrames * kChannels * 2);
    int64_t frames = 0;
    for (auto _ : state) {
        OggVorbis_File file;
        if (ov_fopen(path.c_str(), &file) != 0)
            return state.SkipWithError("libvorbisfile cannot open the file");
        int section = 0;
        for (long read;
             (read = ov_read(&file, out.data(), static_cast<int>(out.size()), 0, 2, 1, &section)) > 0;)
            frames += read / (2 * kChannels);
        // Closes the file as well, which ov_fopen opened.
        ov_clear(&file);
    }
    Report(state, frames);
}

// Without UseRealTime the rates are taken over CPU time, so waiting for the disk hardly weighs on
// the readers that open a path.
BENCHMARK(BM_ImaAdpcm_Zel);
BENCHMARK(BM_ImaAdpcm_Sndfile);
BENCHMARK(BM_MsAdpcm_Zel);
BENCHMARK(BM_MsAdpcm_Sndfile);
BENCHMARK(BM_Vorbis_Zel);
BENCHMARK(BM_Vorbis_Vorbisfile);

} // namespace
