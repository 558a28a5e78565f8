// The native segment player, seen in its output: plays and regions, fade-ins and fade-outs, eviction,
// switch points and transition rules. The segments are ramps (each sample its frame) or levels.
#include "NativeFiles.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace zel;
using zeltest::NativeCursor;
using zeltest::ZlnWriter;

constexpr int32_t kQ30 = 0x40000000;

// The output of a sample at the Q30 volume, as the mix computes it.
int32_t AtVolume(int32_t sample, int32_t volume) {
    return (sample * (volume >> 15)) >> 15;
}

std::vector<int16_t> Range(int32_t from, int32_t to) {
    std::vector<int16_t> values;
    for (int32_t v = from; v <= to; ++v)
        values.push_back(static_cast<int16_t>(v));
    return values;
}

TEST(NativePlayerTest, ThreePlaysFromCueZeroRepeatTheLoopThenRunOnThroughTheTail) {
    ZlnWriter zln;
    zln.format(zeltest::PcmFormat(1, 44100));
    zln.segment(ZlnWriter::Ramp(2000, 1), 2000);
    zln.cue(0, 500).cue(0, 1500);
    zln.state(0, "main").playlist(0, 1).group(ZlnWriter::Group{});
    ZlnWriter::Element element;
    element.startFrom = 1;
    element.tail = 1;
    element.playCount = 3;
    zln.element(element);
    NativeCursor cursor(zln.finish());
    const std::vector<int16_t> out = cursor.DecodeAll();
    std::vector<int16_t> expected = Range(0, 1500);
    for (int play = 0; play < 2; ++play) {
        const std::vector<int16_t> loop = Range(500, 1500);
        expected.insert(expected.end(), loop.begin(), loop.end());
    }
    const std::vector<int16_t> tail = Range(1501, 1999);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(cursor->HasData());
}

TEST(NativePlayerTest, AnEndlessElementRepeatsItsRegionFromItsStart) {
    ZlnWriter zln;
    zln.format(zeltest::PcmFormat(1, 44100));
    zln.segment(ZlnWriter::Ramp(300, 1), 300);
    zln.cue(0, 100).cue(0, 199);
    zln.state(0, "main").playlist(0, 1).group(ZlnWriter::Group{});
    ZlnWriter::Element element;
    element.startFrom = 1;
    element.playCount = 0;
    zln.element(element);
    NativeCursor cursor(zln.finish());
    const std::vector<int16_t> out = cursor.DecodeFrames(600, 128);
    std::vector<int16_t> expected;
    while (expected.size() < 600) {
        const std::vector<int16_t> loop = Range(0, 199);
        expected.insert(expected.end(), loop.begin(), loop.end());
    }
    EXPECT_EQ(out, expected);
}

// Two states of levels; the change from a to b takes the rule.
std::vector<int16_t> AfterChange(const ZlnWriter::Rule& rule, std::vector<int16_t> levels, int32_t frames,
                                 int32_t callFrames = 4096) {
    zeltest::LevelStates states;
    states.levels = std::move(levels);
    states.rule = 0;
    states.rules = {rule};
    NativeCursor cursor(states.writer().finish());
    cursor.Decode(100);
    cursor.native()->SetInteractiveMusicState("b");
    return cursor.DecodeFrames(frames, callFrames);
}

TEST(NativePlayerTest, AThousandFrameFadeInRisesByItsStepEveryFrame) {
    ZlnWriter::Rule rule;
    rule.fadeIn = 1.0f; // 1000 frames at 1000 Hz
    rule.fadeInEnd = 1.0f;
    const std::vector<int16_t> out = AfterChange(rule, {5000, 10000}, 1500);
    ASSERT_EQ(out.size(), 1500u);
    const int32_t step = kQ30 / 1000;
    for (int32_t frame = 0; frame < 1000; ++frame)
        ASSERT_EQ(out[frame], AtVolume(10000, frame * step)) << frame;
    for (int32_t frame = 1000; frame < 1500; ++frame)
        ASSERT_EQ(out[frame], 10000) << frame;
}

TEST(NativePlayerTest, ADelayedFadeOutHoldsFullLevelThenFallsAndStops) {
    ZlnWriter::Rule rule;
    rule.fadeOut = 1.0f;      // 1000 frames
    rule.fadeOutDelay = 0.5f; // 500 frames
    const std::vector<int16_t> out = AfterChange(rule, {8000, 0}, 3000, 700);
    ASSERT_EQ(out.size(), 3000u);
    for (int32_t frame = 0; frame < 500; ++frame)
        ASSERT_EQ(out[frame], 8000) << frame;
    int32_t volume = kQ30;
    const int32_t step = -kQ30 / 1000;
    for (int32_t frame = 500; frame < 1500; ++frame, volume += step)
        ASSERT_EQ(out[frame], AtVolume(8000, volume)) << frame;
    for (int32_t frame = 1500; frame < 3000; ++frame)
        ASSERT_EQ(out[frame], 0) << frame;
}

TEST(NativePlayerTest, AnEvictedSlotIsSilentByTheEndOfItsBuffer) {
    zeltest::LevelStates states;
    states.levels = {8000, 0, 0};
    states.rule = 0;
    ZlnWriter::Rule first;
    first.fadeOut = 10.0f; // a long fade: a is still fading when c comes
    ZlnWriter::Rule second;
    second.fadeOut = 5.0f; // 5000 fade frames for the evicted a
    states.rules = {first, second};
    states.ruleFor[{1, 2}] = 1;
    NativeCursor cursor(states.writer().finish());
    cursor.Decode(100);
    cursor.native()->SetInteractiveMusicState("b");
    const std::vector<int16_t> fading = cursor.Decode(1024);
    EXPECT_GT(fading.back(), 7000); // a is 1024 frames into its 10000-frame fade
    cursor.native()->SetInteractiveMusicState("c");
    const std::vector<int16_t> evicted = cursor.Decode(1024);
    ASSERT_EQ(evicted.size(), 1024u);
    EXPECT_GT(evicted.front(), 7000);
    EXPECT_LT(evicted.back(), 16);
    for (int16_t sample : cursor.Decode(1024))
        ASSERT_EQ(sample, 0);
}

TEST(NativePlayerTest, ASwitchPointInsideARequestOpensTheNextSegmentWithSilence) {
    ZlnWriter zln;
    zln.format(zeltest::PcmFormat(1, 44100));
    zln.segment(ZlnWriter::Level(613, 1, 1000), 613); // cue 2 at 612: 100 frames into the second request
    zln.segment(ZlnWriter::Level(5000, 1, 2000), 5000);
    zln.state(0, "main").playlist(0, 1).group(ZlnWriter::Group{});
    ZlnWriter::Element a;
    zln.element(a);
    ZlnWriter::Element b;
    b.segment = 1;
    b.startFrom = 1;
    zln.element(b);
    NativeCursor cursor(zln.finish());
    EXPECT_EQ(cursor.Decode(512), std::vector<int16_t>(512, 1000));
    const std::vector<int16_t> out = cursor.Decode(512);
    ASSERT_EQ(out.size(), 512u);
    for (int32_t frame = 0; frame < 100; ++frame)
        ASSERT_EQ(out[frame], 1000) << frame;
    EXPECT_EQ(out[100], 3000); // a's last frame over b's first
    for (int32_t frame = 101; frame < 512; ++frame)
        ASSERT_EQ(out[frame], 2000) << frame;
}

TEST(NativePlayerTest, TwoFullScaleSlotsSaturate) {
    ZlnWriter::Rule rule;
    rule.fadeOut = 5.0f;
    rule.fadeOutDelay = 5.0f; // a stays at full level meanwhile
    EXPECT_EQ(AfterChange(rule, {30000, 30000}, 10).front(), 32767);
    EXPECT_EQ(AfterChange(rule, {-30000, -30000}, 10).front(), -32768);
}

TEST(NativePlayerTest, ALoopEndSyncRuleSwitchesAtCueTwoLessTheIncomingCueOne) {
    ZlnWriter zln;
    zln.format(zeltest::PcmFormat(1, 44100));
    zln.segment(ZlnWriter::Ramp(100000, 1), 100000);
    zln.cue(0, 1000).cue(0, 88200);
    zln.segment(ZlnWriter::Level(10000, 1, 1), 10000);
    zln.cue(1, 4410).cue(1, 8000);
    zln.state(0, "a").state(1, "b");
    for (int32_t n = 0; n < 2; ++n) {
        zln.playlist(0, -1).group(ZlnWriter::Group{n, false, -1, -1, -1});
        ZlnWriter::Element element;
        element.playlist = n;
        element.segment = n;
        element.startFrom = 1;
        element.playCount = 0;
        zln.element(element);
    }
    ZlnWriter::Rule rule;
    rule.syncType = 6;
    rule.startFrom = 1;
    zln.rule(rule);
    zln.transition(0, 0, -1).transition(0, 1, 0).transition(1, 0, -1).transition(1, 1, -1);
    NativeCursor cursor(zln.finish());
    std::vector<int16_t> out = cursor.Decode(1000);
    cursor.native()->SetInteractiveMusicState("b");
    const std::vector<int16_t> rest = cursor.DecodeFrames(99000, 4096);
    out.insert(out.end(), rest.begin(), rest.end());
    ASSERT_EQ(out.size(), 100000u);
    auto ramp = [](int32_t frame) { return static_cast<int16_t>(frame % 32768); };
    EXPECT_EQ(out[83789], ramp(83789));
    EXPECT_EQ(out[83790], ramp(83790) + 1); // b from its frame 0
    EXPECT_EQ(out[88200], ramp(88200) + 1); // a's last frame
    EXPECT_EQ(out[88201], 1);
}

TEST(NativePlayerTest, KeepingThePositionWithoutFadeOutDropsTheOutgoingSlotsAtOnce) {
    zeltest::LevelStates states;
    states.levels = {8000, 0, 3000};
    states.rule = 0;
    ZlnWriter::Rule fading;
    fading.fadeOut = 10.0f;
    ZlnWriter::Rule keep;
    keep.mode = 1;
    states.rules = {fading, keep};
    states.ruleFor[{1, 2}] = 1;
    NativeCursor cursor(states.writer().finish());
    cursor.Decode(100);
    cursor.native()->SetInteractiveMusicState("b");
    EXPECT_GT(cursor.Decode(100).back(), 7000); // a fading out
    cursor.native()->SetInteractiveMusicState("c");
    EXPECT_EQ(cursor.Decode(100), std::vector<int16_t>(100, 3000));
}

} // namespace

namespace {

// Rule times from a damaged file: no number counts as no fade, an endless one as a very long one.
TEST(NativePlayerTest, RuleTimesThatAreNoNumberOrEndlessStillPlay) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float endless = std::numeric_limits<float>::infinity();
    ZlnWriter::Rule noNumber;
    noNumber.fadeOut = nan;
    noNumber.fadeIn = nan;
    noNumber.fadeOutDelay = nan;
    EXPECT_EQ(AfterChange(noNumber, {8000, 1000}, 10).front(), 1000);
    ZlnWriter::Rule huge;
    huge.fadeOut = endless;
    huge.fadeOutDelay = -endless;
    huge.fadeIn = 1e30f;
    huge.fadeInEnd = -endless;
    huge.syncType = 6;
    const std::vector<int16_t> out = AfterChange(huge, {8000, 1000}, 10);
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(out.front(), 8000); // a still at full level, b waiting for the switch point
}

} // namespace

namespace {

// A fade-in whose delay takes all its frames is no fade: the segment plays at once at full level.
TEST(NativePlayerTest, AFadeInWhoseDelayTakesItAllPlaysAtFullLevel) {
    ZlnWriter::Rule rule;
    rule.fadeIn = 1.0f;
    rule.fadeInEnd = 0.0f; // waits -1 s: the fade is shortened by that much, to nothing
    EXPECT_EQ(AfterChange(rule, {5000, 10000}, 50), std::vector<int16_t>(50, 10000));
}

// The evicted segment's data ends where it is evicted: its buffer brings no frames and no fade.
TEST(NativePlayerTest, AnEvictedSegmentCutWhereItStandsStopsWithoutFading) {
    ZlnWriter::Rule fading;
    fading.fadeOut = 10.0f;
    ZlnWriter zln;
    zln.format(zeltest::PcmFormat(1, 1000));
    // a's segment is the last in the file and claims 20000 frames; only 1124 of them are there.
    zln.segment(ZlnWriter::Level(20000, 1, 2000), 20000);
    zln.segment(ZlnWriter::Level(20000, 1, 3000), 20000);
    zln.segment(ZlnWriter::Level(1124, 1, 8000), 20000);
    for (int32_t n = 0; n < 3; ++n) {
        zln.state(n, std::string(1, static_cast<char>('a' + n))).playlist(0, -1);
        zln.group(ZlnWriter::Group{n, false, -1, -1, -1});
        ZlnWriter::Element element{n, 0, 2 - n};
        element.playCount = 0;
        zln.element(element);
    }
    zln.rule(fading);
    for (int32_t from = 0; from < 3; ++from)
        for (int32_t to = 0; to < 3; ++to)
            zln.transition(from, to, from == to ? -1 : 0);
    NativeCursor cursor(zln.finish());
    cursor.Decode(100);
    cursor.native()->SetInteractiveMusicState("b");
    EXPECT_GT(cursor.Decode(1024).back(), 3000 + 7000); // a fading over b
    cursor.native()->SetInteractiveMusicState("c");
    const std::vector<int16_t> out = cursor.Decode(1024);
    ASSERT_EQ(out.size(), 1024u);
    EXPECT_GT(out.back(), 2000 - 1); // c fading in over b's fade, and nothing of a
    EXPECT_LT(out.back(), 2000 + 3000 + 1);
    EXPECT_TRUE(cursor->HasData());
}

} // namespace
