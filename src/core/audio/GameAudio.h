#pragma once

#include "core/audio/AmbienceMixer.h"
#include "core/audio/MusicPlayer.h"

#include <map>
#include <string>

class SoundManager;

// The game's audio over the sound manager: music, ambience and the effects volume.
class GameAudio {
public:
    explicit GameAudio(SoundManager& sounds) : sounds_(sounds) {}

    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    void DisableSoundEffects() { effectsVolume_ = 0.0f; }
    // The effects volume of the player's options; full volume until the options carry one.
    void LoadSoundVolume() { effectsVolume_ = 1.0f; }
    float GetEffectsVolume() const { return effectsVolume_; }

    MusicPlayer& GetMusicPlayer() { return music_; }
    AmbienceMixer& GetAmbienceMixer() { return ambience_; }
    SoundManager& GetSoundManager() { return sounds_; }

    // The looping world sound of an object (not owned), by sound-event name; one per object.
    void RegisterObjectSound(const std::string& name, const void* object) { objectSounds_[object] = name; }
    void UnregisterObjectSound(const void* object) { objectSounds_.erase(object); }
    const std::map<const void*, std::string>& GetObjectSounds() const { return objectSounds_; }

private:
    SoundManager& sounds_;
    MusicPlayer music_;
    AmbienceMixer ambience_;
    float effectsVolume_ = 1.0f;
    bool paused_ = false;
    std::map<const void*, std::string> objectSounds_;
};
