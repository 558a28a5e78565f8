#pragma once

#include "core/audio/GroupVolume.h"
#include "zel/core/Handle.h"
#include "zel/soundpack/SoundPackXML.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SoundLoaderThread;

// The game's one owner of the audio engine: the soundpack and its banks, one volume per sound group,
// the data of every sound played, and soundpack events played as emitters.
class SoundManager : public zel::SoundPackXML {
public:
    static constexpr int32_t kGroupCount = 32;
    static constexpr int32_t kLoaderPriority = 31;
    static constexpr float kPreviewFadeSeconds = 0.5f;

    SoundManager();
    ~SoundManager() override;

    bool Init();
    void Shutdown();
    // The soundpack by file name, from the caches' sounds folder or else the bundle's; then the banks,
    // the group volumes and every sound-bank archive of both folders.
    void LoadBanks(const std::string& soundPackFile);
    // The loaded soundpack's priority banks, conversions and group volumes, and the banks' archives.
    void ApplySoundPack();
    void StartLoader();
    void StopLoader();
    // Converts queued sounds on the calling thread for about the budget.
    void ProcessPendingDecodes(int64_t budgetMicroseconds);
    int64_t GetLastDecodeBudget() const { return lastDecodeBudget_; }
    SoundLoaderThread* GetLoader() { return loader_.get(); }

    void Update(uint32_t elapsedMs);
    void UpdateDuringLoading();

    void SetGroupVolume(int32_t group, float volume, bool immediate);
    void FadeOutGroup(int32_t group, float seconds);
    void UnduckGroup(int32_t group);
    std::shared_ptr<GroupVolume> GetGroupVolume(int32_t group) const;
    int32_t GetGroupVolumeCount() const { return static_cast<int32_t>(groups_.size()); }
    void StopGroup(int32_t group, float fadeSeconds);
    // Kept before Init (the "mute" option comes first) and applied there.
    void SetMasterVolume(float gain);
    float GetMasterVolume() const { return masterVolume_; }
    void Suspend();
    void Resume();
    // The device's own music player pauses.
    void PauseUserMusic();
    bool IsSuspended() const { return suspended_ > 0; }

    void SetListener(const float position[3], const float forward[3], const float up[3]);
    void GetListenerPosition(float position[3]) const;
    void GetListenerOrientation(float forward[3], float up[3]) const;

    zel::DataHandle GetData(const char* eventName, bool checkInterval);
    zel::DataHandle LoadData(const char* label);
    bool IsDataValid(const zel::DataHandle& data) const;
    float GetDataDuration(const zel::DataHandle& data) const;
    float GetEventRandomValue(const char* eventName) const;
    // Loads so far, counting failures: a sound's data is loaded once.
    int32_t GetLoadCount() const { return loadCount_; }

    zel::EmitterHandle PlayEvent(const char* eventName, const float position[3]);
    zel::EmitterHandle PlayData(const zel::DataHandle& data, bool loop, const float* position, float fadeIn);
    zel::EmitterHandle StartMutedLoop(const zel::DataHandle& data);
    zel::EmitterHandle PlayData3D(const zel::DataHandle& data);
    bool PlayDataAt(const zel::DataHandle& data, const float position[3], zel::EmitterHandle& emitter);
    bool IsAudibleAt(const zel::DataHandle& data, const float position[3]) const;

    void StopEmitter(zel::EmitterHandle& emitter, float fadeSeconds);
    void PauseEmitter(const zel::EmitterHandle& emitter, float fadeSeconds);
    void ResumeEmitter(const zel::EmitterHandle& emitter, float fadeSeconds);
    bool IsEmitterPlaying(const zel::EmitterHandle& emitter) const;
    void SetEmitterPosition(const zel::EmitterHandle& emitter, const float position[3]);
    void SetEmitterGain(const zel::EmitterHandle& emitter, float gain, float fadeSeconds);
    // The emitter's interactive music moves to the named state by its file's transition rules.
    void SetEmitterMusicState(const zel::EmitterHandle& emitter, const char* state);
    bool KeepIfAudible(zel::EmitterHandle& emitter);
    bool AddTrackedEmitter(const zel::EmitterHandle& emitter);
    void RemoveTrackedEmitter(zel::EmitterHandle& emitter);
    size_t GetTrackedEmitterCount() const { return tracked_.size(); }

    // One short sound at a time, started at the fraction of its duration.
    void PlayPreview(const char* eventName, float startFraction, bool loop);
    // The same channel from the start, at the sound's volume times the factor; nothing while it plays.
    void PlayEffect(const char* eventName, float volumeFactor);
    void StopEmitterFaded();
    const zel::EmitterHandle& GetPreviewEmitter() const { return preview_; }
    // The sound last asked of the channel and its factor; empty once the channel is stopped.
    const std::string& GetEffectName() const { return effectName_; }
    float GetEffectVolumeFactor() const { return effectVolumeFactor_; }

    static std::string GetCacheSoundsPath();

private:
    enum PlacementMode { kPlaceAtPosition, kPlaceAtOrigin, kNoPlacement };

    // Play settings of the data's sound applied to a new emitter: placement, distances, bus, gain,
    // pitch; invalid without settings.
    zel::EmitterHandle CreateSoundEmitter(const zel::DataHandle& data, PlacementMode placement,
                                          const float* position, bool distances);

    std::map<int32_t, zel::DataHandle> dataCache_;
    double lastTick_ = 0.0; // engine seconds of the last update of either kind
    std::vector<std::shared_ptr<GroupVolume>> groups_;
    std::vector<std::string> searchPaths_;
    std::vector<zel::EmitterHandle> tracked_;
    zel::EmitterHandle preview_;
    std::string effectName_;
    float effectVolumeFactor_ = 0.0f;
    std::unique_ptr<SoundLoaderThread> loader_;
    float masterVolume_ = 1.0f;
    bool initialized_ = false;
    int32_t suspended_ = 0;
    int32_t loadCount_ = 0;
    int64_t lastDecodeBudget_ = 0; // microseconds
};
