/*
 * Checks the built sound bank against the table it was made from, and the functions that make and
 * read the tones. For a table row, DecodeEntry pulls 16-bit samples through a file stream and the
 * row's decoder, and ExpectNotes measures loudness and pitch in them; the same entry is then
 * loaded through the engine to compare its duration. The streams find entries by file name in the
 * engine's file system, so the bank must be added there before anything is decoded. The
 * SampleSoundTones tests work on samples in memory and need no engine.
 */
#include "sampledata/SoundBank.h"
#include "sampledata/WavWriter.h"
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

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace zel;

// The largest 16-bit sample, which a level of 1.0 reaches at its peak.
constexpr double kFullScale = 32767.0;

// The caller owns the result. A format other than the two named is taken as WAV, and
// DecoderTypeFor must choose alike, because the test reads the same entry through both.
DecoderInterface* DecoderFor(const std::string& format) {
    if (format == "vorbis") return CreateDecoderStbVorbis(nullptr);
    if (format == "mpc") return CreateDecoderMPC8(nullptr);
    return CreateDecoderMSWav(nullptr);
}

int32_t DecoderTypeFor(const std::string& format) {
    return format == "vorbis" ? kDecoderStbVorbis : (format == "mpc" ? kDecoderMPC8 : kDecoderMSWav);
}

std::string SimpleName(const std::string& name) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name comes back;
    // "SFX/Door.wav" gives "Door.wav".
    return name.substr(name.rfind('/') + 1);
}

// Every frame of the bank's entry, through a file stream on the engine's file system.
std::vector<int16_t> DecodeEntry(const sampledata::SoundRow& row, RawSourceParams& format) {
    std::unique_ptr<StreamInterface> stream(CreateStreamCFile(SimpleName(row.name).c_str()));
    std::unique_ptr<DecoderInterface> decoder(DecoderFor(row.format));
    StreamCursorInterface* streamCursor = stream->CreateNewCursor();
    // An entry that cannot be opened gives an empty vector and leaves the caller's format as it
    // was.
    if (!streamCursor) return {};
    DecoderCursorInterface* cursor = decoder->CreateNewCursor(streamCursor);
    // Taken now, while the cursor that holds it still exists.
    format = cursor->format;
    std::vector<int16_t> samples;
    std::vector<int16_t> piece(4096);
    while (cursor->HasData()) {
        // Decode counts in bytes and the vector in samples: a full piece is 8192 bytes, or 4096
        // samples of two bytes.
        const int32_t bytes = cursor->Decode(piece.data(), static_cast<int32_t>(piece.size() * 2));
        // Ends the loop on an error or an empty read even if HasData still says yes; without it
        // the loop could spin forever.
        if (bytes <= 0) break;
        samples.insert(samples.end(), piece.begin(), piece.begin() + bytes / 2);
    }
    // The decoder's cursor was made on top of the stream's, so it goes first, and each goes back
    // to the object that created it.
    decoder->DestroyCursor(cursor);
    stream->DestroyCursor(streamCursor);
    return samples;
}

// The bank the build wrote holds every sound of the table, each decoding to its own tone.
class SampleBankTest : public ::testing::Test {
protected:
    SampleBankTest() {
        std::string error;
        // EXPECT and not ASSERT, because the ASSERT macros return from the function and do not
        // compile in a constructor.
        EXPECT_TRUE(sampledata::ReadSoundRows(SAMPLE_SOUND_TABLE, rows_, error)) << error;
        engine_->Initialize();
        // Keeps the engine from ticking on a thread of its own while the test works with it.
        engine_->StopUpdateThread();
    }
    ~SampleBankTest() override { ZelEngine::DestroyEngine(); }

    std::vector<sampledata::SoundRow> rows_;
    ZelEngine* engine_ = ZelEngine::GetEngine();
};

// The middle of each note of a decoded sound, away from its edges and the codecs' ringing there: a
// note sounds at its tone and the row's level, a rest is silent.
void ExpectNotes(const sampledata::SoundRow& row, const std::vector<int16_t>& samples) {
    const size_t notes = row.tones.size();
    for (size_t note = 0; note < notes; ++note) {
        SCOPED_TRACE("note " + std::to_string(note));
        // Multiplying before dividing leaves no gap between notes: 100 frames in 3 notes split at
        // 33, 66 and 100.
        const size_t start = note * row.Frames() / notes, end = (note + 1) * row.Frames() / notes;
        // Drops a fifth at both ends: a note from 800 to 1600 is measured from 960 to 1440.
        const size_t from = start + (end - start) / 5, to = end - (end - start) / 5;
        double sum = 0.0;
        int rises = 0;
        for (size_t frame = from; frame < to; ++frame) {
            // Samples are interleaved by channel, and the first channel is the one measured.
            const int16_t sample = samples[frame * row.channels];
            sum += static_cast<double>(sample) * sample;
            // A step from below zero to zero or above happens once in a period, so the count over
            // the time is the frequency. The first frame is left out because its predecessor lies
            // outside the window.
            if (frame > from && samples[(frame - 1) * row.channels] < 0 && sample >= 0) ++rises;
        }
        // For a 0.1 s note the window is 0.06 s, and the pitch tolerance below becomes 1.5 / 0.06
        // = 25 Hz, wider than the 8 Hz that 2 percent of a 400 Hz tone allows.
        const double seconds = static_cast<double>(to - from) / row.rate;
        const double rms = std::sqrt(sum / static_cast<double>(to - from));
        // The root mean square of a sine is its peak over the square root of two; a level of 0.5
        // gives about 11585.
        const double sineRms = row.level * kFullScale / std::sqrt(2.0);
        const double hertz = row.tones[note];
        // A rest has no pitch to count, so it is held against 2 percent of the loudness a tone
        // would have here.
        if (hertz == 0.0) {
            EXPECT_LT(rms, 0.02 * sineRms);
            continue;
        }
        EXPECT_NEAR(sineRms, rms, 0.02 * sineRms);
        // A count of crossings is off by at most one.
        EXPECT_NEAR(hertz, rises / seconds, std::max(0.02 * hertz, 1.5 / seconds));
    }
}

TEST_F(SampleBankTest, EverySoundDecodesToItsFramesLevelAndTones) {
    // An empty table would pass the loop below without checking anything.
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
        // ExpectNotes indexes by the row's frames and channels, so a wrong count has to stop the
        // test here, before a read past the end of samples.
        ASSERT_EQ(static_cast<size_t>(row.Frames()) * row.channels, samples.size());
        ExpectNotes(row, samples);

        DataHandle data;
        // The second way to the same entry, through a data handle; its duration in seconds must be
        // the row's frames over its rate.
        LoadSoundFile(data, SimpleName(row.name).c_str(), DecoderTypeFor(row.format), 0, 0);
        EXPECT_FLOAT_EQ(static_cast<float>(row.Frames()) / row.rate, engine_->GetDataDuration(data));
    }
}

// A melody's notes join without a click: each note starts from silence and falls back to it at its
// end, and between its edges holds its tone at the level; one tone is the steady sine itself.
TEST(SampleSoundTones, AMelodysNotesRiseFromAndFallBackToSilence) {
    using sampledata::WavWriter;
    constexpr uint32_t kRate = 8000, kFrames = 2400; // three notes of 0.1 s
    constexpr double kLevel = 0.5;
    const std::vector<double> notes = {400.0, 0.0, 600.0};
    const std::vector<int16_t> melody = WavWriter::Melody(notes, kLevel, kFrames, 1, kRate);
    ASSERT_EQ(melody.size(), kFrames);
    // The largest change between two samples of the highest note, peak * 2 * pi * f / rate, here
    // about 7720. A click at a join would jump further than this.
    const double steepest = kLevel * kFullScale * 2.0 * M_PI * 600.0 / kRate;
    const size_t edge = static_cast<size_t>(WavWriter::kNoteEdgeSeconds * kRate);
    int32_t highest = 0;
    for (size_t frame = 0; frame < kFrames; ++frame) {
        // Each note has 800 frames: frame 1700 is frame 100 of note 2.
        const size_t note = frame / 800, into = frame % 800;
        if (frame > 0) {
            EXPECT_LE(std::abs(melody[frame] - melody[frame - 1]), steepest) << frame;
        }
        if (notes[note] == 0.0) {
            EXPECT_EQ(melody[frame], 0) << frame;
        }
        // The first and last frame of a note stay under 1 percent of the peak, about 164.
        if (into == 0 || into == 799) {
            EXPECT_LT(std::abs(melody[frame]), 0.01 * kLevel * kFullScale) << frame;
        }
        // Leaves out the rise and the fall, so that highest is the peak of the notes at their full
        // level.
        if (into >= edge && into < 800 - edge) highest = std::max<int32_t>(highest, std::abs(melody[frame]));
    }
    EXPECT_NEAR(highest, kLevel * kFullScale, 0.01 * kLevel * kFullScale);
    // A single note gets no edges at all: it must equal the plain tone sample for sample, in two
    // channels as well.
    EXPECT_EQ(WavWriter::Melody({440.0}, kLevel, kFrames, 2, kRate),
              WavWriter::Tone(440.0, kLevel, kFrames, 2, kRate));
}

// Two blanks count as one separator, and a 0 is a rest, allowed as long as another tone sounds.
// Words and negative numbers make the whole field fail.
TEST(SampleSoundTones, AToneFieldIsBlankSeparatedHertzOfWhichOneSounds) {
    const struct {
        const char* field;
        bool read;
        std::vector<double> tones;
    } cases[] = {
        {"880", true, {880.0}}, {"1568 0  1175", true, {1568.0, 0.0, 1175.0}},
        {"0 0", false, {}},     {"", false, {}},
        {"440 la", false, {}},  {"440 -440", false, {}},
    };
    for (const auto& c : cases) {
        std::vector<double> tones;
        EXPECT_EQ(sampledata::ReadTones(c.field, tones), c.read) << c.field;
        // After a failure the content of tones is left open, so it is compared on success alone.
        if (c.read) {
            EXPECT_EQ(tones, c.tones) << c.field;
        }
    }
}

} // namespace
