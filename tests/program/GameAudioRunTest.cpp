// The shipped game's sound on the sample data, recorded with --audio-out: the title music while it
// loads (native interactive music: its segments' tones in the playlist's order, at their lengths), then
// the island's music (native too, its calm tune, a melody) at the music volume, the ambience layers at the
// gains the camera's zoom gives, the Musepack music converted into the caches folder; with -mute, silence.
#include "GameRunFixture.h"
#include "RecordedSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using programtest::GameRun;
using programtest::GameRunTest;
using programtest::kCalmNotes;
using programtest::kCentreGain;
using programtest::kVolume;
using programtest::kWindHz;
using programtest::kWindLevel;
using programtest::leftChannel;
using programtest::melodyLevel;
using programtest::toneAmplitude;

constexpr char kGameAudioRunRunFrames[] = "300";
// Six seconds of sound at the real-time pace.
constexpr char kMutedRunFrames[] = "60";
constexpr size_t kGameAudioRunHeaderBytes = programtest::kRecordingHeaderBytes;
constexpr double kRate = programtest::kRecordingRate;
// The sample data's tones (tools/sampledata/sounds/sounds.tsv) and the sound settings' defaults.
// The title's segments (tools/sampledata/sounds/Title.zln.txt): its playlist plays low, middle, then high
// twice (the second time from its cue at 0.05 s), over and over.
constexpr double kLowHz = 392.0, kMiddleHz = 494.0, kHighHz = 587.0;
constexpr double kSegmentSeconds = 0.15;
constexpr double kHighRepeatFrom = 0.05;
// The island's calm tune (tools/sampledata/sounds/Island.zln.txt), looped without end.
constexpr double kCareLevel = programtest::kMusicLevel;
constexpr double kWavesHz = 165.0; // ambience layer 1, stereo
constexpr double kWavesLevel = 0.12;
constexpr double kCricketsHz = 1760.0; // ambience layer 2
// The sample constants' zoom ranges of layers 0 (0.2 to 0.6) and 1 (0.8 to 0.3, reversed).
constexpr double kLayer0From = 0.2, kLayer0To = 0.6, kLayer1From = 0.8, kLayer1To = 0.3;
// The sample constants' island camera: it starts at zoom 48 (entry 113) of its range 8 to 60 (entries
// 255 and 256); the ambience hears the share of the range.
constexpr double kInitialZoom = 48.0, kZoomMin = 8.0, kZoomMax = 60.0;
constexpr double kOnsetWindow = 0.1; // seconds
constexpr double kBoundaryWindow = 0.02;
constexpr double kBoundaryStep = 0.005;
constexpr double kToneWindow = 0.05;
constexpr double kSpanMargin = 0.015;
constexpr double kRampOutSeconds = 0.05; // the output's fade at the end, with a margin

double zoomGain(double from, double to, double zoom) {
    double x = zoom;
    if (to < from) {
        from = 1.0 - from;
        to = 1.0 - to;
        x = 1.0 - zoom;
    }
    return x < from ? 0.0 : x > to ? 1.0 : (x - from) / (to - from);
}

// Seconds since the start of the log line with the text, or -1.
double logSeconds(const std::string& log, const std::string& text) {
    const size_t at = log.find(" " + text);
    if (at == std::string::npos || at < 12) return -1.0;
    const std::string stamp = log.substr(at - 12, 12); // hh:mm:ss.mmm
    return std::atoi(stamp.substr(0, 2).c_str()) * 3600.0 + std::atoi(stamp.substr(3, 2).c_str()) * 60.0 +
           std::atof(stamp.substr(6).c_str());
}

TEST_F(GameRunTest, TheTitleThenTheCareMusicPlayWithTheAmbienceOfTheZoom) {
    const std::string path = home_.file("sound.wav");
    const GameRun run = RunGame({}, kGameAudioRunRunFrames, {"--audio-out", path});
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.log.find("Could not get info for bank"), std::string::npos) << run.log;
    const std::vector<int16_t> left = leftChannel(programtest::readFile(path));
    const double seconds = static_cast<double>(left.size()) / kRate;
    ASSERT_GT(seconds, 3.0);

    const double loadingMusic = logSeconds(run.log, "Starting loading music");
    const double gameMusic = logSeconds(run.log, "Starting game music");
    ASSERT_GE(loadingMusic, 0.0) << run.log;
    ASSERT_GT(gameMusic, loadingMusic) << run.log;
    // In the recording the title music comes first, then the care music: found by its onset, so that
    // the recording's pace against the log's clock does not matter.
    double careOnset = -1.0;
    for (double at = 0.0; at + kOnsetWindow < seconds && careOnset < 0.0; at += kOnsetWindow)
        if (melodyLevel(left, kCalmNotes, at, at + kOnsetWindow) > kCareLevel * kVolume / 2.0) careOnset = at;
    ASSERT_GT(careOnset, 0.0) << "no care music";
    // The title's first change of segment, low to middle, sets the schedule of the ones after it.
    double boundary = -1.0;
    bool lowBegun = false;
    for (double at = 0.0; at + kBoundaryWindow < careOnset && boundary < 0.0; at += kBoundaryStep) {
        const double low = toneAmplitude(left, kLowHz, at, at + kBoundaryWindow);
        const double middle = toneAmplitude(left, kMiddleHz, at, at + kBoundaryWindow);
        lowBegun = lowBegun || low > 0.02;
        if (lowBegun && middle > low) boundary = at + kBoundaryWindow / 2.0;
    }
    ASSERT_GT(boundary, 0.0) << "no title music while loading";
    // Where one tone sounds alone. Each element enters from frame 0 so that its cue 1 meets the end of
    // the one before: high (cue 1 at 0.05 s) starts 0.05 s before middle ends, the others at the end.
    struct Span {
        double hertz;
        double from, to; // seconds from the boundary
    };
    const double highStart = kSegmentSeconds - kHighRepeatFrom;
    const double highEnd = highStart + 2.0 * kSegmentSeconds - kHighRepeatFrom;
    const Span spans[] = {{kLowHz, -kSegmentSeconds, 0.0},
                          {kMiddleHz, 0.0, highStart},
                          {kHighHz, kSegmentSeconds, highEnd},
                          {kLowHz, highEnd, highEnd + kSegmentSeconds},
                          {kMiddleHz, highEnd + kSegmentSeconds, highEnd + kSegmentSeconds + highStart}};
    const double tones[] = {kLowHz, kMiddleHz, kHighHz};
    int checked = 0;
    for (const Span& span : spans) {
        for (double at = boundary + span.from + kSpanMargin;
             at + kToneWindow + kSpanMargin <= boundary + span.to + 1e-9; at += kToneWindow) {
            if (at < 0.0 || at + kToneWindow > careOnset) continue;
            const double expected = toneAmplitude(left, span.hertz, at, at + kToneWindow);
            for (double other : tones) {
                if (other == span.hertz) continue;
                EXPECT_GT(expected, 4.0 * toneAmplitude(left, other, at, at + kToneWindow))
                    << span.hertz << " Hz expected at " << at << " s (boundary " << boundary << ")";
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 6) << "the title played too briefly to follow its playlist";
    EXPECT_LT(melodyLevel(left, kCalmNotes, boundary - kSegmentSeconds, boundary + kSegmentSeconds), 0.01);

    // The last second of sound: after it the engine ramps out and the unit records zeros until it closes.
    size_t lastSound = left.size();
    while (lastSound > 0 && left[lastSound - 1] == 0)
        --lastSound;
    const double soundEnd = static_cast<double>(lastSound) / kRate - kRampOutSeconds;
    ASSERT_GT(soundEnd, 2.0);
    const double lastFrom = soundEnd - 1.0;
    const double care = melodyLevel(left, kCalmNotes, lastFrom, soundEnd);
    const double expectedCare = kCareLevel * kVolume;
    EXPECT_LT(care, expectedCare * programtest::kOneDecibel);
    EXPECT_GT(care, expectedCare / programtest::kOneDecibel);
    for (double hertz : {kLowHz, kMiddleHz, kHighHz})
        EXPECT_LT(toneAmplitude(left, hertz, lastFrom, soundEnd), 0.01) << "the title music still plays";

    // Layers 0 and 1 sound at the gains of the island camera's zoom, layer 2 not at all.
    const double zoom = (kInitialZoom - kZoomMin) / (kZoomMax - kZoomMin);
    const double layers[][3] = {{kWindHz, kWindLevel * kCentreGain, zoomGain(kLayer0From, kLayer0To, zoom)},
                                {kWavesHz, kWavesLevel, zoomGain(kLayer1From, kLayer1To, zoom)}};
    for (const auto& [hertz, level, gain] : layers) {
        const double heard = toneAmplitude(left, hertz, lastFrom, soundEnd);
        const double expected = level * kVolume * gain;
        EXPECT_GT(heard, expected / programtest::kOneDecibel) << hertz << " Hz at zoom " << zoom;
        EXPECT_LT(heard, expected * programtest::kOneDecibel) << hertz << " Hz at zoom " << zoom;
    }
    EXPECT_LT(toneAmplitude(left, kCricketsHz, lastFrom, soundEnd), 0.005);

    // The Musepack music, converted while the game loads: a PCM WAV with its real sizes.
    const std::string converted = programtest::readFile(home_.file("Library/Caches/Theme.mpc"));
    ASSERT_GE(converted.size(), kGameAudioRunHeaderBytes) << "no converted music in the caches";
    EXPECT_EQ(converted.substr(0, 4), "RIFF");
    EXPECT_EQ(converted.substr(8, 8), "WAVEfmt ");
    const auto le32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(converted[at]) |
                                     static_cast<uint8_t>(converted[at + 1]) << 8 |
                                     static_cast<uint8_t>(converted[at + 2]) << 16 |
                                     static_cast<uint32_t>(static_cast<uint8_t>(converted[at + 3])) << 24);
    };
    EXPECT_EQ(le32(40) + kGameAudioRunHeaderBytes, converted.size());
    EXPECT_EQ(le32(4) + 8, converted.size());
}

// The "mute" option comes before the audio engine starts; the engine starts muted all the same.
TEST_F(GameRunTest, MutedTheRecordingIsSilent) {
    const std::string path = home_.file("muted.wav");
    std::vector<std::string> options = programtest::kRealTimePace;
    options.insert(options.end(), {"--audio-out", path, "-mute"});
    const GameRun run = RunGame({}, kMutedRunFrames, options);
    ASSERT_EQ(run.status, 0) << run.log;
    const std::string bytes = programtest::readFile(path);
    ASSERT_GT(bytes.size(), kGameAudioRunHeaderBytes + 4 * static_cast<size_t>(kRate));
    EXPECT_EQ(bytes.find_first_not_of('\0', kGameAudioRunHeaderBytes), std::string::npos)
        << "muted, yet not silent";
}

} // namespace
