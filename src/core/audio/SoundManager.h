#pragma once

#include <cstdint>
#include <map>
#include <string>

// The game's manager of the audio engine and its sound banks: master and group volumes with their
// fades, bank loading and the bank loader's schedule.
class SoundManager {
public:
    void SetMasterVolume(float volume) { masterVolume_ = volume; }
    float GetMasterVolume() const { return masterVolume_; }

    bool Init();
    void Shutdown();
    // Advances the fades by the elapsed milliseconds.
    void Update(uint32_t elapsedMs);
    void UpdateDuringLoading() {}

    void LoadBanks(const std::string& path);
    const std::string& GetBankPath() const { return bankPath_; }

    void SetBankLoaderDelay(int64_t microseconds) { bankLoaderDelay_ = microseconds; }
    int64_t GetBankLoaderDelay() const { return bankLoaderDelay_; }
    void StartBankLoader() { bankLoaderRunning_ = true; }
    void StopBankLoader() { bankLoaderRunning_ = false; }
    bool IsBankLoaderRunning() const { return bankLoaderRunning_; }

    // Fades the group to silence over the seconds; cancelling brings it back at the same rate.
    void FadeOutGroup(int32_t group, float seconds);
    void CancelGroupFade(int32_t group);
    float GetGroupVolume(int32_t group) const;

    // Suspends the audio engine (its output fades out); counted, as the engine's suspension is.
    void PauseAll();
    void ResumeAll();
    bool IsPaused() const { return paused_; }

private:
    struct GroupFade {
        float volume = 1.0f;
        float target = 1.0f;
        float ratePerMs = 0.0f; // volume change per millisecond
    };

    float masterVolume_ = 1.0f;
    bool initialized_ = false;
    bool paused_ = false;
    bool bankLoaderRunning_ = false;
    int64_t bankLoaderDelay_ = 0;
    std::string bankPath_;
    std::map<int32_t, GroupFade> groups_;
};
