#pragma once

#include <string>

namespace zelplay {

struct PlayOptions {
    std::string sound; // a file, or an entry of the bank
    std::string bank;  // a sound bank (zip) to find the sound in; empty for none
    std::string out;   // a WAV file to record to; empty plays through SDL
    float fadeSeconds = 0.0f;
};

// False with the reason when the arguments make no sense.
bool ParseOptions(int argc, char** argv, PlayOptions& options, std::string& error);
// The engine's decoder type of a sound by its extension; -1 for one it cannot play.
int DecoderTypeOf(const std::string& sound);

constexpr const char* kUsage = "usage: zelplay [--bank BANK.zip] [--fade SECONDS] [--out FILE.wav] SOUND\n";

} // namespace zelplay
