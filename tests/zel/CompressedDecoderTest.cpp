/*
 * Encodes a one-second 440 Hz stereo tone with the command-line tools oggenc and mpcenc, then
 * checks the Vorbis and Musepack decoders on the result, whole and cut short. The two encodings
 * are made at first use and kept for the process, so the tests share them and can run in any
 * order. A cursor owns the path from bytes to samples: tests hand it a file and a decoder, pull
 * pieces until nothing comes, and reach the decoder's format, seeking and looping through its
 * arrow operator. If an encoder can't run, its file is empty and the tests that need it fail.
 */
#include "ZelTestFiles.h"
#include "sampledata/WavWriter.h"
#include "support/TempDir.h"
#include "zel/core/ZelEngine.h"
#include "zel/decoder/DecoderMPC8.h"
#include "zel/decoder/DecoderStbVorbis.h"
#include "zel/stream/StreamMemoryBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace zel;
using sampledata::WavWriter;

// Counts are in frames, so 44100 of them at this rate are one second and 88200 interleaved stereo
// samples.
constexpr uint32_t kRate = 44100;
constexpr uint32_t kFrames = 44100;

// A compressed file made by the format's own encoder from a stereo tone.
std::string Encode(bool vorbis) {
    testsupport::TempDir dir;
    zeltest::WriteFile(dir.file("in.wav"),
                       WavWriter::Pcm16(2, kRate, WavWriter::Tone(440.0, 0.5, kFrames, 2, kRate)));
    const std::string in = dir.file("in.wav");
    const std::string out = dir.file(vorbis ? "out.ogg" : "out.mpc");
    const std::string command =
        vorbis ? "oggenc -Q -o " + out + " " + in : "mpcenc --silent --overwrite " + in + " " + out;
    // A failed command, a missing encoder included, becomes an empty string; the redirection keeps
    // the tool's own messages out of the test log.
    if (!zeltest::Run(command + " > /dev/null 2>&1")) return "";
    return zeltest::ReadFile(out);
}

const std::string& Vorbis() {
    // The static is initialised on the first call, so the encoder runs once; an empty result is
    // kept too and not tried again.
    static const std::string file = Encode(true);
    return file;
}

const std::string& Musepack() {
    static const std::string file = Encode(false);
    return file;
}

class Cursor : public zeltest::DecodingCursor {
public:
    using DecodingCursor::DecodingCursor;
    // Gives the frames really decoded, fewer than asked when the stream ends early. Dividing by 2
    // turns interleaved samples into frames and holds for stereo alone. The break on an empty
    // piece is what ends the loop on a finished stream.
    int32_t DecodeFrames(int32_t frames) {
        int32_t total = 0;
        while (total < frames) {
            const size_t got = Decode(std::min(frames - total, 4096)).size() / 2;
            if (got == 0) break;
            total += static_cast<int32_t>(got);
        }
        return total;
    }
};

TEST(VorbisDecoderTest, ReportsTheStreamAndSeeksOnlyToTheStart) {
    ASSERT_FALSE(Vorbis().empty());
    Cursor cursor(Vorbis(), CreateDecoderStbVorbis(nullptr));
    EXPECT_EQ(2, cursor->format.channels);
    EXPECT_EQ(static_cast<int32_t>(kRate), cursor->format.sampleRate);
    EXPECT_EQ(16, cursor->format.bitsPerSample);
    EXPECT_EQ(static_cast<int32_t>(kFrames), cursor->format.sampleCount);
    EXPECT_EQ(-1, cursor->Seek(5));
    EXPECT_EQ(0, cursor->Seek(0));
}

TEST(VorbisDecoderTest, LoopingStopsAtTheEndAndStartsOverOnTheNextCall) {
    Cursor fresh(Vorbis(), CreateDecoderStbVorbis(nullptr));
    // The reference for the restart: 300 frames, 600 samples, from a cursor that has not looped.
    const std::vector<int16_t> start = fresh.Decode(300);
    Cursor cursor(Vorbis(), CreateDecoderStbVorbis(nullptr));
    cursor->SetLoop(true);
    // Leaves exactly 100 frames before the end: 44000 are read, ten pieces of 4096 and one of
    // 3040.
    ASSERT_EQ(cursor->format.sampleCount - 100, cursor.DecodeFrames(cursor->format.sampleCount - 100));
    // 1000 frames are asked with 100 left, so 200 samples come back and the call is not filled up
    // from the start.
    EXPECT_EQ(200u, cursor.Decode(1000).size());
    EXPECT_EQ(start, cursor.Decode(300));
}

TEST(VorbisDecoderTest, EndsWithoutLoop) {
    Cursor cursor(Vorbis(), CreateDecoderStbVorbis(nullptr));
    // Asking for twice the length means that the stream's end, not the request, stops the count.
    EXPECT_EQ(cursor->format.sampleCount, cursor.DecodeFrames(kFrames * 2));
    EXPECT_TRUE(cursor.Decode(10).empty());
    EXPECT_FALSE(cursor->HasData());
}

TEST(MusepackDecoderTest, ReportsTheGivenRateOrTheStreams) {
    ASSERT_FALSE(Musepack().empty());
    MPC8Params params;
    // Half the encoded rate, so the given value can't be mistaken for the stream's own.
    params.sampleRate = 22050;
    Cursor given(Musepack(), CreateDecoderMPC8(&params));
    EXPECT_EQ(22050, given->format.sampleRate);
    EXPECT_EQ(2, given->format.channels);
    Cursor own(Musepack(), CreateDecoderMPC8(nullptr));
    EXPECT_EQ(static_cast<int32_t>(kRate), own->format.sampleRate);
    EXPECT_EQ(static_cast<int32_t>(kFrames), own->format.sampleCount);
    EXPECT_EQ(own->format.sampleCount, own.DecodeFrames(kFrames * 2));
    EXPECT_FALSE(own->HasData());
}

TEST(MusepackDecoderTest, ConvertsLibrarySamplesTowardZeroAndSaturates) {
    // Full scale is 32768, which int16_t can't hold on the positive side: 1.0 saturates to 32767
    // while -1.0 fits exactly.
    EXPECT_EQ(32767, DecoderMPC8Cursor::ToPcm16(1.0f));
    EXPECT_EQ(-32768, DecoderMPC8Cursor::ToPcm16(-1.0f));
    EXPECT_EQ(16384, DecoderMPC8Cursor::ToPcm16(0.5f));
    // Truncation gives -16383 here, where rounding or flooring would give -16384.
    EXPECT_EQ(-16383, DecoderMPC8Cursor::ToPcm16(-16383.9f / 32768.0f));
    EXPECT_EQ(-32768, DecoderMPC8Cursor::ToPcm16(-3.0f));
}

TEST(MusepackDecoderTest, ACutStreamEndsTheCall) {
    const std::string cut = Musepack().substr(0, Musepack().size() / 2);
    Cursor cursor(cut, CreateDecoderMPC8(nullptr));
    // Half the file still announces the full 44100 frames, so the count can't tell the reader
    // where the data ends.
    ASSERT_EQ(static_cast<int32_t>(kFrames), cursor->format.sampleCount);
    const int32_t decoded = cursor.DecodeFrames(kFrames);
    EXPECT_GT(decoded, 0);
    EXPECT_LT(decoded, static_cast<int32_t>(kFrames));
}

TEST(MusepackDecoderTest, DecodedLoadOfACutStreamHoldsOnlyDecodedBytes) {
    std::string cut = Musepack().substr(0, Musepack().size() / 2);
    ZelEngine* engine = ZelEngine::GetEngine();
    engine->Initialize();
    engine->StopUpdateThread();
    {
        // The inner scope lets both handles die before DestroyEngine() is called.
        MemoryBufferParams memory{&cut[0], static_cast<int32_t>(cut.size()), true, false};
        DataHandle data =
            engine->LoadDataSourceAsync(kStreamMemoryBuffer, &memory, kDecoderMPC8, nullptr, 0, 2);
        ZelEngine::Update(engine, nullptr);
        RawSourceParams format;
        ASSERT_TRUE(engine->GetDataFormat(data, format));
        // The count has to be that of the samples decoded; the announced 44100 would describe data
        // that is not there.
        EXPECT_GT(format.sampleCount, 0);
        EXPECT_LT(format.sampleCount, static_cast<int32_t>(kFrames));
        DataHandle raw = engine->ConvertToRawSource(data);
        EXPECT_FLOAT_EQ(engine->GetDataDuration(data), engine->GetDataDuration(raw));
    }
    ZelEngine::DestroyEngine();
}

// A stream cut anywhere gives at most the samples the whole stream begins with, then ends; looping,
// no call gives more than it was asked for; a stream of the other format gives nothing.
TEST(CompressedDecoderTest, DamagedStreamsFailCleanly) {
    constexpr int32_t kPiece = 4096;
    // Enough calls for the whole stream and then some; a decoder that never ends takes them all.
    constexpr int kCalls = int(kFrames) / kPiece + 4;
    const auto decoder = [](bool vorbis) {
        return vorbis ? CreateDecoderStbVorbis(nullptr) : CreateDecoderMPC8(nullptr);
    };
    int cutsThatDecode = 0;
    for (bool vorbis : {true, false}) {
        const std::string& file = vorbis ? Vorbis() : Musepack();
        const std::vector<int16_t> whole = Cursor(file, decoder(vorbis)).DecodeAll();
        ASSERT_EQ(whole.size(), size_t(kFrames) * 2);
        // The added 1 keeps the step above zero and the cuts to at most 23; the first, at 0, is an
        // empty stream.
        for (size_t cut = 0; cut < file.size(); cut += file.size() / 23 + 1) {
            SCOPED_TRACE((vorbis ? "Vorbis cut at " : "Musepack cut at ") + std::to_string(cut));
            Cursor once(file.substr(0, cut), decoder(vorbis));
            std::vector<int16_t> decoded;
            int calls = 0;
            for (; calls < kCalls && once->HasData(); ++calls) {
                const std::vector<int16_t> piece = once.Decode(kPiece);
                if (piece.empty()) break;
                decoded.insert(decoded.end(), piece.begin(), piece.end());
            }
            EXPECT_LT(calls, kCalls) << "the decoding never ended";
            // Must stop the test here: std::equal below reads as many samples of whole as decoded
            // holds.
            ASSERT_LE(decoded.size(), whole.size());
            EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), whole.begin()))
                << "what a cut stream gives is the start of the whole one";
            cutsThatDecode += !decoded.empty();

            Cursor looping(file.substr(0, cut), decoder(vorbis));
            looping->SetLoop(true);
            // The call limit is needed because a looping cursor may report data for ever.
            for (int call = 0; call < kCalls && looping->HasData(); ++call)
                EXPECT_LE(looping.Decode(kPiece).size(), size_t(kPiece) * 2);

            Cursor other(file.substr(0, cut), decoder(!vorbis));
            EXPECT_TRUE(other.DecodeAll().empty()) << "read by the other format's decoder";
        }
    }
    EXPECT_GT(cutsThatDecode, 0) << "no cut stream decoded anything to compare";
}

} // namespace
