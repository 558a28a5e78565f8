#pragma once

// The recordings of --audio-out: 16-bit stereo at 44100 Hz after a 44-byte header.
#include "support/ToneAmplitude.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace programtest {

constexpr size_t kRecordingHeaderBytes = 44;
constexpr double kRecordingRate = 44100.0;

// The sample soundpack's tones (tools/sampledata/sounds/sounds.tsv) and the sound settings' defaults.
constexpr double kClickHz = 880.0; // "SFX/Click.wav", a button's tap
constexpr double kClickSeconds = 0.25;
constexpr double kClickLevel = 0.25;
constexpr double kWindHz = 220.0; // ambience layer 0, mono
constexpr double kWindLevel = 0.12;
constexpr double kChimeHz = 660.0; // "SFX/Chime.wav", the menus' other sounds
constexpr double kChimeLevel = 0.15;
constexpr double kChimeSeconds = 0.2;
// The melodies' notes, each tune's of its own: the island's calm and near tunes (Island.zln.txt), the
// battle's team choice ("Music/Theme.mpc") and fights ("Music/Battle.mpc"), all at this level.
inline const std::vector<double> kCalmNotes = {262.0, 294.0, 349.0, 440.0};
inline const std::vector<double> kNearNotes = {523.0, 587.0, 698.0, 784.0, 1047.0};
inline const std::vector<double> kBattleNotes = {277.0, 311.0, 370.0, 415.0, 466.0, 554.0, 622.0};
constexpr double kMusicLevel = 0.3;
// A monster's attack in a battle ("SFX/Hit.wav"): the first of its two notes, each half its length.
constexpr double kHitHz = 1568.0;
constexpr double kHitLevel = 0.25;
constexpr double kHitNoteSeconds = 0.08;
constexpr double kVolume = 0.8;            // "musicVolume" and "sfxVolume" unset
constexpr double kCentreGain = 0.70710678; // a mono voice straight ahead, in each channel
// A level one decibel above another is this many times it: the margin of the levels heard.
constexpr double kOneDecibel = 1.1220185;

inline std::vector<int16_t> leftChannel(const std::string& wav) {
    std::vector<int16_t> left;
    for (size_t at = kRecordingHeaderBytes; at + 4 <= wav.size(); at += 4)
        left.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8));
    return left;
}

// The amplitude of the tone over the samples from `from` to `to` seconds, as a share of full scale.
inline double toneAmplitude(const std::vector<int16_t>& samples, double hertz, double from, double to) {
    return testsupport::toneAmplitude(samples, kRecordingRate, hertz, from, to);
}

// The level of the melody of those notes over the samples from `from` to `to` seconds.
inline double melodyLevel(const std::vector<int16_t>& samples, const std::vector<double>& notes, double from,
                          double to) {
    return testsupport::melodyLevel(samples, kRecordingRate, notes, from, to);
}

using Span = std::pair<double, double>;

// The spans of the recording, in seconds, where the measure of each window of `window` seconds, every
// `step`, reaches `threshold`.
template <typename Measure>
std::vector<Span> spansWhere(const std::vector<int16_t>& samples, double threshold, double window,
                             double step, const Measure& measure) {
    std::vector<Span> spans;
    const double seconds = double(samples.size()) / kRecordingRate;
    bool heard = false;
    for (double at = 0.0; at + window <= seconds; at += step) {
        const bool now = measure(at, at + window) >= threshold;
        if (now && !heard) spans.push_back({at, at});
        if (now) spans.back().second = at + window;
        heard = now;
    }
    return spans;
}

// The spans of the recording, in seconds, where the tone is heard at half the level or more, in
// windows of `window` seconds every `step`.
inline std::vector<Span> heardSpans(const std::vector<int16_t>& samples, double hertz, double level,
                                    double window, double step) {
    return spansWhere(samples, level / 2.0, window, step,
                      [&](double from, double to) { return toneAmplitude(samples, hertz, from, to); });
}

// The same for the melody of those notes.
inline std::vector<Span> melodySpans(const std::vector<int16_t>& samples, const std::vector<double>& notes,
                                     double level, double window, double step) {
    return spansWhere(samples, level / 2.0, window, step,
                      [&](double from, double to) { return melodyLevel(samples, notes, from, to); });
}

inline Span longest(const std::vector<Span>& spans) {
    Span found{0.0, 0.0};
    for (const Span& span : spans)
        if (span.second - span.first > found.second - found.first) found = span;
    return found;
}

// The share of full scale one decibel under it: no sample of a mix with its headroom goes above it.
constexpr double kMinusOneDbfs = 0.89125094;

struct Peak {
    double level = 0.0;     // the largest sample of either channel, as a share of full scale
    size_t atFullScale = 0; // samples of either channel at full scale
};

inline Peak peakOf(const std::string& wav) {
    Peak peak;
    for (size_t at = kRecordingHeaderBytes; at + 2 <= wav.size(); at += 2) {
        const auto sample =
            static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8);
        const double level = std::abs(double(sample)) / testsupport::kSixteenBitFullScale;
        peak.level = std::max(peak.level, level);
        if (sample == INT16_MAX || sample == INT16_MIN) ++peak.atFullScale;
    }
    return peak;
}

// The notes of the melody that, in some window of the span, sound at three quarters of its level or
// more while each of its other notes stays under a quarter of it: the notes the melody goes through.
inline std::vector<double> ledNotes(const std::vector<int16_t>& samples, const std::vector<double>& notes,
                                    double level, const Span& span, double window) {
    std::vector<double> led;
    for (double note : notes) {
        bool leads = false;
        for (double at = span.first; at + window <= span.second && !leads; at += window / 2.0) {
            leads = melodyLevel(samples, {note}, at, at + window) >= 0.75 * level;
            for (double other : notes)
                if (other != note)
                    leads = leads && melodyLevel(samples, {other}, at, at + window) < 0.25 * level;
        }
        if (leads) led.push_back(note);
    }
    return led;
}

// The share of the span's windows that the same tone between the two frequencies leads, at the level
// or more, every `step` hertz: near 1 for a tone held all through the span.
inline double steadiestToneShare(const std::vector<int16_t>& samples, double lowest, double highest,
                                 double step, double level, const Span& span, double window) {
    std::vector<int> led(size_t((highest - lowest) / step) + 1, 0);
    int windows = 0;
    for (double at = span.first; at + window <= span.second; at += window, ++windows) {
        size_t loudest = 0;
        double loudestLevel = 0.0;
        for (size_t i = 0; i < led.size(); ++i) {
            const double heard = toneAmplitude(samples, lowest + double(i) * step, at, at + window);
            if (heard > loudestLevel) loudestLevel = heard, loudest = i;
        }
        if (loudestLevel >= level) ++led[loudest];
    }
    return windows == 0 ? 0.0 : double(*std::max_element(led.begin(), led.end())) / windows;
}

} // namespace programtest
