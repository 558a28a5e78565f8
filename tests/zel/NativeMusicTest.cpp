// Interactive music: state changes without rules, segment groups on a scripted random source, playlists
// in both orders, and rewinding a cursor to audio it decoded before.
#include "NativeFiles.h"
#include "sampledata/WavWriter.h"
#include "support/TempDir.h"
#include "zel/core/ZelRandom.h"
#include "zel/native/Playlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace zel;
using zeltest::NativeCursor;
using zeltest::ZlnWriter;

// Checks which element playback chooses next, when a state change takes hold, and that a rewound
// cursor repeats its audio exactly. ScriptedRandom puts a fixed list of numbers behind the
// engine's random source, which makes the picks of a random group predictable; groups and
// playlists are driven directly, the rest through files decoded by a NativeCursor. Where audio is
// compared, the reference is a second cursor that plays straight through, or SoX's own decoding,
// so the ADPCM tests need the sox command.
std::vector<int32_t> g_script;
size_t g_next = 0;
// Hands out the script's numbers in turn and starts over at its end. Tests set g_next themselves
// to have a number drawn again.
int32_t Scripted() {
    return g_script.empty() ? 0 : g_script[g_next++ % g_script.size()];
}

// Installs a script for its lifetime. The script and its position are globals shared by all
// instances, so only one may be alive at a time: a second would replace the first's numbers, and
// its end would remove the source for both.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<int32_t> values) {
        g_script = std::move(values);
        g_next = 0;
        SetRandomSource(&Scripted);
    }
    ~ScriptedRandom() { SetRandomSource(nullptr); }
};

// A playlist "a" of a 3000-frame ramp then a level, and "b" of another level.
ZlnWriter TwoStates(int32_t ruleFromAToB, int32_t bStartFrom = 0) {
    ZlnWriter zln;
    zln.format(zeltest::PcmFormat(1, 44100));
    zln.segment(ZlnWriter::Ramp(3000, 1), 3000);
    zln.segment(ZlnWriter::Level(3000, 1, -500), 3000);
    zln.segment(ZlnWriter::Level(3000, 1, 7000), 3000);
    zln.state(0, "a").state(1, "b");
    zln.playlist(0, 1).group(ZlnWriter::Group{0});
    zln.element(ZlnWriter::Element{0, 0, 0}).element(ZlnWriter::Element{0, 0, 1});
    zln.playlist(0, 1).group(ZlnWriter::Group{1});
    // The group index counts within the playlist, so b's only group is 0 although it is the file's
    // second.
    ZlnWriter::Element b{1, 0, 2};
    b.startFrom = bStartFrom;
    zln.element(b);
    // Rule 0 is written even when no transition names it, so that a caller can pass 0 as well as
    // -1.
    zln.rule(ZlnWriter::Rule{});
    zln.transition(0, 0, -1).transition(0, 1, ruleFromAToB).transition(1, 0, -1).transition(1, 1, -1);
    return zln;
}

TEST(NativeMusicTest, TheCurrentStateAgainWithoutARuleChangesNothing) {
    const std::string file = TwoStates(-1).finish();
    NativeCursor straight(file);
    NativeCursor asked(file);
    // The playlist holds 6000 frames. Asking for 7000 brings the end of the data into the
    // comparison.
    std::vector<int16_t> expected = straight.DecodeFrames(7000, 500);
    std::vector<int16_t> out = asked.Decode(1000);
    asked.native()->SetInteractiveMusicState("a");
    const std::vector<int16_t> rest = asked.DecodeFrames(6000, 500);
    out.insert(out.end(), rest.begin(), rest.end());
    // Had the request started "a" again, the ramp would begin anew at frame 1000.
    EXPECT_EQ(out, expected);
    EXPECT_EQ(out[2999], 2999);
    EXPECT_EQ(out[3000], -500);
}

TEST(NativeMusicTest, ATransitionWithoutARuleWaitsForTheElementsEnd) {
    NativeCursor cursor(TwoStates(-1).finish());
    std::vector<int16_t> out = cursor.Decode(1000);
    cursor.native()->SetInteractiveMusicState("b");
    // Calls of 700 after the first 1000 frames reach 2400 and then 3100, so the change at frame
    // 3000 falls inside a call and must be made there.
    const std::vector<int16_t> rest = cursor.DecodeFrames(5000, 700);
    out.insert(out.end(), rest.begin(), rest.end());
    ASSERT_EQ(out.size(), 6000u);
    for (int32_t frame = 0; frame < 3000; ++frame)
        ASSERT_EQ(out[frame], frame) << frame;
    for (int32_t frame = 3000; frame < 6000; ++frame)
        ASSERT_EQ(out[frame], 7000) << frame; // b's element, not a's second
    EXPECT_FALSE(cursor->HasData());
}

TEST(NativeMusicTest, ARandomGroupWithAFullHistoryPlaysEachElementOnceThenIsExhausted) {
    ScriptedRandom always({0});
    // The first argument is the length of the history, which keeps recent picks from coming again:
    // -1 bars each pick for the rest of the pass, 0 bars none. The second is the number of passes,
    // with -1 for no end.
    RandomSegmentGroup group(-1, 1, -1);
    for (int32_t element = 0; element < 4; ++element)
        group.AddElement(element, 1);
    group.Reset(false);
    // r = 0 takes the first candidate; a picked one's place goes to the last candidate.
    std::vector<int32_t> picks;
    for (int n = 0; n < 4; ++n)
        picks.push_back(group.GetNext());
    // The candidates go from 0 1 2 3 to 3 1 2 after the first pick, then to 2 1 and to 1.
    EXPECT_EQ(picks, (std::vector<int32_t>{0, 3, 2, 1}));
    EXPECT_EQ(group.GetNext(), -1);
    group.Reset(true); // the playlist's next loop
    // A set, since only the completeness of the new pass matters here and not its order.
    std::set<int32_t> again;
    for (int n = 0; n < 4; ++n)
        again.insert(group.GetNext());
    EXPECT_EQ(again, (std::set<int32_t>{0, 1, 2, 3}));
}

TEST(NativeMusicTest, WeightsThreeAndOneChooseTheFirstForRUpToTwoAndTheSecondForThree) {
    // The weights add up to 4 and the draw is taken modulo that: 0 to 2 fall to the first element
    // and 3 to the second, and 4 to 7 repeat the pattern. With one number in the script, every
    // draw of a pass gets the same r.
    for (int32_t r = 0; r < 8; ++r) {
        ScriptedRandom script({r});
        RandomSegmentGroup group(0, -1, -1);
        group.AddElement(0, 3);
        group.AddElement(1, 1);
        group.Reset(false);
        EXPECT_EQ(group.Peek(false), r % 4 < 3 ? 0 : 1) << r;
        EXPECT_EQ(group.GetNext(), r % 4 < 3 ? 0 : 1) << r; // no history: it can come again
        EXPECT_EQ(group.GetNext(), r % 4 < 3 ? 0 : 1) << r;
    }
}

TEST(NativeMusicTest, UndoTakesBackARandomPickExactly) {
    ScriptedRandom script({1, 0, 2, 1, 0});
    RandomSegmentGroup group(2, -1, -1);
    for (int32_t element = 0; element < 4; ++element)
        group.AddElement(element, 1);
    group.Reset(false);
    for (int n = 0; n < 3; ++n)
        group.GetNext(); // the third pick returns the oldest to the candidates
    RandomSegmentGroup saved(2, -1, -1);
    // The copy is taken before the pick that will be undone, which makes it the reference for what
    // Undo has to restore.
    saved.CopyFrom(group);
    const int32_t picked = group.GetNext();
    group.Undo();
    // At one number a pick, the fourth pick used the script's index 3, a 1. Index 0 holds a 1 too,
    // so drawing from the start must give the same element.
    g_next = 0;
    EXPECT_EQ(group.GetNext(), picked);
    g_next = 0;
    EXPECT_EQ(saved.GetNext(), picked);
    // From here on both draw alike: the undo left the candidates and history as they were.
    for (int n = 0; n < 6; ++n) {
        // Both groups draw from the same place in the script, so a difference could only come from
        // their candidates or history.
        const size_t at = g_next;
        const int32_t fromGroup = group.GetNext();
        g_next = at;
        EXPECT_EQ(saved.GetNext(), fromGroup) << n;
    }
}

// A playlist of two sequential groups [a, b] and [c] asked in the order.
Playlist RoundRobin() {
    // The arguments are the order, 1 for alternating between groups, and the number of loops.
    Playlist playlist(1, 2);
    playlist.AddGroup(new SequentialSegmentGroup(1, -1));
    playlist.AddGroup(new SequentialSegmentGroup(1, -1));
    for (int32_t segment = 0; segment < 3; ++segment) {
        PlaylistElement element;
        element.segment = segment;
        playlist.AddElement(segment < 2 ? 0 : 1, segment, 1, element);
    }
    return playlist;
}

TEST(NativeMusicTest, ARoundRobinPlaylistAlternatesItsGroupsForItsLoops) {
    Playlist playlist = RoundRobin();
    std::vector<int32_t> order;
    while (const PlaylistElement* element = playlist.GetNext())
        order.push_back(element->segment);
    // Group 0 gives 0, group 1 gives 2, group 0 gives 1. Both are then used up, and the second
    // loop repeats the three.
    EXPECT_EQ(order, (std::vector<int32_t>{0, 2, 1, 0, 2, 1}));
    EXPECT_EQ(playlist.GetNext(), nullptr);
    playlist.Restart();
    ASSERT_NE(playlist.Peek(), nullptr);
    EXPECT_EQ(playlist.Peek()->segment, 0);
}

TEST(NativeMusicTest, AGroupByGroupPlaylistPlaysItsGroupsInTurnThroughTheFile) {
    ZlnWriter zln;
    zln.format(zeltest::PcmFormat(1, 44100));
    for (int16_t level : {100, 200, 300})
        zln.segment(ZlnWriter::Level(10, 1, level), 10);
    // Order 0 plays a group to its end before the next one starts; the 2 is the number of loops.
    zln.state(0, "main").playlist(0, 2);
    zln.group(ZlnWriter::Group{0}).group(ZlnWriter::Group{0});
    zln.element(ZlnWriter::Element{0, 0, 0})
        .element(ZlnWriter::Element{0, 0, 1})
        .element(ZlnWriter::Element{0, 1, 2});
    NativeCursor cursor(zln.finish());
    std::vector<int16_t> levels;
    const std::vector<int16_t> out = cursor.DecodeAll();
    // Each segment is 10 frames long, so every tenth sample stands for one played element.
    for (size_t n = 0; n < out.size(); n += 10)
        levels.push_back(out[n]);
    EXPECT_EQ(levels, (std::vector<int16_t>{100, 200, 300, 100, 200, 300}));
}

// A long sequential playlist: two segments, looping.
std::string SequentialFile(const ZlnWriter::Format& format, const std::string& first, uint32_t firstFrames,
                           const std::string& second, uint32_t secondFrames,
                           const std::vector<std::pair<int16_t, int16_t>>& coefficients = {},
                           uint16_t spb = 0) {
    ZlnWriter zln;
    zln.format(format);
    if (!coefficients.empty()) zln.msInfo(spb, coefficients);
    zln.segment(first, firstFrames);
    zln.segment(second, secondFrames);
    // Both states use playlist 0, so a change between them starts the same music again; rule 0
    // makes it happen at once.
    zln.state(0, "main").state(0, "again").playlist(0, 3).group(ZlnWriter::Group{});
    zln.element(ZlnWriter::Element{0, 0, 0}).element(ZlnWriter::Element{0, 0, 1});
    zln.rule(ZlnWriter::Rule{});
    zln.transition(0, 0, -1).transition(0, 1, 0).transition(1, 0, 0).transition(1, 1, -1);
    return zln.finish();
}

std::string SoxCoded(const testsupport::TempDir& dir, const char* encoding, double hertz, uint32_t frames,
                     ZlnWriter::WavAudio& audio) {
    // The frequency in the names keeps several codings in one directory apart. std::to_string
    // writes six decimals, and the MS ADPCM test relies on that when it opens
    // "coded330.000000.wav".
    const std::string in = dir.file(std::string("in") + std::to_string(hertz) + ".wav");
    const std::string out = dir.file(std::string("coded") + std::to_string(hertz) + ".wav");
    zeltest::WriteFile(in, sampledata::WavWriter::Pcm16(
                               1, 22050, sampledata::WavWriter::Tone(hertz, 0.5, frames, 1, 22050)));
    // EXPECT is used because gtest's ASSERT macros return without a value, which a function
    // returning a string cannot do.
    EXPECT_TRUE(zeltest::Run("sox " + in + " -e " + encoding + " " + out));
    EXPECT_TRUE(ZlnWriter::FromWav(zeltest::ReadFile(out), audio));
    return audio.data;
}

void ExpectRewindRepeats(const std::string& file) {
    constexpr int32_t kCall = 1500; // frames a call
    NativeCursor straight(file);
    NativeCursor rewound(file);
    ASSERT_GT(rewound->format.channels, 0);
    const int32_t frameBytes = 2 * rewound->format.channels;
    // 90000 frames, less than any of the files passed in holds, so the data does not end during
    // the comparison.
    const std::vector<int16_t> expected = straight.DecodeFrames(60 * kCall, kCall);
    std::vector<int16_t> out;
    int rewinds = 0;
    for (int call = 0; call < 40; ++call) {
        const std::vector<int16_t> piece = rewound.Decode(kCall);
        out.insert(out.end(), piece.begin(), piece.end());
        // Until a second state is saved, the newer one stands where the counting began: no limit yet.
        const int32_t limit = rewound->GetRewindLimit();
        // Calls 4, 9, 14 and so on may rewind, eight of the forty.
        if (call % 5 != 4 || limit < 1) continue;
        // Odd calls go back the whole limit, even ones a third of it. The division and
        // multiplication round down to whole frames: with 4-byte stereo frames, 3334 bytes become
        // 3332.
        const int32_t bytes = (call % 2 ? limit : limit / 3) / frameBytes * frameBytes;
        rewound->Rewind(bytes);
        // The rewound samples will be decoded again, so they are dropped here; bytes / 2 turns
        // bytes into 16-bit samples.
        out.resize(out.size() - static_cast<size_t>(bytes / 2));
        ++rewinds;
    }
    const auto channels = static_cast<size_t>(rewound->format.channels);
    const std::vector<int16_t> rest =
        rewound.DecodeFrames(static_cast<int32_t>((expected.size() - out.size()) / channels), kCall);
    out.insert(out.end(), rest.begin(), rest.end());
    // Without this the test could pass with hardly any rewinds, if the limit stayed at 0.
    EXPECT_GE(rewinds, 4);
    ASSERT_EQ(out.size(), expected.size());
    for (size_t n = 0; n < out.size(); ++n)
        ASSERT_EQ(out[n], expected[n]) << "sample " << n;
}

TEST(NativeMusicTest, ARewoundPcmCursorRepeatsItsLastBytesThenPlaysOnAsBefore) {
    ExpectRewindRepeats(SequentialFile(zeltest::PcmFormat(2, 22050), ZlnWriter::Ramp(20000, 2), 20000,
                                       ZlnWriter::Ramp(15000, 2, 7), 15000));
}

TEST(NativeMusicTest, ARewoundImaCursorRepeatsItsLastBytesThenPlaysOnAsBefore) {
    testsupport::TempDir dir;
    ZlnWriter::WavAudio a, b;
    const std::string first = SoxCoded(dir, "ima-adpcm", 440.0, 21000, a);
    const std::string second = SoxCoded(dir, "ima-adpcm", 660.0, 17000, b);
    ASSERT_EQ(a.format.tag, ZlnWriter::kImaAdpcm);
    // A block of 256 bytes has a 4-byte header with the first sample and two samples in each other
    // byte: 252 × 2 + 1 = 505.
    ASSERT_EQ(a.samplesPerBlock, 505); // sox's mono blocks
    ExpectRewindRepeats(SequentialFile(a.format, first, a.frames, second, b.frames));
}

TEST(NativeMusicTest, AnMsAdpcmSegmentDecodesAsSoxDecodesIt) {
    testsupport::TempDir dir;
    ZlnWriter::WavAudio ms;
    const std::string data = SoxCoded(dir, "ms-adpcm", 330.0, 9000, ms);
    ASSERT_EQ(ms.format.tag, ZlnWriter::kMsAdpcm);
    ASSERT_TRUE(zeltest::Run("sox " + dir.file("coded330.000000.wav") + " -e signed-integer -b 16 " +
                             dir.file("ref.wav")));
    const std::vector<int16_t> reference = zeltest::PcmSamples(zeltest::ReadFile(dir.file("ref.wav")));
    ZlnWriter zln;
    zln.format(ms.format).msInfo(ms.samplesPerBlock, ms.coefficients);
    zln.segment(data, ms.frames);
    zln.state(0, "main").playlist(0, 1).group(ZlnWriter::Group{}).element(ZlnWriter::Element{});
    NativeCursor cursor(zln.finish());
    const std::vector<int16_t> out = cursor.DecodeAll();
    ASSERT_EQ(out.size(), ms.frames);
    // No tolerance: each sample must be the one SoX decodes from the same blocks.
    for (size_t n = 0; n < out.size(); ++n)
        ASSERT_EQ(out[n], reference[n]) << n;
}

TEST(NativeMusicTest, RightAfterAStateChangeTheRewindLimitStaysWithinIt) {
    NativeCursor cursor(SequentialFile(zeltest::PcmFormat(1, 22050), ZlnWriter::Ramp(20000, 1), 20000,
                                       ZlnWriter::Ramp(20000, 1), 20000));
    for (int call = 0; call < 40; ++call)
        cursor.Decode(1000);
    // 2000 bytes are one call of 1000 mono frames, so before the change the limit reaches back
    // over more than one call.
    EXPECT_GT(cursor->GetRewindLimit(), 2000);
    cursor.native()->SetInteractiveMusicState("again");
    const int32_t bytes = static_cast<int32_t>(cursor.Decode(1000).size() * 2);
    // After the change it may cover at most the call just made, since going further back would
    // lead into the previous state's audio.
    EXPECT_LE(cursor->GetRewindLimit(), bytes);
}

} // namespace
