#pragma once

#include "core/audio/AmbienceMixer.h"
#include "core/audio/MusicPlayer.h"
#include "twf/event/CoreEvent.h"
#include "zel/core/Handle.h"

#include <string>
#include <vector>

class SoundManager;
class SoundSource;

// The game's audio front: plays audio events, holds the effects and music volumes, the music player,
// the ambience and the looping sounds of world objects, the nearest of which starts each frame.
class GameAudio : public twf::EventReceiver {
public:
    static constexpr int32_t kEventPriority = 200;
    static constexpr float kDefaultVolume = 0.8f;
    static constexpr float kStartDistanceSquared = 400.0f; // 20 world units
    static constexpr size_t kReservedObjects = 10;

    // What the gameplay state tells the object sounds each frame.
    struct WorldView {
        bool lottery = false;        // the home island shows the lottery: object loops are silent
        bool gameplayCamera = false; // the active camera is the gameplay state's
    };

    explicit GameAudio(SoundManager& sounds);
    ~GameAudio() override;

    bool onEvent(twf::CoreEvent& event) override;

    void SetSoundVolume(float volume, bool immediate);
    void SetMusicVolume(float volume, bool immediate);
    float GetSoundVolume() const { return effectsVolume_; }
    float GetMusicVolume() const { return musicVolume_; }
    void LoadSoundVolume();
    void DisableSoundEffects();
    bool AreEffectsEnabled() const { return effectsEnabled_; }
    void Suspend();
    void Resume();

    MusicPlayer& GetMusicPlayer() { return music_; }
    AmbienceMixer& GetAmbienceMixer() { return ambience_; }
    SoundManager& GetSoundManager() { return sounds_; }

    void RegisterObjectSound(const std::string& eventName, SoundSource* object);
    bool StopObjectSound(SoundSource* object);
    void UnregisterObjectSound(SoundSource* object);
    void StopObjectSounds();
    void UpdateObjectSounds(const WorldView& view);
    size_t GetRegisteredCount() const { return registered_.size(); }
    size_t GetPlayingCount() const { return playing_.size(); }
    bool IsPlaying(const SoundSource* object) const;
    bool IsRegistered(const SoundSource* object) const;

private:
    struct Registered {
        SoundSource* object;
        zel::DataHandle data;
    };
    struct Playing {
        SoundSource* object;
        zel::EmitterHandle emitter;
    };

    void ApplyEffectsVolume(bool immediate);
    float ObjectGain(SoundSource& object, const WorldView& view);
    void StartNearest();

    bool effectsEnabled_ = true;
    SoundManager& sounds_;
    MusicPlayer music_;
    AmbienceMixer ambience_;
    std::vector<Registered> registered_;
    std::vector<Playing> playing_;
    float musicVolume_ = kDefaultVolume;
    float effectsVolume_ = kDefaultVolume;
};
