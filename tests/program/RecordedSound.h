#pragma once

// The recordings of --audio-out: 16-bit stereo at 44100 Hz after a 44-byte header.
#include "support/ToneAmplitude.h"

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

// The spans of the recording, in seconds, where the tone is heard at half the level or more, in
// windows of `window` seconds every `step`.
inline std::vector<std::pair<double, double>> heardSpans(const std::vector<int16_t>& samples, double hertz,
                                                         double level, double window, double step) {
    std::vector<std::pair<double, double>> spans;
    const double seconds = double(samples.size()) / kRecordingRate;
    bool heard = false;
    for (double at = 0.0; at + window <= seconds; at += step) {
        const bool now = toneAmplitude(samples, hertz, at, at + window) >= level / 2.0;
        if (now && !heard) spans.push_back({at, at});
        if (now) spans.back().second = at + window;
        heard = now;
    }
    return spans;
}

} // namespace programtest
