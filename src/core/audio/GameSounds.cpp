/*
 * Lets code without access to the audio objects play sounds and control the music, by sending
 * audio events or by asking GameServices for the player.
 */
#include "core/audio/GameSounds.h"

#include "core/audio/AudioEvent.h"
#include "core/audio/GameAudio.h"
#include "core/services/GameServices.h"

namespace {

// Null when the services or their audio are absent; the music calls then do nothing.
MusicPlayer* gameMusic() {
    GameServices* game = GameServices::Get();
    GameAudio* audio = game ? game->GetGameAudio() : nullptr;
    return audio ? &audio->GetMusicPlayer() : nullptr;
}

} // namespace

void PlaySoundEvent(const std::string& name) {
    if (!name.empty()) core::audio::AudioEvent(name).Post();
}

void PlaySoundEvent3D(const std::string& name, float x, float y, float z) {
    if (!name.empty()) core::audio::AudioEvent(name).PostAt(x, y, z);
}

void CrossFadeMusic(const std::string& track) {
    if (MusicPlayer* music = gameMusic()) music->CrossFadeTo(track);
}

void StopMusic() {
    if (MusicPlayer* music = gameMusic()) music->Stop();
}
