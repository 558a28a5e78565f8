#pragma once

#include "../zel/ScriptedOutputScope.h"

#include "core/audio/SoundManager.h"
#include "sampledata/WavWriter.h"
#include "support/TempDir.h"
#include "zel/core/ZelEngine.h"

#include <fstream>
#include <string>
#include <vector>

namespace gametest {

// The sound manager started for the scope on an output that renders only when pulled, with a
// soundpack whose every event plays a second of tone, so that music tracks and interludes really
// start; it is shut down before the output goes.
class GameMusicScope {
public:
    static constexpr int32_t kRate = 44100;
    static constexpr double kToneHertz = 440.0;
    static constexpr double kToneLevel = 0.5;
    static constexpr uint32_t kToneFrames = kRate; // one second

    GameMusicScope(SoundManager& sounds, const std::vector<std::string>& events) : sounds_(sounds) {
        const std::string tone = dir_.file("tone.wav");
        std::ofstream(tone, std::ios::binary) << sampledata::WavWriter::Pcm16(
            1, kRate, sampledata::WavWriter::Tone(kToneHertz, kToneLevel, kToneFrames, 1, kRate));
        sounds_.Init();
        zel::ZelEngine::GetEngine()->StopUpdateThread();
        std::string pack = "<soundpack><sounds size=\"1\"><sound uid=\"0\" label=\"tone\" format=\"pcm\" "
                           "filename=\"" +
                           tone +
                           "\" group=\"0\"/></sounds><groups size=\"1\"><group uid=\"0\"/></groups>"
                           "<events size=\"" +
                           std::to_string(events.size()) + "\">";
        for (size_t uid = 0; uid < events.size(); ++uid)
            pack += "<event uid=\"" + std::to_string(uid) + "\" label=\"" + events[uid] +
                    "\" type=\"playlist\" value=\"0\"/>";
        sounds_.LoadFromText((pack + "</events></soundpack>").c_str());
        sounds_.ApplySoundPack();
    }
    ~GameMusicScope() { sounds_.Shutdown(); }
    GameMusicScope(const GameMusicScope&) = delete;
    GameMusicScope& operator=(const GameMusicScope&) = delete;

private:
    testsupport::TempDir dir_;
    zeltest::ScriptedOutputScope output_{double(kRate)};
    SoundManager& sounds_;
};

} // namespace gametest
