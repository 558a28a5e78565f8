/*
 * Routes audio events to the sound manager, applies the effects and music volumes, and runs the
 * looping sounds of world objects. An object waits in registered_ until StartNearest finds it
 * close and audible and moves it to playing_. UpdateObjectSounds follows the playing ones and puts
 * those that fall silent back in the waiting list, if they still name a loop. Events arrive
 * through onEvent, which steers the music first and then plays the effect. Settings are only read
 * here: the volume setters change the sound groups without storing anything.
 */
#include "core/audio/GameAudio.h"

#include "core/audio/AudioEvent.h"
#include "core/audio/MusicGroup.h"
#include "core/audio/SoundManager.h"
#include "core/audio/SoundSource.h"
#include "core/constants/ConstantsTable.h"
#include "core/settings/SettingsStore.h"
#include "twf/app/App.h"
#include "twf/event/EventManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr char kMusicVolumeKey[] = "musicVolume";
constexpr char kSoundVolumeKey[] = "sfxVolume";

// The stored volume, or the fallback when the key is absent; text that is no number reads 0.
float storedVolume(const char* key, float fallback) {
    SettingsStore& settings = SettingsStore::GetInstance();
    return settings.Has(key) ? static_cast<float>(std::atof(settings.Get(key).c_str())) : fallback;
}

float squaredDistance(const float a[3], const float b[3]) {
    const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

void normalize(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays as it is, which avoids dividing by zero.
    if (length == 0.0f) return;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

} // namespace

GameAudio::GameAudio(SoundManager& sounds) : sounds_(sounds), music_(sounds), ambience_(sounds) {
    registered_.reserve(kReservedObjects);
    playing_.reserve(kReservedObjects);
    if (twf::App* app = twf::App::getInstance()) {
        // Building an event registers its type, so GetType below has a number to subscribe to.
        const core::audio::AudioEvent registering;
        app->getEventManager().addEventReceiver(this, kEventPriority, {core::audio::AudioEvent::GetType()});
    }
    musicVolume_ = storedVolume(kMusicVolumeKey, kDefaultVolume);
    effectsVolume_ = ClampVolume(storedVolume(kSoundVolumeKey, kDefaultVolume));
    if (musicVolume_ > 0.0f) sounds_.PauseUserMusic();
    musicVolume_ = ClampVolume(musicVolume_);
    sounds_.SetGroupVolume(musicGroup(), musicVolume_, true);
    ApplyEffectsVolume(false);
}

GameAudio::~GameAudio() {
    // The manager is held by reference and is still used here, so it must outlive this object.
    StopObjectSounds();
    if (twf::App* app = twf::App::getInstance()) app->getEventManager().removeEventReceiver(this);
}

// An event may also name a state of the interactive music; the music follows it whether or not
// effects sound.
bool GameAudio::onEvent(twf::CoreEvent& event) {
    // Before registration the number is 0, and without the first test an event of type 0 would
    // match it.
    if (core::audio::AudioEvent::GetType() == 0 || event.type != core::audio::AudioEvent::GetType())
        return false;
    const auto& audio = static_cast<const core::audio::AudioEvent&>(event);
    const char* state = nullptr;
    if (sounds_.GetEventMusicState(audio.GetSoundName(), state)) music_.SetState(state);
    if (!effectsEnabled_) return false;
    sounds_.PlayEvent(audio.GetSoundName(), audio.GetPosition());
    return true;
}

void GameAudio::ApplyEffectsVolume(bool immediate) {
    const int32_t music = musicGroup();
    for (int32_t group = 0; group < sounds_.GetGroupVolumeCount(); ++group)
        if (group != music) sounds_.SetGroupVolume(group, effectsVolume_, immediate);
}

void GameAudio::SetSoundVolume(float volume, bool immediate) {
    effectsVolume_ = ClampVolume(volume);
    ApplyEffectsVolume(immediate);
}

void GameAudio::SetMusicVolume(float volume, bool immediate) {
    musicVolume_ = ClampVolume(volume);
    sounds_.SetGroupVolume(musicGroup(), musicVolume_, immediate);
}

// Undoes DisableSoundEffects: that call zeroed effectsVolume_, so the level has to come from the
// settings again.
void GameAudio::LoadSoundVolume() {
    effectsEnabled_ = true;
    effectsVolume_ = ClampVolume(storedVolume(kSoundVolumeKey, kDefaultVolume));
    ApplyEffectsVolume(false);
}

void GameAudio::DisableSoundEffects() {
    effectsEnabled_ = false;
    effectsVolume_ = 0.0f;
    ApplyEffectsVolume(true);
}

void GameAudio::Suspend() {
    DisableSoundEffects();
    sounds_.Suspend();
}

void GameAudio::Resume() {
    LoadSoundVolume();
    sounds_.Resume();
}

// Queues the object's loop; an object already waiting keeps its first entry, whatever the new
// name. The pointer is kept and used on later updates, so the object must be unregistered before
// it is destroyed.
void GameAudio::RegisterObjectSound(const std::string& eventName, SoundSource* object) {
    for (const Registered& entry : registered_)
        if (entry.object == object) return;
    registered_.push_back({object, sounds_.GetData(eventName.c_str(), true)});
}

bool GameAudio::StopObjectSound(SoundSource* object) {
    for (auto entry = playing_.begin(); entry != playing_.end(); ++entry) {
        if (entry->object != object) continue;
        sounds_.RemoveTrackedEmitter(entry->emitter);
        playing_.erase(entry);
        return true;
    }
    return false;
}

void GameAudio::UnregisterObjectSound(SoundSource* object) {
    // A playing loop is stopped first; the waiting list is searched only when there was none.
    if (StopObjectSound(object)) return;
    const auto found = std::find_if(registered_.begin(), registered_.end(),
                                    [object](const Registered& entry) { return entry.object == object; });
    if (found != registered_.end()) registered_.erase(found);
}

void GameAudio::StopObjectSounds() {
    for (Playing& entry : playing_)
        sounds_.RemoveTrackedEmitter(entry.emitter);
    playing_.clear();
    registered_.clear();
}

bool GameAudio::IsPlaying(const SoundSource* object) const {
    return std::any_of(playing_.begin(), playing_.end(),
                       [object](const Playing& entry) { return entry.object == object; });
}

bool GameAudio::IsRegistered(const SoundSource* object) const {
    return std::any_of(registered_.begin(), registered_.end(),
                       [object](const Registered& entry) { return entry.object == object; });
}

// Outside the gameplay camera the gain is full. Otherwise it is the cosine between the view
// direction and the direction to the object: 1 straight ahead, 0.5 at 60 degrees to the side.
float GameAudio::ObjectGain(SoundSource& object, const WorldView& view) {
    if (view.lottery) return 0.0f;
    if (!view.gameplayCamera) return 1.0f;
    float forward[3], up[3], listener[3], at[3];
    sounds_.GetListenerOrientation(forward, up);
    sounds_.GetListenerPosition(listener);
    object.GetSoundPosition(at);
    float towards[3] = {at[0] - listener[0], at[1] - listener[1], at[2] - listener[2]};
    normalize(forward);
    normalize(towards);
    return forward[0] * towards[0] + forward[1] * towards[1] + forward[2] * towards[2];
}

void GameAudio::UpdateObjectSounds(const WorldView& view) {
    // Moves the entries that pass KeepIfAudible to the front, so the rest form one block; the
    // order of playing_ is not kept.
    const auto failing = std::partition(playing_.begin(), playing_.end(), [this](Playing& entry) {
        return sounds_.KeepIfAudible(entry.emitter);
    });
    for (auto entry = playing_.begin(); entry != failing; ++entry) {
        float at[3];
        entry->object->GetSoundPosition(at);
        sounds_.SetEmitterPosition(entry->emitter, at);
        sounds_.SetEmitterGain(entry->emitter, ObjectGain(*entry->object, view), 0.0f);
    }
    // Copied out because the erase below destroys these entries, while their emitters and objects
    // are still needed.
    std::vector<Playing> stopped(failing, playing_.end());
    playing_.erase(failing, playing_.end());
    for (Playing& entry : stopped) {
        sounds_.RemoveTrackedEmitter(entry.emitter);
        // The name is asked for again, so an object whose loop name is now empty is not queued
        // anew.
        const std::string name = entry.object->GetLoopSoundName();
        if (!name.empty()) RegisterObjectSound(name, entry.object);
    }
    // Runs last, so a loop just put back may start again in the same update.
    StartNearest();
}

// Starts at most one loop per call, the nearest waiting one. If it is inaudible or fails to play,
// it stays registered for the next call.
void GameAudio::StartNearest() {
    float listener[3];
    sounds_.GetListenerPosition(listener);
    auto nearest = registered_.end();
    float nearestDistance = 0.0f;
    float nearestAt[3] = {};
    for (auto entry = registered_.begin(); entry != registered_.end(); ++entry) {
        float at[3];
        entry->object->GetSoundPosition(at);
        const float distance = squaredDistance(at, listener);
        if (nearest == registered_.end() || distance < nearestDistance) {
            nearest = entry;
            nearestDistance = distance;
            std::copy(at, at + 3, nearestAt);
        }
    }
    // Distances are squared: 19 units give 361 and pass, 20 give 400 and do not.
    if (nearest == registered_.end() || nearestDistance >= kStartDistanceSquared) return;
    if (!sounds_.IsAudibleAt(nearest->data, nearestAt)) return;
    zel::EmitterHandle emitter;
    if (!sounds_.PlayDataAt(nearest->data, nearestAt, emitter)) return;
    playing_.push_back({nearest->object, emitter});
    sounds_.AddTrackedEmitter(emitter);
    // Erased last, since nearest is read up to the push above.
    registered_.erase(nearest);
}
