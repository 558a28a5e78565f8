#pragma once

#include "zel/core/ZelEngine.h"

// What the sound manager's parts share about the audio engine.
namespace sound_engine {

// Random factors are drawn in hundredths of their range, both ends included.
constexpr int kHundredths = 101;

inline zel::ZelEngine& engine() {
    return *zel::ZelEngine::GetEngine();
}

} // namespace sound_engine
