// Converting sounds into PCM WAV copies: the header, a target kept, extensions, a failed write.
#include "core/audio/SoundConversion.h"
#include "sampledata/WavWriter.h"
#include "support/TempDir.h"
#include "zel/core/ZelEngine.h"
#include "zel/file/FileIOCallbacks.h"
#include "zel/file/FileSystemInterface.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// A file that can't be opened gives an empty string, as does an empty file; the tests below use
// that to check that no target was left.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads four bytes, lowest first: 22 56 00 00 in hex gives 0x5622, or 22050. The uint8_t casts
// keep bytes of 0x80 and above from being sign-extended, and the top byte is widened to uint32_t
// before the shift so it can't run into an int's sign bit. Nothing checks the range: at + 3 must
// lie inside the string.
uint32_t le32(const std::string& bytes, size_t at) {
    return uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8 | uint8_t(bytes[at + 2]) << 16 |
           uint32_t(uint8_t(bytes[at + 3])) << 24;
}

class SoundConversionTest : public ::testing::Test {
protected:
    SoundConversionTest() {
        mkdir(dir.file("out").c_str(), 0755);
        mkdir(dir.file("tmp").c_str(), 0755);
        samples = sampledata::WavWriter::Tone(440.0, 0.5, kFrames, 2, 22050);
        std::ofstream(dir.file("in.WAV"), std::ios::binary)
            << sampledata::WavWriter::Pcm16(2, 22050, samples);
        // Three bytes are enough, as this source is to be refused for its extension.
        std::ofstream(dir.file("in.mp3"), std::ios::binary) << "ID3";
    }
    // Ends the engine after each test so the next starts without one. The temporary folder is a
    // member and is removed only after this body has run.
    ~SoundConversionTest() override { zel::ZelEngine::DestroyEngine(); }
    static constexpr uint32_t kFrames = 1000;
    testsupport::TempDir dir;
    // Interleaved stereo: kFrames frames make 2000 values, or 4000 bytes, kept to compare with the
    // converted data.
    std::vector<int16_t> samples;
};

TEST_F(SoundConversionTest, ASourceBecomesAPcmWavOfItsBaseNameOnce) {
    const std::string temporary = dir.file("tmp/snd.tmp");
    ASSERT_EQ(
        DecodeSoundToWav(dir.file("in.WAV").c_str(), dir.file("out").c_str(), 0, 1000, temporary.c_str()),
        kConverted);
    // The target keeps the source's full file name, with its extension and its case.
    const std::string wav = readFile(dir.file("out/in.WAV"));
    // A frame is two channels of two bytes, so 1000 frames and the 44-byte header make 4044 bytes.
    ASSERT_EQ(wav.size(), 44u + kFrames * 4);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4044 - 8 = 4036. Further on, offset 24 holds
    // the sample rate, 28 the bytes per second (22050 * 4 = 88200) and 40 the size of the sample
    // data.
    EXPECT_EQ(le32(wav, 4), kFrames * 4 + 36);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(wav, 24), 22050u);
    EXPECT_EQ(le32(wav, 28), 22050u * 4);
    EXPECT_EQ(le32(wav, 40), kFrames * 4);
    EXPECT_EQ(std::memcmp(wav.data() + 44, samples.data(), kFrames * 4), 0);
    // A target present is never rebuilt, not even from a source that is gone.
    std::remove(dir.file("in.WAV").c_str());
    EXPECT_EQ(
        DecodeSoundToWav(dir.file("in.WAV").c_str(), dir.file("out").c_str(), 0, 1000, temporary.c_str()),
        kConverted);
}

// The two failures have separate results: in.mp3 exists but has an extension that isn't converted,
// while none.wav has a known one and no file behind it.
TEST_F(SoundConversionTest, UnknownExtensionsAndMissingSourcesFail) {
    const std::string temporary = dir.file("tmp/snd.tmp");
    EXPECT_EQ(
        DecodeSoundToWav(dir.file("in.mp3").c_str(), dir.file("out").c_str(), 0, 1000, temporary.c_str()),
        kUnknownExtension);
    EXPECT_EQ(
        DecodeSoundToWav(dir.file("none.wav").c_str(), dir.file("out").c_str(), 0, 1000, temporary.c_str()),
        kSourceUnreadable);
}

// Every write of samples fails; the header and the failure mark go through.
int32_t g_failedWrites = 0;
int32_t failingWrite(const void* buffer, int32_t itemSize, int32_t count, void* handle) {
    // Sample data is told apart by its shape: single-byte items, more than four of them. The
    // four-byte mark stays below that limit and is really written. Returning 0 reports that no
    // item was written.
    if (itemSize == 1 && count > 4) {
        ++g_failedWrites;
        return 0;
    }
    return static_cast<int32_t>(std::fwrite(buffer, itemSize, count, static_cast<FILE*>(handle)));
}

TEST_F(SoundConversionTest, AFailedWriteLeavesNoTargetAndMarksTheTemporaryFile) {
    const std::string temporary = dir.file("tmp/snd.tmp");
    zel::GetFileSystem();
    zel::FileIOCallbacks& callbacks = zel::GetFileIOCallbacks();
    // The callbacks are shared by the whole program, so they are copied here and put back right
    // after the conversion, before any check; otherwise later tests would write through
    // failingWrite.
    const zel::FileIOCallbacks saved = callbacks;
    callbacks.write = &failingWrite;
    g_failedWrites = 0;
    const int32_t result =
        DecodeSoundToWav(dir.file("in.WAV").c_str(), dir.file("out").c_str(), 0, 1000, temporary.c_str());
    callbacks = saved;
    EXPECT_EQ(result, kWriteFailed);
    // Exactly one: after the first failed write no further samples are tried.
    EXPECT_EQ(g_failedWrites, 1);
    EXPECT_TRUE(readFile(dir.file("out/in.WAV")).empty());
    // The mark takes the first four bytes, where a good file has "RIFF".
    EXPECT_EQ(readFile(temporary).substr(0, 4), "NULL");
}

// Needs the mpcenc program on the path; without it the command returns non-zero and the test fails
// at that assertion.
TEST_F(SoundConversionTest, AMusepackFileOfAnUpperCaseExtensionConverts) {
    const std::string command =
        "mpcenc --silent --overwrite " + dir.file("in.WAV") + " " + dir.file("m.MPC") + " > /dev/null 2>&1";
    // The encoder takes 44.1 kHz input only among the rates here.
    std::ofstream(dir.file("in.WAV"), std::ios::binary)
        << sampledata::WavWriter::Pcm16(2, 44100, sampledata::WavWriter::Tone(440.0, 0.5, 44100, 2, 44100));
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string temporary = dir.file("tmp/snd.tmp");
    ASSERT_EQ(
        DecodeSoundToWav(dir.file("m.MPC").c_str(), dir.file("out").c_str(), 1, 32768, temporary.c_str()),
        kConverted);
    const std::string wav = readFile(dir.file("out/m.MPC"));
    // The encoding is lossy and the frame count may differ from the source's, so only more than
    // half of the one second is required. The two header sizes are then checked against the real
    // file size instead of a fixed number.
    ASSERT_GT(wav.size(), 44u + 44100u * 4 / 2);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(wav, 40) + 44, wav.size());
    EXPECT_EQ(le32(wav, 4) + 8, wav.size());
}

TEST_F(SoundConversionTest, AnUnwritableTemporaryFileLeavesNoTarget) {
    // The folder "missing" is never created, so the temporary file can't be opened. This is
    // reported as kUnusableFormat, not as kWriteFailed.
    const std::string temporary = dir.file("missing/snd.tmp");
    EXPECT_EQ(
        DecodeSoundToWav(dir.file("in.WAV").c_str(), dir.file("out").c_str(), 0, 1000, temporary.c_str()),
        kUnusableFormat);
    EXPECT_TRUE(readFile(dir.file("out/in.WAV")).empty());
}

} // namespace
