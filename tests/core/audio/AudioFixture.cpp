/*
 * Sets up sound tests in a temporary folder tree, with generated tone files, sound packs given as
 * text, a faked clock and an output that is pulled by hand. Sound time moves only when a test asks
 * for it: TickAndPull advances the clock by one block, updates the engine and returns that block's
 * samples.
 */
#include "AudioFixture.h"

#include "sampledata/WavWriter.h"
#include "zel/core/ZelEngine.h"
#include "zel/core/ZelTime.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

namespace audiotest {
namespace {

double g_now = 0.0;
double FakeClock() {
    return g_now;
}

} // namespace

AudioFixture::AudioFixture() : constants(ConstantId::BankLoaderEnabled), output(kRate, float(kPull) / kRate) {
    g_now = 1.0;
    zel::SetTimeSource(&FakeClock);
    // The sandbox's layout: the bundle is the working directory, its caches and tmp folders beside it.
    for (const char* folder : {"bundle", "Library", "Library/Caches", "tmp"})
        mkdir(dir.file(folder).c_str(), 0755);
    // The working directory has to be the bundle before the sounds start. If the change fails,
    // Init is not reached.
    if (chdir(dir.file("bundle").c_str()) != 0) return;
    sounds.Init();
    // With the thread stopped, updates come from TickAndPull on the test's own thread, at known
    // times.
    zel::ZelEngine::GetEngine()->StopUpdateThread();
}

AudioFixture::~AudioFixture() {
    // The sounds shut down while the fake clock is still installed.
    sounds.Shutdown();
    zel::SetTimeSource(nullptr);
}

std::string AudioFixture::WriteTone(const std::string& name, double hertz, double level, double seconds) {
    const auto frames = static_cast<uint32_t>(seconds * kRate);
    // The stream closes as the function returns, so the caller can load the file at once.
    std::ofstream out(dir.file(name), std::ios::binary);
    out << sampledata::WavWriter::Pcm16(1, kRate,
                                        sampledata::WavWriter::Tone(hertz, level, frames, 1, kRate));
    return dir.file(name);
}

void AudioFixture::LoadPack(const std::string& body) {
    sounds.LoadFromText(("<soundpack>" + body + "</soundpack>").c_str());
    sounds.ApplySoundPack();
}

void AudioFixture::Advance(double seconds) {
    g_now += seconds;
}

std::vector<int16_t> AudioFixture::TickAndPull() {
    // The conversion to double keeps the fraction; the clock moves first so that the update sees
    // the new time.
    Advance(double(kPull) / kRate);
    zel::ZelEngine::Update(zel::ZelEngine::GetEngine(), nullptr);
    return output.output().pull(kPull);
}

double AudioFixture::Rms(const std::vector<int16_t>& samples) const {
    // Samples 300 and -300 give 300, since squaring drops the sign. An empty block gives 0 and
    // avoids a division by zero.
    double sum = 0.0;
    for (int16_t sample : samples)
        sum += double(sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
}

} // namespace audiotest
