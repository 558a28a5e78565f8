// Playing soundpack sounds and the emitter helpers of the sound manager.
#include "core/audio/SoundManager.h"

#include "core/audio/SoundEngine.h"
#include "zel/core/ZelEngine.h"
#include "zel/core/ZelRandom.h"

#include <algorithm>
#include <cmath>

namespace {

enum EmitterParameter : int32_t { kRelative = 0, kMaxDistance = 1, kReferenceDistance = 2, kRolloff = 3 };
constexpr int32_t kMainBusId = 0;
constexpr float kOrigin[3] = {0.0f, 0.0f, 0.0f};

// The base value times a factor drawn in hundredths of the modifier range, when it has one.
float modified(float base, bool active, float low, float high) {
    if (!active) return base;
    const int32_t hundredths = zel::Random() % sound_engine::kHundredths;
    return base * (low + static_cast<float>(hundredths) / 100.0f * (high - low));
}

float squaredDistance(const float a[3], const float b[3]) {
    const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

} // namespace

zel::EmitterHandle SoundManager::CreateSoundEmitter(const zel::DataHandle& data, PlacementMode placement,
                                                    const float* position, bool distances) {
    zel::SoundPlayInfo info;
    if (!GetSoundPlayInfo(sound_engine::engine().GetDataUserData(data), info)) return zel::EmitterHandle();
    zel::EmitterHandle emitter = sound_engine::engine().CreateEmitter(data, info.priority, nullptr);
    if (!sound_engine::engine().IsEmitterValid(emitter)) return emitter;
    if (placement != kNoPlacement) {
        const float* at = placement == kPlaceAtPosition && position ? position : kOrigin;
        if (info.group3DMode != zel::kWorldPositioned)
            sound_engine::engine().SetEmitter3DParameteri(emitter, kRelative, 1);
        if (info.group3DMode != zel::kNotPositioned)
            sound_engine::engine().SetEmitterPosition(emitter, at[0], at[1], at[2]);
    }
    if (distances) {
        sound_engine::engine().SetEmitter3DParameterf(emitter, kReferenceDistance, info.referenceDistance);
        sound_engine::engine().SetEmitter3DParameterf(emitter, kMaxDistance, info.maxDistance);
        sound_engine::engine().SetEmitter3DParameterf(emitter, kRolloff, info.rolloff);
    }
    sound_engine::engine().SetEmitterBus(emitter, kMainBusId, info.groupBus);
    const float gain =
        modified(info.baseGain, info.gainModifierActive, info.minGainModifier, info.maxGainModifier);
    sound_engine::engine().SetEmitterGain(emitter, gain, 0.0f);
    const float pitch =
        modified(info.basePitch, info.pitchModifierActive, info.minPitchModifier, info.maxPitchModifier);
    sound_engine::engine().SetEmitterPitch(emitter, pitch, 0.0f);
    return emitter;
}

zel::EmitterHandle SoundManager::PlayEvent(const char* eventName, const float position[3]) {
    const zel::DataHandle data = GetData(eventName, true);
    if (!IsDataValid(data)) return zel::EmitterHandle();
    zel::EmitterHandle emitter = CreateSoundEmitter(data, kPlaceAtPosition, position, true);
    zel::SoundPlayInfo info;
    if (sound_engine::engine().IsEmitterValid(emitter) &&
        GetSoundPlayInfo(sound_engine::engine().GetDataUserData(data), info))
        sound_engine::engine().PlayEmitter(emitter, info.loop, 0.0f);
    return emitter;
}

zel::EmitterHandle SoundManager::PlayData(const zel::DataHandle& data, bool loop, const float* position,
                                          float fadeIn) {
    zel::EmitterHandle emitter = sound_engine::engine().CreateEmitter(data, 0, nullptr);
    if (position) sound_engine::engine().SetEmitterPosition(emitter, position[0], position[1], position[2]);
    sound_engine::engine().PlayEmitter(emitter, loop, fadeIn);
    return emitter;
}

zel::EmitterHandle SoundManager::StartMutedLoop(const zel::DataHandle& data) {
    zel::EmitterHandle emitter = CreateSoundEmitter(data, kPlaceAtOrigin, nullptr, false);
    sound_engine::engine().SetEmitterGain(emitter, 0.0f, 0.0f);
    sound_engine::engine().PlayEmitter(emitter, true, 0.0f);
    return emitter;
}

zel::EmitterHandle SoundManager::PlayData3D(const zel::DataHandle& data) {
    zel::EmitterHandle emitter = CreateSoundEmitter(data, kNoPlacement, nullptr, true);
    zel::SoundPlayInfo info;
    if (sound_engine::engine().IsEmitterValid(emitter) &&
        GetSoundPlayInfo(sound_engine::engine().GetDataUserData(data), info))
        sound_engine::engine().PlayEmitter(emitter, info.loop, 0.0f);
    return emitter;
}

bool SoundManager::PlayDataAt(const zel::DataHandle& data, const float position[3],
                              zel::EmitterHandle& emitter) {
    emitter = PlayData3D(data);
    sound_engine::engine().SetEmitterPosition(emitter, position[0], position[1], position[2]);
    return sound_engine::engine().IsEmitterValid(emitter) && sound_engine::engine().IsEmitterReady(emitter);
}

bool SoundManager::IsAudibleAt(const zel::DataHandle& data, const float position[3]) const {
    zel::SoundPlayInfo info;
    if (!GetSoundPlayInfo(sound_engine::engine().GetDataUserData(data), info)) return false;
    float listener[3];
    GetListenerPosition(listener);
    return squaredDistance(listener, position) < info.maxDistance * info.maxDistance;
}

void SoundManager::StopEmitter(zel::EmitterHandle& emitter, float fadeSeconds) {
    if (sound_engine::engine().IsEmitterValid(emitter))
        sound_engine::engine().StopEmitter(emitter, fadeSeconds);
    emitter = zel::EmitterHandle();
}

void SoundManager::PauseEmitter(const zel::EmitterHandle& emitter, float fadeSeconds) {
    sound_engine::engine().PauseEmitter(emitter, fadeSeconds);
}

void SoundManager::ResumeEmitter(const zel::EmitterHandle& emitter, float fadeSeconds) {
    sound_engine::engine().ResumeEmitter(emitter, fadeSeconds);
}

bool SoundManager::IsEmitterPlaying(const zel::EmitterHandle& emitter) const {
    return sound_engine::engine().IsEmitterValid(emitter) && sound_engine::engine().IsEmitterPlaying(emitter);
}

void SoundManager::SetEmitterPosition(const zel::EmitterHandle& emitter, const float position[3]) {
    sound_engine::engine().SetEmitterPosition(emitter, position[0], position[1], position[2]);
}

void SoundManager::SetEmitterGain(const zel::EmitterHandle& emitter, float gain, float fadeSeconds) {
    sound_engine::engine().SetEmitterGain(emitter, gain, fadeSeconds);
}

void SoundManager::SetEmitterMusicState(const zel::EmitterHandle& emitter, const char* state) {
    sound_engine::engine().SetEmitterMusicState(emitter, state);
}

bool SoundManager::KeepIfAudible(zel::EmitterHandle& emitter) {
    if (!IsEmitterPlaying(emitter)) return false;
    float at[3], listener[3], maxDistance = 0.0f;
    sound_engine::engine().GetEmitterPosition(emitter, at[0], at[1], at[2]);
    sound_engine::engine().GetEmitter3DParameterf(emitter, kMaxDistance, maxDistance);
    GetListenerPosition(listener);
    if (squaredDistance(at, listener) < maxDistance * maxDistance) return true;
    StopEmitter(emitter, 0.0f);
    return false;
}

bool SoundManager::AddTrackedEmitter(const zel::EmitterHandle& emitter) {
    if (!sound_engine::engine().IsEmitterValid(emitter) ||
        std::find(tracked_.begin(), tracked_.end(), emitter) != tracked_.end())
        return false;
    tracked_.push_back(emitter);
    return true;
}

void SoundManager::RemoveTrackedEmitter(zel::EmitterHandle& emitter) {
    const auto found = std::find(tracked_.begin(), tracked_.end(), emitter);
    if (found == tracked_.end()) return;
    tracked_.erase(found);
    StopEmitter(emitter, 0.0f);
}

void SoundManager::PlayPreview(const char* eventName, float startFraction, bool loop) {
    if (IsEmitterPlaying(preview_)) return;
    const zel::DataHandle data = GetData(eventName, true);
    if (!IsDataValid(data)) return;
    preview_ = sound_engine::engine().CreateEmitter(data, 0, nullptr);
    sound_engine::engine().PlayEmitter(preview_, loop, 0.0f);
    sound_engine::engine().SeekEmitter(preview_, GetDataDuration(data) * startFraction);
}

void SoundManager::PlayEffect(const char* eventName, float volumeFactor) {
    if (IsEmitterPlaying(preview_)) return;
    effectName_ = eventName;
    effectVolumeFactor_ = volumeFactor;
    const zel::DataHandle data = GetData(eventName, true);
    zel::SoundPlayInfo info;
    if (!IsDataValid(data) || !GetSoundPlayInfo(sound_engine::engine().GetDataUserData(data), info)) return;
    preview_ = CreateSoundEmitter(data, kNoPlacement, nullptr, false);
    if (!sound_engine::engine().IsEmitterValid(preview_)) return;
    sound_engine::engine().SetEmitterGain(preview_, info.baseGain * volumeFactor, 0.0f);
    sound_engine::engine().PlayEmitter(preview_, false, 0.0f);
}

void SoundManager::StopEmitterFaded() {
    effectName_.clear();
    if (IsEmitterPlaying(preview_)) StopEmitter(preview_, kPreviewFadeSeconds);
}
