// The native music file's reader and cursor: cue lists, the transition table, save intervals, the state
// request queue, damaged files, which give a cursor with zero fields, and the sample music.
#include "NativeFiles.h"
#include "sampledata/ZlnSource.h"
#include "support/ByteEdits.h"
#include "support/ToneAmplitude.h"

#include <gtest/gtest.h>

namespace {

using namespace zel;
using zeltest::NativeCursor;
using zeltest::ZlnWriter;

// Writes small music files in memory with ZlnWriter, opens them with a NativeCursor and checks the
// parsed tables, the format fields and the decoded samples. OneSegment is the common base: a mono
// ramp whose sample values are its frame numbers, with one state, playlist, group and element, to
// which a test adds entries before finish() turns it into bytes. Damage is done either to those
// bytes or to the writer, and ExpectUnusable holds what must then be true of the cursor. The last
// two tests build the sample descriptions and judge them by ear, so to speak, measuring tones in
// the decoded audio.
ZlnWriter OneSegment(uint32_t frames, const std::vector<int32_t>& cues = {}) {
    ZlnWriter zln;
    zln.format(zeltest::PcmFormat(1, 44100));
    zln.segment(ZlnWriter::Ramp(frames, 1), frames);
    for (int32_t cue : cues)
        zln.cue(0, cue);
    zln.state(0, "main");
    zln.playlist(0, 1);
    zln.group(ZlnWriter::Group{});
    zln.element(ZlnWriter::Element{});
    return zln;
}

TEST(NativeFileTest, CueListsAreCompletedToTheSegmentsEnds) {
    const std::vector<std::pair<std::vector<int32_t>, std::vector<int32_t>>> cases = {
        {{}, {0, 0, 44099, 44099}},
        {{1000}, {0, 1000, 44099, 44099}},
        {{1000, 40000}, {0, 1000, 40000, 44099}},
    };
    // The finished list opens with 0 and closes with the last frame, 44100 - 1 = 44099. Between
    // them stand at least two cues: a missing first one becomes 0 and a missing second one 44099,
    // so that an empty list still gives four entries.
    for (const auto& c : cases) {
        NativeCursor cursor(OneSegment(44100, c.first).finish());
        ASSERT_NE(cursor.tables(), nullptr);
        const CueList& cues = cursor.tables()->cues[0];
        EXPECT_EQ(std::vector<int32_t>(cues.begin(), cues.end()), c.second);
    }
}

TEST(NativeFileTest, TransitionEntriesFillTheRowOfTheirFromStateInTheirOrder) {
    ZlnWriter zln = OneSegment(100);
    zln.state(0, "second");
    zln.rule(ZlnWriter::Rule{}).rule(ZlnWriter::Rule{});
    // The arguments are from-state, to-state, rule and restart. State 1's entries come before
    // state 0's, so a table filled straight through in file order would have its rows swapped. The
    // two rules added above make the indices 0 and 1 valid.
    zln.transition(1, 0, 0, 1).transition(1, 1, -1).transition(0, 0, -1).transition(0, 1, 1);
    NativeCursor cursor(zln.finish());
    const NativeTables* tables = cursor.tables();
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->Transition(0, 0).ruleIndex, -1);
    EXPECT_EQ(tables->Transition(0, 1).ruleIndex, 1);
    EXPECT_EQ(tables->Transition(1, 0).ruleIndex, 0);
    EXPECT_EQ(tables->Transition(1, 0).restart, 1);
    EXPECT_EQ(tables->Transition(1, 1).ruleIndex, -1);
    // A state's index is its place among the file's states; OneSegment's "main" is 0.
    EXPECT_EQ(tables->stateNames.at(ZelString("second")), 1);
}

TEST(NativeFileTest, TheSaveIntervalHoldsSixHundredMillisecondsOfAudio) {
    struct Case {
        uint16_t channels;
        uint32_t rate;
        int32_t interval;
    };
    // Eight channels at the highest rate: 8 × 2 bytes × 384000 × 0.6.
    for (const Case& c : {Case{1, 22050, 26460}, Case{2, 44100, 105840}, Case{8, kMaxSampleRate, 3686400}}) {
        ZlnWriter zln = OneSegment(100);
        // This replaces the mono 44100 Hz format that OneSegment set. The interval is in bytes:
        // for the first case 1 × 2 × 22050 × 0.6 = 26460.
        zln.format(zeltest::PcmFormat(c.channels, c.rate));
        NativeCursor cursor(zln.finish());
        EXPECT_EQ(cursor->format.channels, c.channels);
        EXPECT_EQ(cursor->format.sampleRate, static_cast<int32_t>(c.rate));
        EXPECT_EQ(cursor->format.bitsPerSample, 16);
        EXPECT_EQ(cursor->format.sampleCount, 0);
        EXPECT_EQ(cursor.native()->SaveInterval(), c.interval);
    }
}

TEST(NativeFileTest, RequestsApplyOnePerDecodeOldestFirstAndUnknownNamesAreIgnored) {
    zeltest::LevelStates states;
    states.levels = {1000, 2000, 3000};
    // Index into the rules below, taken by each change from one state to a different one.
    states.rule = 0;
    states.rules = {ZlnWriter::Rule{}}; // act now, no fades
    NativeCursor cursor(states.writer().finish());
    EXPECT_EQ(cursor.Decode(10).front(), 1000);
    cursor.native()->SetInteractiveMusicState("nothing");
    cursor.native()->SetInteractiveMusicState("B"); // names are exact
    // Neither name is a state, so the first state's level goes on.
    EXPECT_EQ(cursor.Decode(10).front(), 1000);
    cursor.native()->SetInteractiveMusicState("b");
    cursor.native()->SetInteractiveMusicState("c");
    // Two requests are waiting. This call takes "b" and leaves "c" for the next one; the call
    // after that finds the queue empty and stays on 3000.
    EXPECT_EQ(cursor.Decode(10).front(), 2000);
    EXPECT_EQ(cursor.Decode(10).front(), 3000);
    EXPECT_EQ(cursor.Decode(10).front(), 3000);
}

TEST(NativeFileTest, AResetCursorStartsWithTheOldestRequestQueuedAfterIt) {
    zeltest::LevelStates states;
    states.levels = {1000, 2000, 3000};
    NativeCursor cursor(states.writer().finish());
    cursor.native()->SetInteractiveMusicState("b");
    cursor->Reset(); // empties the queue
    // The request for "b" went with the queue, so play starts in the first state.
    EXPECT_EQ(cursor.Decode(10).front(), 1000);
    cursor->Reset();
    cursor.native()->SetInteractiveMusicState("c");
    // These transitions have no rule, so a request during play would not be heard at once. On a
    // cursor that has just been reset the request chooses the state to start in, and its level is
    // there from the first frame.
    EXPECT_EQ(cursor.Decode(10).front(), 3000);
}

TEST(NativeFileTest, SeekDoesNothing) {
    NativeCursor cursor(OneSegment(1000).finish());
    EXPECT_EQ(cursor.Decode(5), (std::vector<int16_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(cursor->Seek(500), 0);
    // The samples go on at 5, the frame after the last one decoded, not at 500.
    EXPECT_EQ(cursor.Decode(3), (std::vector<int16_t>{5, 6, 7}));
}

// Files the reader cannot use: the cursor has zero fields, decodes nothing and has no data.
void ExpectUnusable(const std::string& file, const std::string& what) {
    NativeCursor cursor(file);
    EXPECT_EQ(cursor->format.channels, 0) << what;
    EXPECT_EQ(cursor->format.sampleRate, 0) << what;
    EXPECT_EQ(cursor->format.bitsPerSample, 0) << what;
    EXPECT_TRUE(cursor.Decode(100).empty()) << what;
    EXPECT_FALSE(cursor->HasData()) << what;
}

TEST(NativeFileTest, DamagedHeadersAndChunkAreasGiveZeroFields) {
    const std::string good = OneSegment(1000).finish();
    // The edits below prove something only if the unedited file opens.
    ASSERT_EQ(NativeCursor(good)->format.channels, 1);
    using testsupport::withLE32;
    ExpectUnusable(std::string("ZelX") + good.substr(4), "magic");
    // Offset 4 holds the header's length. The edits try it on both sides of the 16 bytes the
    // reader keeps.
    ExpectUnusable(withLE32(good, 4, 8), "a header without a data offset");
    ExpectUnusable(withLE32(good, 4, 20), "a header longer than the kept 16 bytes");
    ExpectUnusable(withLE32(good, ZlnWriter::kDataOffsetField, 10), "a data offset below the header");
    ExpectUnusable(withLE32(good, ZlnWriter::kDataOffsetField, 0xFFFFFFF0u), "a data offset past the file");
    // The first chunk is "Afmt", the second "Segm": its length, then its count.
    constexpr size_t kSegmLength = ZlnWriter::kChunkAreaStart + 20 + 4;
    // The 20 in the offset steps over the whole "Afmt" chunk and the 4 over the tag of "Segm",
    // which puts this edit on the length; the count follows four bytes later.
    ExpectUnusable(withLE32(good, kSegmLength, 0x7FFFFFF0u), "a chunk longer than the area");
    // Multiplied in 32 bits by an entry size that is a multiple of four, this count wraps to 0, so
    // a size check done that way would let it pass.
    ExpectUnusable(withLE32(good, kSegmLength + 4, 0x40000000u), "a count past the chunk");
    ExpectUnusable(withLE32(good, ZlnWriter::kChunkAreaStart + 4, 16), "an \"Afmt\" of 16 bytes");
    // Each possible length is tried, from the empty file to one byte short of the whole.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        NativeCursor cursor(good.substr(0, cut));
        // Cut inside the chunk area: unusable; cut inside the audio: it plays what there is, then stops.
        const std::vector<int16_t> decoded = cursor.DecodeFrames(2000, 256);
        // The calls ask for 2000 frames, twice what the uncut mono file holds, so they run into
        // the end. A cut may lose samples but must never add any.
        EXPECT_LE(decoded.size(), 1000u) << cut;
        if (cursor->format.channels == 0) {
            EXPECT_TRUE(decoded.empty()) << cut;
        }
    }
}

TEST(NativeFileTest, TablesNamingWhatTheFileDoesNotHaveGiveZeroFields) {
    struct Case {
        const char* what;
        void (*edit)(ZlnWriter&);
    };
    // The base file has one state, playlist, group, element and segment, each with index 0, and no
    // rules, so another index points at nothing. The cue at 1000 is one past the last frame, 999.
    // Each edit adds or replaces one thing, leaving the rest usable, so that a failure is due to
    // what its text says.
    const Case cases[] = {
        {"a state's playlist", [](ZlnWriter& z) { z.state(5, "far"); }},
        {"a cue's segment", [](ZlnWriter& z) { z.cue(3, 10); }},
        {"a cue past the segment", [](ZlnWriter& z) { z.cue(0, 1000); }},
        {"a transition's from-state", [](ZlnWriter& z) { z.transition(4, 0, -1); }},
        {"a transition's rule", [](ZlnWriter& z) { z.transition(0, 0, 2); }},
        {"a group's playlist", [](ZlnWriter& z) { z.group(ZlnWriter::Group{3}); }},
        {"an element's group",
         [](ZlnWriter& z) {
             // Element's first three fields are playlist, group and segment; the group counts
             // within its playlist.
             z.element(ZlnWriter::Element{0, 4});
         }},
        {"an element's segment",
         [](ZlnWriter& z) {
             z.element(ZlnWriter::Element{0, 0, 7});
         }},
        {"an element's index",
         [](ZlnWriter& z) {
             ZlnWriter::Element e;
             e.elementIndex = 9;
             z.element(e);
         }},
        {"a playlist without groups", [](ZlnWriter& z) { z.playlist(0, 1); }},
        {"segment entries shorter than their fields", [](ZlnWriter& z) { z.entrySize("Segm", 12); }},
        {"cue entries shorter than their fields", [](ZlnWriter& z) { z.cue(0, 5).entrySize("Cues", 8); }},
        {"rule entries shorter than their fields",
         [](ZlnWriter& z) { z.rule(ZlnWriter::Rule{}).entrySize("Rule", 32); }},
        {"group entries shorter than their fields", [](ZlnWriter& z) { z.entrySize("Grps", 20); }},
        {"element entries shorter than their fields", [](ZlnWriter& z) { z.entrySize("Grpe", 28); }},
        {"an element of no frames", [](ZlnWriter& z) { z.segment("", 0); }},
        {"another format tag",
         [](ZlnWriter& z) {
             // Format's fields are tag, channels, sample rate, block align in bytes and bits per
             // sample.
             z.format(ZlnWriter::Format{5, 1, 44100, 2, 16});
         }},
        {"a sample rate of 0",
         [](ZlnWriter& z) {
             z.format(ZlnWriter::Format{1, 1, 0, 2, 16});
         }},
        {"a stereo sample rate of 2^30",
         [](ZlnWriter& z) {
             // At 4 bytes a frame this is 2^32 bytes a second, which wraps to 0 in 32 bits.
             z.format(ZlnWriter::Format{1, 2, 0x40000000u, 4, 16});
         }},
        {"an IMA sample rate past the highest",
         [](ZlnWriter& z) {
             z.format(ZlnWriter::Format{17, 1, kMaxSampleRate + 1, 36, 4});
         }},
        {"a PCM block align other than the frame's",
         [](ZlnWriter& z) {
             // A 16-bit stereo frame takes 2 × 2 = 4 bytes.
             z.format(ZlnWriter::Format{1, 2, 44100, 3, 16});
         }},
        {"stereo IMA of block align 4",
         [](ZlnWriter& z) {
             // An IMA block starts with a 4-byte header for each channel, so stereo needs 8 bytes
             // before any coded samples.
             z.format(ZlnWriter::Format{17, 2, 44100, 4, 4});
         }},
        {"nine-channel IMA",
         [](ZlnWriter& z) {
             z.format(ZlnWriter::Format{17, 9, 44100, 512, 4});
         }},
        {"MS ADPCM without its information",
         [](ZlnWriter& z) {
             // No msInfo call follows, so the samples per block and the coefficient pairs are
             // absent.
             z.format(ZlnWriter::Format{2, 1, 44100, 256, 4});
         }},
        {"MS ADPCM of no samples per block",
         [](ZlnWriter& z) {
             z.format(ZlnWriter::Format{2, 1, 44100, 256, 4}).msInfo(0, {{256, 0}});
         }},
        {"more than 256 coefficient pairs",
         [](ZlnWriter& z) {
             // An MS ADPCM block names its pair with one byte, which reaches index 255; the 257th
             // pair could not be chosen.
             z.format(ZlnWriter::Format{2, 1, 44100, 256, 4})
                 .msInfo(500, std::vector<std::pair<int16_t, int16_t>>(257, {256, 0}));
         }},
    };
    for (const Case& c : cases) {
        ZlnWriter zln = OneSegment(1000);
        c.edit(zln);
        ExpectUnusable(zln.finish(), c.what);
    }
}

TEST(NativeFileTest, ShortStateTransitionAndPlaylistEntriesTakeTheirDefaults) {
    ZlnWriter zln = OneSegment(1000);
    zln.state(0, "a-rather-long-name");
    // Whatever lies past the 4 bytes kept of each entry takes its default: no rule (-1) and no
    // restart (0).
    zln.transition(0, 0, -1).transition(0, 1, -1).transition(1, 0, -1).entrySize("Trsn", 4);
    NativeCursor cursor(zln.finish());
    ASSERT_NE(cursor.tables(), nullptr);
    EXPECT_EQ(cursor.tables()->Transition(0, 1).ruleIndex, -1);
    EXPECT_EQ(cursor.tables()->Transition(0, 1).restart, 0);
    // The name must survive whole, since requests look states up by the exact name.
    EXPECT_EQ(cursor.tables()->stateNames.count(ZelString("a-rather-long-name")), 1u);
}

} // namespace

namespace {

// The sample title music's description: three segments of their tones, two named states, and state 0
// playing low, middle, then high.
TEST(NativeFileTest, TheSampleTitleMusicPlaysItsSegmentsInItsPlaylistsOrder) {
    std::string entry, bytes, error;
    ASSERT_TRUE(sampledata::WriteZlnFromSource(SAMPLE_TITLE_MUSIC, entry, bytes, error)) << error;
    EXPECT_EQ(entry, "Music/Title.zln");
    NativeCursor cursor(bytes);
    ASSERT_NE(cursor.tables(), nullptr);
    EXPECT_EQ(cursor.tables()->segments.size(), 3u);
    EXPECT_EQ(cursor.tables()->stateNames.count(ZelString("title")), 1u);
    EXPECT_EQ(cursor.tables()->stateNames.count(ZelString("calm")), 1u);
    ASSERT_EQ(cursor->format.channels, 2);
    constexpr int32_t kSegmentFrames = 6615; // 0.15 s at 44100 Hz
    const std::vector<int16_t> out = cursor.DecodeFrames(3 * kSegmentFrames, 1024);
    // Three segments of stereo frames give six samples for each of a segment's frames.
    ASSERT_EQ(out.size(), 6u * kSegmentFrames);
    // Rising zero crossings of the left channel over the middle 0.1 s of each segment, as tones.
    auto tone = [&](int32_t from) {
        int32_t rises = 0;
        for (int32_t frame = from + 1; frame < from + 4410; ++frame)
            rises += out[2 * (frame - 1)] < 0 && out[2 * frame] >= 0;
        // The 4410 frames counted are 0.1 s, so ten times the count is in hertz. 392 Hz makes
        // about 39 rises, read as 390; one rise more or less shifts the result by 10, which the
        // tolerance of 20 allows for.
        return rises * 10;
    };
    EXPECT_NEAR(tone(1000), 392, 20);
    // The window runs from frame 6715 to 11125. High enters at 13230 - 2205 = 11025, so starting
    // only 100 frames into the segment keeps the overlap very short.
    EXPECT_NEAR(tone(kSegmentFrames + 100), 494, 20); // high enters 0.05 s before middle ends
    EXPECT_NEAR(tone(2 * kSegmentFrames + 1000), 587, 20);
}

// The sample island music's description: its calm tune (a melody at 0.3 of full scale) until the
// close-up state is asked for, then its rule's cross-fade: over one second the calm tune falls and the
// near one (a melody of notes of its own) rises, each by a straight line, and the near tune plays on
// alone.
TEST(NativeFileTest, TheSampleIslandMusicCrossFadesToItsCloseUpStateOverOneSecond) {
    constexpr double kRate = 44100.0, kLevel = 0.3, kFadeSeconds = 1.0;
    // The tunes have no note in common, so the level of each can be measured while both sound.
    const std::vector<double> calm = {262, 294, 349, 440}, near = {523, 587, 698, 784, 1047};
    constexpr double kAsked = 0.5; // seconds decoded before the request
    constexpr double kWindow = 0.1, kMargin = 0.03;
    constexpr int32_t kPiece = 1050; // frames a Decode call; the request waits for the next call
    std::string entry, bytes, error;
    ASSERT_TRUE(sampledata::WriteZlnFromSource(SAMPLE_ISLAND_MUSIC, entry, bytes, error)) << error;
    EXPECT_EQ(entry, "Music/Island.zln");
    NativeCursor cursor(bytes);
    ASSERT_EQ(cursor->format.channels, 2);
    std::vector<int16_t> out = cursor.DecodeFrames(static_cast<int32_t>(kAsked * kRate), kPiece);
    // The 22050 frames so far are exactly 21 calls of 1050, so the next call begins at 0.5 s and
    // the fade is timed from there.
    cursor.native()->SetInteractiveMusicState("closeup");
    const std::vector<int16_t> after = cursor.DecodeFrames(static_cast<int32_t>(2.0 * kRate), kPiece);
    out.insert(out.end(), after.begin(), after.end());
    std::vector<int16_t> left;
    for (size_t at = 0; at < out.size(); at += 2)
        left.push_back(out[at]);
    ASSERT_EQ(left.size(), static_cast<size_t>(2.5 * kRate));
    // Heard over a window centred on the time: a straight fade averages to its value at the centre.
    auto heard = [&](const std::vector<double>& tune, double at) {
        return testsupport::melodyLevel(left, kRate, tune, at - kWindow / 2.0, at + kWindow / 2.0);
    };
    EXPECT_NEAR(heard(calm, 0.25), kLevel, kMargin);
    EXPECT_NEAR(heard(near, 0.25), 0.0, kMargin);
    for (double share : {0.25, 0.5, 0.75}) {
        // For a share of 0.25 this is 0.75 s, where calm should be at 0.3 × 0.75 = 0.225 and near
        // at 0.075.
        const double at = kAsked + share * kFadeSeconds;
        EXPECT_NEAR(heard(calm, at), kLevel * (1.0 - share), kMargin) << at << " s";
        EXPECT_NEAR(heard(near, at), kLevel * share, kMargin) << at << " s";
    }
    // The window around 1.6 s starts at 1.55 s, clear of the fade's end at 1.5 s, and the one
    // around 2.4 s ends before the audio does at 2.5 s.
    for (double at : {kAsked + kFadeSeconds + 0.1, 2.4}) {
        EXPECT_NEAR(heard(calm, at), 0.0, kMargin) << at << " s";
        EXPECT_NEAR(heard(near, at), kLevel, kMargin) << at << " s";
    }
}

} // namespace
