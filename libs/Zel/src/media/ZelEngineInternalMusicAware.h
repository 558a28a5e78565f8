#pragma once

#include "zel/core/ZelEngineInternal.h"

#include <atomic>
#include <cstdint>

namespace zel {

class ZelMediaPlayer;

// The core that keeps the game's music groups silent while the device's own music plays, and asks
// the device player to pause when the game raises its music.
class ZelEngineInternalMusicAware : public ZelEngineInternal {
public:
    static constexpr float kDuckFadeSeconds = 0.5f;

    ZelEngineInternalMusicAware();
    ~ZelEngineInternalMusicAware() override;

    void Initialize() override;
    void SetGroupGain(uint32_t mask, float gain, float fadeSeconds) override;
    void UpdateEmitters(float elapsedSeconds) override;

    void SetUserMusicGroupMask(uint32_t mask);
    void PauseUserMusic();
    // The device player's playback state: playing and seeking count as playing.
    void OnPlaybackState(int32_t state);
    bool IsDeviceMusicPlaying() const { return deviceMusicPlaying_.load(); }
    bool IsDucked() const { return ducked_.load(); }
    ZelMediaPlayer* GetMediaPlayer() const { return media_; }

private:
    static void StateHandler(int32_t state);

    ZelMediaPlayer* media_ = nullptr;
    std::atomic<bool> deviceMusicPlaying_{false};
    std::atomic<bool> ducked_{false};
    uint32_t musicMask_ = 0;   // under the core mutex
    float saved_[kGroupCount]; // gains to restore when the device music stops
};

} // namespace zel
