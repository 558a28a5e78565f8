#pragma once

#include "core/audio/SoundManager.h"
#include "support/TempDir.h"
#include "support/game/ConstantsScope.h"
#include "zel/ScriptedOutputScope.h"

#include <memory>
#include <string>
#include <vector>

namespace audiotest {

// A sound manager on a started engine: the scripted output at 44100 Hz pulled by the test, the update
// thread stopped, a fake engine clock, the constants the audio reads, sound files in a temporary folder
// laid out as the sandbox (its "bundle" the working directory while the fixture lives).
class AudioFixture {
public:
    static constexpr int32_t kRate = 44100;
    static constexpr int32_t kPull = 1470; // 1/30 s

    AudioFixture();
    ~AudioFixture();

    // A mono PCM tone of the seconds, written as the named file of the folder.
    std::string WriteTone(const std::string& name, double hertz, double level, double seconds);
    // Loads the soundpack text and applies it as the manager's banks and groups.
    void LoadPack(const std::string& body);
    // One engine tick of the pull's time, then the pull; stereo samples.
    std::vector<int16_t> TickAndPull();
    double Rms(const std::vector<int16_t>& samples) const;
    void Advance(double seconds);

    gametest::ConstantsScope constants;
    testsupport::TempDir dir;
    testsupport::WorkingDirectoryGuard cwd;
    zeltest::ScriptedOutputScope output;
    SoundManager sounds;
};

} // namespace audiotest
