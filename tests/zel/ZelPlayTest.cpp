// tools/zelplay plays the sample bank's music, a melody, through an emitter with a fade-in: recorded to
// a WAV file, and through the SDL unit on SDL's disk driver.
#include "ZelTestFiles.h"
#include "sampledata/SoundBank.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kRate = 44100.0;
constexpr double kFullScale = 32767.0;
constexpr const char* kMusic = "Music/Theme.mpc";
// How far the level during the fade-in may lie below and above its line, as a share of full level.
// The fade's ticks run on real time: on a loaded machine they come late, by up to 0.15 s here. A fade
// a fifth longer than a second still lies further below the line at 0.95 s.
constexpr double kMostTrailing = 0.15;
constexpr double kLeastLeading = 0.02;
constexpr double kNoteJoinSeconds = 0.001;

sampledata::SoundRow Music() {
    std::vector<sampledata::SoundRow> rows;
    std::string error;
    EXPECT_TRUE(sampledata::ReadSoundRows(SAMPLE_SOUND_TABLE, rows, error)) << error;
    for (const sampledata::SoundRow& row : rows)
        if (row.name == kMusic) return row;
    ADD_FAILURE() << "no " << kMusic;
    return {};
}

std::string Zelplay(const std::string& options) {
    return std::string(ZELPLAY) + " --bank " + SAMPLE_SOUND_BANK + " --fade 1 " + options + " Theme.mpc";
}

// The left channel of interleaved stereo.
std::vector<double> Left(const std::vector<int16_t>& stereo) {
    std::vector<double> left;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2)
        left.push_back(stereo[i]);
    return left;
}

double Rms(const std::vector<double>& samples, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += samples[i] * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// The whole hertz between 50 and 2000 where the samples' spectrum peaks (Goertzel at each).
double PeakHertz(const std::vector<double>& samples, size_t from, size_t to) {
    double best = 0.0, bestPower = -1.0;
    for (double hertz = 50.0; hertz <= 2000.0; hertz += 1.0) {
        const double coefficient = 2.0 * std::cos(2.0 * M_PI * hertz / kRate);
        double previous = 0.0, beforePrevious = 0.0;
        for (size_t i = from; i < to; ++i) {
            const double value = samples[i] + coefficient * previous - beforePrevious;
            beforePrevious = previous;
            previous = value;
        }
        const double power =
            previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
        if (power > bestPower) {
            bestPower = power;
            best = hertz;
        }
    }
    return best;
}

struct Sounding {
    size_t start = 0; // first frame with sound
    size_t end = 0;   // one past the last
    size_t longestSilence = 0;
};

Sounding Find(const std::vector<double>& samples) {
    Sounding sounding;
    while (sounding.start < samples.size() && samples[sounding.start] == 0.0)
        ++sounding.start;
    sounding.end = samples.size();
    while (sounding.end > sounding.start && samples[sounding.end - 1] == 0.0)
        --sounding.end;
    size_t run = 0;
    for (size_t i = sounding.start; i < sounding.end; ++i) {
        run = samples[i] == 0.0 ? run + 1 : 0;
        sounding.longestSilence = std::max(sounding.longestSilence, run);
    }
    return sounding;
}

size_t At(const Sounding& sounding, double seconds) {
    return sounding.start + static_cast<size_t>(seconds * kRate);
}

// The music's note nearest to the hertz.
double NearestNote(const sampledata::SoundRow& music, double hertz) {
    double nearest = 0.0;
    for (double note : music.tones)
        if (std::abs(note - hertz) < std::abs(nearest - hertz)) nearest = note;
    return nearest;
}

TEST(ZelPlayTest, TheRecordedMusicFadesInOverASecondAndHoldsItsNotesAndLevel) {
    const sampledata::SoundRow music = Music();
    testsupport::TempDir dir;
    const std::string out = dir.file("G.wav");
    ASSERT_TRUE(zeltest::Run(Zelplay("--out " + out)));
    const std::vector<double> left = Left(zeltest::PcmSamples(zeltest::ReadFile(out)));
    const Sounding sounding = Find(left);
    ASSERT_LT(sounding.start, left.size());
    EXPECT_NEAR(static_cast<double>(sounding.end - sounding.start) / kRate, music.seconds, 0.05);
    // No gap: only the notes' joins, where one falls to silence and the next rises from it, a
    // thousandth of a second at the most; a voice run dry would miss a whole buffer.
    EXPECT_LT(sounding.longestSilence, static_cast<size_t>(kNoteJoinSeconds * kRate));
    const double source = music.level * kFullScale / std::sqrt(2.0);
    // The gain follows the fade tick by tick and the resampler mixes a block ahead of what is heard,
    // so the level trails the fade's line by a tick or two (by more on a loaded machine), never leads.
    for (const double middle : {0.45, 0.95}) {
        const double level = Rms(left, At(sounding, middle - 0.05), At(sounding, middle + 0.05)) / source;
        EXPECT_GT(level, middle - kMostTrailing) << middle;
        EXPECT_LT(level, middle + kLeastLeading) << middle;
    }
    EXPECT_NEAR(Rms(left, At(sounding, 2.0), At(sounding, 3.0)) / source, 1.0, 0.02);
    const double peak = PeakHertz(left, At(sounding, 2.0), At(sounding, 3.0));
    EXPECT_NEAR(peak, NearestNote(music, peak), 1.0);
}

TEST(ZelPlayTest, TheSdlUnitPlaysTheMusicAtItsNotes) {
    const sampledata::SoundRow music = Music();
    testsupport::TempDir dir;
    const std::string raw = dir.file("sdl.raw");
    ASSERT_TRUE(zeltest::Run("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw + " " + Zelplay("")));
    const std::string bytes = zeltest::ReadFile(raw);
    std::vector<int16_t> stereo(bytes.size() / 2);
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * 2);
    const std::vector<double> left = Left(stereo);
    const Sounding sounding = Find(left);
    ASSERT_GT(sounding.end, At(sounding, 3.0));
    const double peak = PeakHertz(left, At(sounding, 2.0), At(sounding, 3.0));
    EXPECT_NEAR(peak, NearestNote(music, peak), 1.0);
}

} // namespace
