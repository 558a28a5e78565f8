#pragma once

#include <string>

// A world object with a looping sound, as the game audio sees it; the object unregisters itself
// before it goes.
class SoundSource {
public:
    virtual ~SoundSource() = default;
    virtual void GetSoundPosition(float position[3]) = 0;
    // The sound-event name of its looping sound; empty for none.
    virtual std::string GetLoopSoundName() = 0;
};
