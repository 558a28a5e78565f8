#pragma once

#include <string>

// The game's sound events and music, for code that does not hold the game's audio.

// Nothing plays for an empty name.
void PlaySoundEvent(const std::string& name);
void PlaySoundEvent3D(const std::string& name, float x, float y, float z);
// The game's music fades over to the track for a while.
void CrossFadeMusic(const std::string& track);
// The game's music track stops; an interlude plays on.
void StopMusic();
