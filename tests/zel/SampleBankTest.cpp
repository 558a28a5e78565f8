#include "sampledata/SoundBank.h"
#include "zel/core/ZelEngine.h"
#include "zel/decoder/DecoderMPC8.h"
#include "zel/decoder/DecoderMSWav.h"
#include "zel/decoder/DecoderStbVorbis.h"
#include "zel/file/CZipReader.h"
#include "zel/file/FileIOCallbacks.h"
#include "zel/file/FileInterface.h"
#include "zel/file/FileSystemInterface.h"
#include "zel/file/LoadSoundFile.h"
#include "zel/stream/StreamCFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace zel;

constexpr double kFullScale = 32767.0;

DecoderInterface* DecoderFor(const std::string& format) {
    if (format == "vorbis") return CreateDecoderStbVorbis(nullptr);
    if (format == "mpc") return CreateDecoderMPC8(nullptr);
    return CreateDecoderMSWav(nullptr);
}

int32_t DecoderTypeFor(const std::string& format) {
    return format == "vorbis" ? kDecoderStbVorbis : (format == "mpc" ? kDecoderMPC8 : kDecoderMSWav);
}

std::string SimpleName(const std::string& name) {
    return name.substr(name.rfind('/') + 1);
}

// Every frame of the bank's entry, through a file stream on the engine's file system.
std::vector<int16_t> DecodeEntry(const sampledata::SoundRow& row, RawSourceParams& format) {
    std::unique_ptr<StreamInterface> stream(CreateStreamCFile(SimpleName(row.name).c_str()));
    std::unique_ptr<DecoderInterface> decoder(DecoderFor(row.format));
    StreamCursorInterface* streamCursor = stream->CreateNewCursor();
    if (!streamCursor) return {};
    DecoderCursorInterface* cursor = decoder->CreateNewCursor(streamCursor);
    format = cursor->format;
    std::vector<int16_t> samples;
    std::vector<int16_t> piece(4096);
    while (cursor->HasData()) {
        const int32_t bytes = cursor->Decode(piece.data(), static_cast<int32_t>(piece.size() * 2));
        if (bytes <= 0) break;
        samples.insert(samples.end(), piece.begin(), piece.begin() + bytes / 2);
    }
    decoder->DestroyCursor(cursor);
    stream->DestroyCursor(streamCursor);
    return samples;
}

// The bank the build wrote holds every sound of the table, each decoding to its own tone.
class SampleBankTest : public ::testing::Test {
protected:
    SampleBankTest() {
        std::string error;
        EXPECT_TRUE(sampledata::ReadSoundRows(SAMPLE_SOUND_TABLE, rows_, error)) << error;
        engine_->Initialize();
        engine_->StopUpdateThread();
    }
    ~SampleBankTest() override { ZelEngine::DestroyEngine(); }

    std::vector<sampledata::SoundRow> rows_;
    ZelEngine* engine_ = ZelEngine::GetEngine();
};

TEST_F(SampleBankTest, EverySoundDecodesToItsFramesLevelAndTone) {
    ASSERT_FALSE(rows_.empty());
    {
        CZipReader reader(SAMPLE_SOUND_BANK, false, true);
        ASSERT_TRUE(reader.IsIndexed());
        // The table's sounds, the title's music "Music/Title.zln" and the island's "Music/Island.zln".
        EXPECT_EQ(rows_.size() + 2, reader.GetEntryCount());
    }
    ASSERT_EQ(0, GetFileSystem()->AddArchive(SAMPLE_SOUND_BANK, false, true, false));
    for (const sampledata::SoundRow& row : rows_) {
        SCOPED_TRACE(row.name);
        RawSourceParams format;
        const std::vector<int16_t> samples = DecodeEntry(row, format);
        ASSERT_EQ(row.channels, format.channels);
        EXPECT_EQ(static_cast<int32_t>(row.rate), format.sampleRate);
        ASSERT_EQ(static_cast<size_t>(row.Frames()) * row.channels, samples.size());
        double sum = 0.0;
        int rises = 0;
        for (size_t frame = 0; frame < row.Frames(); ++frame) {
            const int16_t sample = samples[frame * row.channels];
            sum += static_cast<double>(sample) * sample;
            if (frame > 0 && samples[(frame - 1) * row.channels] < 0 && sample >= 0) ++rises;
        }
        const double rms = std::sqrt(sum / row.Frames());
        EXPECT_NEAR(row.level * kFullScale / std::sqrt(2.0), rms,
                    0.01 * row.level * kFullScale / std::sqrt(2.0));
        EXPECT_NEAR(row.tone, rises / row.seconds, 0.02 * row.tone);

        DataHandle data;
        LoadSoundFile(data, SimpleName(row.name).c_str(), DecoderTypeFor(row.format), 0, 0);
        EXPECT_FLOAT_EQ(static_cast<float>(row.Frames()) / row.rate, engine_->GetDataDuration(data));
    }
}

} // namespace
