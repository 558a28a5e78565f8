/*
 * Checks the WAV decoder on PCM, IMA ADPCM (tag 17) and Microsoft ADPCM (tag 2) files. Files come
 * either from WavWriter, which allows odd or broken headers, or from the sox command, whose
 * decoding also serves as the reference. Each test puts a WavCursor on the file's bytes: the arrow
 * operator reaches the library's decoder cursor, while the dot calls the helpers that return
 * samples as vectors. The tests that use sox need it on the path, since they assert that its
 * commands succeed.
 */
#include "ZelTestFiles.h"
#include "sampledata/WavWriter.h"
#include "support/TempDir.h"
#include "zel/decoder/DecoderMSWav.h"
#include "zel/stream/StreamMemoryBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using namespace zel;
using sampledata::WavWriter;

// A WAV file in memory with one decoder cursor on it.
class WavCursor : public zeltest::DecodingCursor {
public:
    // The base class copies the file's bytes and owns the decoder, so a temporary string may be
    // passed.
    explicit WavCursor(const std::string& file) : DecodingCursor(file, CreateDecoderMSWav(nullptr)) {}
};

// Interleaved samples that tell frames and channels apart: frame 2 of channel 1 is 2 * 3 + 1000 =
// 1006. Past frame 10922 the value no longer fits 16 bits.
std::vector<int16_t> Ramp(int32_t frames, uint16_t channels) {
    std::vector<int16_t> samples;
    for (int32_t frame = 0; frame < frames; ++frame)
        for (uint16_t channel = 0; channel < channels; ++channel)
            samples.push_back(static_cast<int16_t>(frame * 3 + channel * 1000));
    return samples;
}

struct SoxCase {
    const char* encoding;
    uint16_t channels;
};

class WavAgainstSoxTest : public ::testing::TestWithParam<SoxCase> {};

// Sox encodes the tone, then decodes its own file back to 16 bits as the reference. Samples must
// match exactly, not just closely. The reference may be longer than what is decoded, because the
// cursor stops at its sample count while sox may give the rest of the last block.
TEST_P(WavAgainstSoxTest, DecodesAsSoxDoesUpToTheFactCount) {
    const SoxCase& c = GetParam();
    testsupport::TempDir dir;
    const std::vector<int16_t> tone = WavWriter::Tone(440.0, 0.6, 5000, c.channels, 22050);
    zeltest::WriteFile(dir.file("in.wav"), WavWriter::Pcm16(c.channels, 22050, tone));
    ASSERT_TRUE(
        zeltest::Run("sox " + dir.file("in.wav") + " -e " + c.encoding + " " + dir.file("coded.wav")));
    ASSERT_TRUE(
        zeltest::Run("sox " + dir.file("coded.wav") + " -e signed-integer -b 16 " + dir.file("ref.wav")));
    const std::vector<int16_t> expected = zeltest::PcmSamples(zeltest::ReadFile(dir.file("ref.wav")));
    WavCursor cursor(zeltest::ReadFile(dir.file("coded.wav")));
    ASSERT_EQ(c.channels, cursor->format.channels);
    EXPECT_EQ(22050, cursor->format.sampleRate);
    EXPECT_EQ(16, cursor->format.bitsPerSample);
    ASSERT_GE(static_cast<size_t>(cursor->format.sampleCount) * c.channels, tone.size());
    // DecodeAll asks for pieces that do not line up with the ADPCM blocks, so the comparison also
    // covers blocks split between calls.
    const std::vector<int16_t> decoded = cursor.DecodeAll();
    ASSERT_EQ(static_cast<size_t>(cursor->format.sampleCount) * c.channels, decoded.size());
    ASSERT_LE(decoded.size(), expected.size());
    for (size_t n = 0; n < decoded.size(); ++n)
        ASSERT_EQ(expected[n], decoded[n]) << "sample " << n;
}

INSTANTIATE_TEST_SUITE_P(Encodings, WavAgainstSoxTest,
                         ::testing::Values(SoxCase{"signed-integer", 1}, SoxCase{"signed-integer", 2},
                                           SoxCase{"ima-adpcm", 1}, SoxCase{"ima-adpcm", 2},
                                           SoxCase{"ms-adpcm", 1}, SoxCase{"ms-adpcm", 2}));

// Frames count from 0, so with (256 - 4) * 2 + 1 = 505 frames a block, frame 505 is the first of
// the second block.
TEST(WavDecoderTest, SoxMonoImaBlocksHold505Frames) {
    testsupport::TempDir dir;
    zeltest::WriteFile(dir.file("in.wav"),
                       WavWriter::Pcm16(1, 22050, WavWriter::Tone(300.0, 0.5, 2000, 1, 22050)));
    ASSERT_TRUE(zeltest::Run("sox " + dir.file("in.wav") + " -e ima-adpcm " + dir.file("ima.wav")));
    const std::string file = zeltest::ReadFile(dir.file("ima.wav"));
    WavCursor cursor(file);
    ASSERT_EQ(1, cursor->format.channels);
    // Block align 256: 4 header bytes, then two frames a byte, plus the header's frame.
    ASSERT_EQ(0, cursor->Seek(505));
    const std::vector<int16_t> second = cursor.Decode(1);
    ASSERT_EQ(1u, second.size());
    // The second block's first frame is its header's predictor, after 60 bytes of RIFF, fmt, fact and data
    // headers and one block.
    const size_t dataAt = file.find("data") + 8;
    // The predictor is stored low byte first. The bytes go through uint8_t because a negative char
    // would spread its sign over the other byte.
    const auto predictor = static_cast<int16_t>(static_cast<uint8_t>(file[dataAt + 256]) |
                                                static_cast<uint8_t>(file[dataAt + 257]) << 8);
    EXPECT_EQ(predictor, second[0]);
}

// The LIST chunk of 3 bytes and the junk chunk of 1 byte have odd sizes, so a pad byte follows
// each. A reader that forgets it would look for the next chunk header one byte early.
TEST(WavDecoderTest, PlaysSeveralDataChunksInOrderAndSkipsPadBytes) {
    WavWriter::Format format;
    const std::vector<int16_t> first = Ramp(7, 1);
    std::vector<int16_t> second = Ramp(12, 1);
    // Turns 0, 3, 6 into -1, -4, -7, so no sample of the second chunk equals one of the first and
    // a swapped or repeated chunk shows up.
    for (int16_t& sample : second)
        sample = static_cast<int16_t>(-sample - 1);
    const std::string file = WavWriter()
                                 .chunk("LIST", "odd")
                                 .fmt(format)
                                 .data(WavWriter::Samples16(first))
                                 .chunk("junk", "x")
                                 .data(WavWriter::Samples16(second))
                                 .finish();
    WavCursor cursor(file);
    // The count covers both data chunks: 7 + 12 frames.
    ASSERT_EQ(19, cursor->format.sampleCount);
    std::vector<int16_t> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(expected, cursor.DecodeAll());
}

TEST(WavDecoderTest, SeekPastTheEndWrapsOnlyWhenLooping) {
    const std::vector<int16_t> samples = Ramp(1000, 1);
    const std::string file = WavWriter::Pcm16(1, 8000, samples);
    WavCursor looping(file);
    looping->SetLoop(true);
    // With looping on, frame 1500 of 1000 wraps to 1500 - 1000 = 500. The loop flag has to be set
    // before the seek for this.
    ASSERT_EQ(0, looping->Seek(1500));
    EXPECT_EQ(std::vector<int16_t>(samples.begin() + 500, samples.begin() + 510), looping.Decode(10));
    WavCursor once(file);
    // Without looping the same seek still succeeds, but leaves the cursor at the end with nothing
    // to decode.
    ASSERT_EQ(0, once->Seek(1500));
    EXPECT_FALSE(once->HasData());
    EXPECT_TRUE(once.Decode(10).empty());
}

TEST(WavDecoderTest, LoopingAdpcmContinuesFromTheStartWithinOneCall) {
    testsupport::TempDir dir;
    zeltest::WriteFile(dir.file("in.wav"),
                       WavWriter::Pcm16(1, 22050, WavWriter::Tone(300.0, 0.5, 1200, 1, 22050)));
    ASSERT_TRUE(zeltest::Run("sox " + dir.file("in.wav") + " -e ima-adpcm " + dir.file("ima.wav")));
    WavCursor cursor(zeltest::ReadFile(dir.file("ima.wav")));
    const int32_t count = cursor->format.sampleCount;
    // Taken before looping is set, as the reference for what must follow the wrap.
    const std::vector<int16_t> start = cursor.Decode(50);
    cursor->SetLoop(true);
    ASSERT_EQ(0, cursor->Seek(static_cast<uint32_t>(count - 20)));
    // The first 20 frames are the tail of the file and the other 50 come after the wrap. They
    // equal the first 50 only if the ADPCM state is loaded afresh from the first block's header.
    const std::vector<int16_t> across = cursor.Decode(70);
    ASSERT_EQ(70u, across.size());
    EXPECT_EQ(start, std::vector<int16_t>(across.begin() + 20, across.end()));
}

// The header fields of one file that the decoder must turn down. The rate comes last and has a
// default, so rows that are about another field can leave it out.
struct UnusableCase {
    const char* name;
    uint16_t tag;
    uint16_t channels;
    uint16_t blockAlign;
    uint16_t bits;
    std::string extension;
    uint32_t rate = 44100;
};

class UnusableWavTest : public ::testing::TestWithParam<UnusableCase> {};

// Coefficient-less extension of a Microsoft ADPCM file: size, samples per block, no pairs.
const std::string kMsExtension("\x02\x00\xf4\x01\x00\x00", 6);
// One pair (256, 0) and 116 samples per block, which fit a mono block of 64 bytes.
const std::string kMsOnePairExtension("\x04\x00\x74\x00\x01\x00\x00\x01\x00\x00", 10);

// The file carries a fact count and 4096 bytes of data, so the zero fields can only come from the
// format. A cursor is still created for such a file; callers recognise it by its zero fields, and
// decoding gives 0 bytes while seeking fails even to frame 0.
TEST_P(UnusableWavTest, GivesZeroFormatFields) {
    const UnusableCase& c = GetParam();
    WavWriter::Format format;
    format.tag = c.tag;
    format.channels = c.channels;
    format.blockAlign = c.blockAlign;
    format.bitsPerSample = c.bits;
    format.extension = c.extension;
    format.sampleRate = c.rate;
    const std::string file = WavWriter().fmt(format).fact(1000).data(std::string(4096, '\x11')).finish();
    WavCursor cursor(file);
    EXPECT_EQ(0, cursor->format.channels);
    EXPECT_EQ(0, cursor->format.sampleRate);
    EXPECT_EQ(0, cursor->format.bitsPerSample);
    EXPECT_EQ(0, cursor->format.sampleCount);
    int16_t out[64];
    EXPECT_EQ(0, cursor->Decode(out, sizeof(out)));
    EXPECT_FALSE(cursor->HasData());
    EXPECT_EQ(-1, cursor->Seek(0));
}

// Each row breaks one rule. Stereo IMA needs 4 header bytes a channel, 8 in all, so a block of 4
// is too short; a mono Microsoft header takes 7 bytes, so 6 are too few. At a rate of 0x40000000,
// 4 bytes a frame make 2^32 bytes a second, which is 0 in 32 bits. The names become part of the
// test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableWavTest,
    ::testing::Values(UnusableCase{"NineChannelIma", 17, 9, 2048, 4, ""},
                      UnusableCase{"ThreeChannelMs", 2, 3, 1024, 4, kMsExtension},
                      UnusableCase{"StereoImaOfBlockAlignFour", 17, 2, 4, 4, ""},
                      UnusableCase{"MonoMsOfBlockAlignSix", 2, 1, 6, 4, kMsExtension},
                      UnusableCase{"MsOfNoSamplesPerBlock", 2, 1, 256, 4, std::string(6, '\0')},
                      UnusableCase{"PcmOfBlockAlignZero", 1, 2, 0, 16, ""},
                      UnusableCase{"PcmOfNoBits", 1, 2, 4, 0, ""},
                      UnusableCase{"PcmOfNoChannels", 1, 0, 4, 16, ""},
                      UnusableCase{"OtherTag", 3, 1, 4, 32, ""},
                      UnusableCase{"PcmOfRateZero", 1, 1, 2, 16, "", 0},
                      UnusableCase{"PcmOfTheLargestRate", 1, 1, 2, 16, "", 0xFFFFFFFF},
                      UnusableCase{"StereoPcmOfRateTwoToThe30", 1, 2, 4, 16, "", 0x40000000},
                      UnusableCase{"PcmPastTheHighestRate", 1, 1, 2, 16, "", kMaxSampleRate + 1},
                      UnusableCase{"ImaPastTheHighestRate", 17, 1, 36, 4, "", 0xFFFFFFFF},
                      UnusableCase{"MsPastTheHighestRate", 2, 1, 64, 4, kMsOnePairExtension, 0x80000000}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

// A mono Microsoft ADPCM file of one 64-byte block: one coefficient pair (256, 0), 116 samples per block.
std::string MonoMsFile(const std::string& block) {
    // The 116 samples are two from the 7-byte block header plus two from each of the other 57
    // bytes: 2 + 57 * 2. The block is written as given, so callers pass exactly 64 bytes.
    WavWriter::Format format;
    format.tag = 2;
    format.blockAlign = 64;
    format.bitsPerSample = 4;
    format.extension = kMsOnePairExtension;
    return WavWriter().fmt(format).fact(116).data(block).finish();
}

TEST(WavDecoderTest, MsPredictorPastTheCoefficientsYieldsNoFrames) {
    std::string block(64, '\0');
    block[0] = 5; // names pair 5
    WavCursor cursor(MonoMsFile(block));
    // The header itself is valid, so the format is filled in; the bad pair number only comes to
    // light when the block is decoded.
    ASSERT_EQ(1, cursor->format.channels);
    EXPECT_TRUE(cursor.Decode(50).empty());
    EXPECT_FALSE(cursor->HasData());
}

// A large step grown by a run of +7 nibbles passes 32 bits; the samples stay at the top until a -7 takes
// them to the bottom.
TEST(WavDecoderTest, AnMsStepGrownPast32BitsKeepsItsSign) {
    // Predictor 0, step 16000, both samples 0; twelve +7 nibbles, then two -7 nibbles.
    std::string block = std::string("\x00\x80\x3e\x00\x00\x00\x00", 7) + std::string(6, '\x77') + "\x99";
    // The 7 header bytes and 7 data bytes are filled up to the block's 64. The header string above
    // needs its explicit length because it contains zero bytes.
    block.resize(64, '\0');
    WavCursor cursor(MonoMsFile(block));
    // Two frames come from the header and 14 from the nibbles. The first +7 already gives 7 *
    // 16000 = 112000, cut to 32767. By the first -7 the step has grown to about 580 million, and
    // seven times that no longer fits a signed 32-bit integer.
    const std::vector<int16_t> frames = cursor.Decode(16);
    ASSERT_EQ(16u, frames.size());
    EXPECT_EQ(std::vector<int16_t>(12, INT16_MAX),
              std::vector<int16_t>(frames.begin() + 2, frames.begin() + 14));
    EXPECT_EQ(std::vector<int16_t>(2, INT16_MIN), std::vector<int16_t>(frames.begin() + 14, frames.end()));
}

// The accepted side of the rate limit; the unusable cases hold the refused side, one above it. The
// fact counts match one full block each: (36 - 4) * 2 + 1 = 65 frames for IMA and 116 for
// Microsoft ADPCM.
TEST(WavDecoderTest, EachFormatPlaysAtTheHighestRate) {
    WavWriter::Format ima;
    ima.tag = 17;
    ima.blockAlign = 36;
    ima.bitsPerSample = 4;
    ima.sampleRate = kMaxSampleRate;
    WavWriter::Format ms;
    ms.tag = 2;
    ms.blockAlign = 64;
    ms.bitsPerSample = 4;
    ms.extension = kMsOnePairExtension;
    ms.sampleRate = kMaxSampleRate;
    const std::string files[] = {WavWriter::Pcm16(1, kMaxSampleRate, Ramp(100, 1)),
                                 WavWriter().fmt(ima).fact(65).data(std::string(36, '\x11')).finish(),
                                 WavWriter().fmt(ms).fact(116).data(std::string(64, '\0')).finish()};
    for (const std::string& file : files) {
        WavCursor cursor(file);
        EXPECT_EQ(static_cast<int32_t>(kMaxSampleRate), cursor->format.sampleRate);
        EXPECT_FALSE(cursor.Decode(10).empty());
    }
}

// Data chunks shorter than the block align hold no whole block to go back to: a looping file of them
// gives its bytes once, then ends, in one call.
TEST(WavDecoderTest, ALoopOfDataShorterThanItsBlockAlignEnds) {
    struct Case {
        const char* name;
        uint16_t channels;
        uint16_t blockAlign;
        std::vector<std::string> chunks;
    };
    const Case cases[] = {
        {"mono of block align 4, one sample", 1, 4, {std::string("\x01\x02", 2)}},
        {"stereo, two chunks of half a frame",
         2,
         4,
         {std::string("\x01\x02", 2), std::string("\x03\x04", 2)}},
    };
    for (const Case& c : cases) {
        WavWriter::Format format;
        format.channels = c.channels;
        format.blockAlign = c.blockAlign;
        WavWriter writer;
        writer.fmt(format);
        // Collects what the one Decode call must return: the bytes of all chunks in file order,
        // once.
        std::string all;
        for (const std::string& chunk : c.chunks) {
            writer.data(chunk);
            all += chunk;
        }
        WavCursor cursor(writer.finish());
        cursor->SetLoop(true);
        ASSERT_TRUE(cursor->HasData()) << c.name;
        const auto start = std::chrono::steady_clock::now();
        std::string out(4096, '\0');
        const int32_t bytes = cursor->Decode(&out[0], static_cast<int32_t>(out.size()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
        // A negative result would turn into a huge length in the cast, so it counts as no bytes.
        EXPECT_EQ(all, out.substr(0, static_cast<size_t>(std::max(bytes, 0)))) << c.name;
        EXPECT_FALSE(cursor->HasData()) << c.name;
        EXPECT_EQ(0, cursor->Decode(&out[0], static_cast<int32_t>(out.size()))) << c.name;
    }
}

// Nothing is expected of the samples here: the test passes if every call returns without crashing.
// Files are cut at every seventh byte, so the end falls within headers, chunk sizes and blocks.
TEST(WavDecoderTest, DamagedFilesFailCleanly) {
    testsupport::TempDir dir;
    zeltest::WriteFile(dir.file("in.wav"),
                       WavWriter::Pcm16(2, 22050, WavWriter::Tone(300.0, 0.5, 800, 2, 22050)));
    ASSERT_TRUE(zeltest::Run("sox " + dir.file("in.wav") + " -e ms-adpcm " + dir.file("ms.wav")));
    ASSERT_TRUE(zeltest::Run("sox " + dir.file("in.wav") + " -e ima-adpcm " + dir.file("ima.wav")));
    for (const char* name : {"in.wav", "ms.wav", "ima.wav"}) {
        const std::string whole = zeltest::ReadFile(dir.file(name));
        for (size_t cut = 0; cut < whole.size(); cut += 7) {
            WavCursor cursor(whole.substr(0, cut));
            // The step of 7 is odd, so looping alternates from one cut to the next: on at 0, off
            // at 7, on at 14.
            cursor->SetLoop(cut % 2 == 0);
            // A looping cursor may never run out of data, so the rounds are capped.
            for (int round = 0; round < 4 && cursor->HasData(); ++round)
                cursor.Decode(500);
            cursor->Seek(100000);
        }
        // Sizes past the end of the file.
        std::string huge = whole;
        // Runs at most once, because the step sets at to npos. Only the first data chunk gets the
        // new size, 0x7FFFFFFF stored low byte first, the largest a signed 32-bit integer holds.
        for (size_t at = huge.find("data"); at != std::string::npos; at = std::string::npos)
            huge.replace(at + 4, 4, "\xff\xff\xff\x7f");
        WavCursor cursor(huge);
        cursor->SetLoop(true);
        for (int round = 0; round < 4 && cursor->HasData(); ++round)
            cursor.Decode(4096);
    }
}

} // namespace
