/*
 * Loads sounds through the engine from an indexed bank, from plain files and from scripted files
 * that run short, and opens damaged banks directly. The loading tests judge a result by its handle
 * and its duration, and the failing ones also by whether the file's memory block was freed. The
 * fixture builds a small bank on disk and adds it to the file system before a test starts. The
 * damaged banks need no engine, just a reader and a file system made anew for each bank.
 */
#include "AllocationScript.h"
#include "ScriptedFileIO.h"
#include "ZelTestFiles.h"
#include "sampledata/ShaderPack.h"
#include "sampledata/SoundBank.h"
#include "sampledata/WavWriter.h"
#include "support/TempDir.h"
#include "zel/core/ZelEngine.h"
#include "zel/decoder/DecoderInterface.h"
#include "zel/file/CZipReader.h"
#include "zel/file/FileIOCallbacks.h"
#include "zel/file/FileInterface.h"
#include "zel/file/FileSystemInterface.h"
#include "zel/file/LoadSoundFile.h"

#include "ScriptedOutputScope.h"

#include <gtest/gtest.h>

namespace {

using namespace zel;
using sampledata::WavWriter;

class SoundFileTest : public ::testing::Test {
protected:
    SoundFileTest() {
        engine_->Initialize();
        engine_->StopUpdateThread();
        // 4000 frames at 8000 Hz, the 0.5 s that the tests expect as the duration.
        const std::string wav = WavWriter::Pcm16(1, 8000, WavWriter::Tone(200.0, 0.5, 4000, 1, 8000));
        const std::string archive = sampledata::FormatShaderPack({{"SFX/Door.wav", wav}});
        zeltest::WriteFile(dir_.file("bank.zip"), sampledata::WithBankIndex(archive));
        zeltest::WriteFile(dir_.file("empty.wav"), "");
        // Comes after the file has been written, since the archive is opened from disk.
        GetFileSystem()->AddArchive(dir_.file("bank.zip").c_str(), false, true, false);
    }
    ~SoundFileTest() override { ZelEngine::DestroyEngine(); }

    // Members are made in this order, so the scripted output is in place before GetEngine runs.
    // The destructor's body destroys the engine before the output is put back and the folder goes.
    testsupport::TempDir dir_;
    zeltest::ScriptedOutputScope output_;
    ZelEngine* engine_ = ZelEngine::GetEngine();
};

TEST_F(SoundFileTest, EveryLoadingFlagReachesTheBanksEntry) {
    for (uint32_t flags : {0u, 1u, 2u, 0x10000u, 0x10002u}) {
        DataHandle data;
        // The folder differs from the entry's own SFX, so the entry is found by its file name
        // alone.
        LoadSoundFile(data, "sounds/Door.wav", kDecoderMSWav, flags, 4);
        // The update thread is stopped, so the tick is done by hand.
        ZelEngine::Update(engine_, nullptr);
        EXPECT_FLOAT_EQ(0.5f, engine_->GetDataDuration(data)) << flags;
    }
}

TEST_F(SoundFileTest, EmptyOrMissingFilesGiveInvalidHandles) {
    for (const std::string& path : {dir_.file("empty.wav"), dir_.file("missing.wav")}) {
        // One handle serves both ways of loading: the second must leave it invalid as well.
        DataHandle data;
        LoadSoundFileToRam(data, path.c_str(), kDecoderMSWav, 0);
        EXPECT_EQ(Handle::kInvalidId, data.GetId());
        LoadSoundFile(data, path.c_str(), kDecoderMSWav, 0, 0);
        EXPECT_EQ(Handle::kInvalidId, data.GetId());
    }
}

// A file that gives fewer bytes than its size announced loads only what it gave: 2000 bytes short of
// a 4000-frame mono 16-bit file leave 3000 frames to decode (its header still tells 4000).
TEST_F(SoundFileTest, ShortReadKeepsOnlyTheBytesRead) {
    const std::string wav = WavWriter::Pcm16(1, 8000, WavWriter::Tone(200.0, 0.5, 4000, 1, 8000));
    zeltest::ScriptedFileIO io(wav);
    io.ReadOnly(static_cast<int32_t>(wav.size()) - 2000);
    DataHandle data;
    LoadSoundFileToRam(data, "shrunk.wav", kDecoderMSWav, 0);
    // The RAM handle is turned into a raw source first, and the duration of that shows how many
    // frames can really be decoded.
    EXPECT_FLOAT_EQ(3000.0f / 8000.0f, engine_->GetDataDuration(engine_->ConvertToRawSource(data)));
    EXPECT_EQ(0, io.OpenFiles());
}

TEST_F(SoundFileTest, FileThatGivesNothingFreesItsBlock) {
    // The file's length and the size given to the allocation script must be the same number,
    // because the checks below ask about the block made for the file.
    constexpr int32_t kAnnounced = 1000;
    zeltest::ScriptedFileIO io(std::string(kAnnounced, 'x'));
    io.ReadOnly(0);
    zeltest::AllocationScript memory(kAnnounced, false);
    DataHandle data;
    LoadSoundFileToRam(data, "broken.wav", kDecoderMSWav, 0);
    EXPECT_EQ(Handle::kInvalidId, data.GetId());
    EXPECT_TRUE(memory.Allocated());
    EXPECT_TRUE(memory.Freed());
    // The file has to be closed on the failing path too.
    EXPECT_EQ(0, io.OpenFiles());
}

// Memory running out once the file is read: no handle, and the file's block is not lost.
TEST_F(SoundFileTest, AllocationFailureAfterTheReadFreesTheBlock) {
    const std::string wav = WavWriter::Pcm16(1, 8000, WavWriter::Tone(200.0, 0.5, 4000, 1, 8000));
    zeltest::ScriptedFileIO io(wav);
    zeltest::AllocationScript memory(static_cast<int32_t>(wav.size()), true);
    DataHandle data;
    LoadSoundFileToRam(data, "door.wav", kDecoderMSWav, 0);
    EXPECT_EQ(Handle::kInvalidId, data.GetId());
    EXPECT_TRUE(memory.Allocated());
    EXPECT_TRUE(memory.Freed());
}

// Banks cut anywhere, with sizes and counts past their end, open or are refused without harm.
TEST(DamagedBankTest, CutAndOversizedBanksFailCleanly) {
    testsupport::TempDir dir;
    const std::string wav = WavWriter::Pcm16(1, 8000, WavWriter::Tone(200.0, 0.5, 100, 1, 8000));
    const std::string archive = sampledata::FormatShaderPack({{"A.wav", wav}, {"dir/B.wav", wav}});
    const std::string indexed = sampledata::WithBankIndex(archive);
    // Both archives are cut at 0, 5, 10 bytes and so on, from an empty file up to their full
    // length or just short of it.
    std::vector<std::string> banks;
    for (const std::string* whole : {&archive, &indexed})
        for (size_t cut = 0; cut <= whole->size(); cut += 5)
            banks.push_back(whole->substr(0, cut));
    // 2^32 - 1 entries in an index of a few bytes, and an index longer than the file.
    std::string counts =
        archive + std::string("\xff\xff\xff\xff", 4) + "ZET_" + std::string("\x0c\x00\x00\x00", 4);
    banks.push_back(counts);
    // The explicit length of 4 belongs to these strings of raw bytes: without it a string would
    // end at its first zero byte.
    banks.push_back(archive + "ZET_" + std::string("\xff\xff\xff\x7f", 4));
    // A local header whose sizes lie past the end.
    std::string sizes = archive;
    // In a ZIP local header, bytes 18 to 25 hold the compressed and the uncompressed size. Both
    // become 2147483632, still positive in 32 bits but so large that adding an offset of 16 would
    // overflow.
    sizes.replace(18, 8, std::string("\xf0\xff\xff\x7f\xf0\xff\xff\x7f", 8));
    banks.push_back(sizes);
    for (const std::string& bank : banks) {
        zeltest::WriteFile(dir.file("bank.zip"), bank);
        CZipReader reader(dir.file("bank.zip").c_str(), true, true);
        int32_t offset = 0, size = 0;
        // Not finding the entry is a fair answer for a damaged bank; a found one must not report a
        // negative place or size.
        if (reader.FindEntry("b.wav", offset, size)) {
            EXPECT_GE(offset, 0);
            EXPECT_GE(size, 0);
        }
        FileSystemInterface* fs = GetFileSystem();
        if (fs->AddArchive(dir.file("bank.zip").c_str(), true, true, true) == 0) {
            if (FileInterface* file = fs->Open("A.wav", kModeRB)) {
                char bytes[64];
                // The count read is not checked: what matters is that reading a damaged entry
                // returns.
                file->Read(bytes, 1, sizeof(bytes));
                fs->Close(file);
            }
        }
        // The next bank is written under the same name, so the archive just added must not stay
        // behind.
        DestroyFileSystem();
    }
}

} // namespace
