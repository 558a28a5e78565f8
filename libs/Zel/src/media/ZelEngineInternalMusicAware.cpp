/*
 * Fades the music groups out while the device's own music plays and back in when it stops. The
 * media player reports playback states through a static callback that only sets an atomic flag;
 * UpdateEmitters compares that flag with ducked_ and starts the fades on its own tick. While
 * ducked, SetGroupGain records the requested gains in saved_, from which the restore is made.
 */
#include "zel/media/ZelEngineInternalMusicAware.h"

#include "platform/music/DeviceMusic.h"
#include "zel/media/ZelMediaPlayer.h"

#include <algorithm>
#include <iterator>

namespace zel {

ZelEngineInternalMusicAware::ZelEngineInternalMusicAware() {
    std::fill(std::begin(saved_), std::end(saved_), 1.0f);
}

ZelEngineInternalMusicAware::~ZelEngineInternalMusicAware() {
    ZelMediaPlayer::DestroyInstance();
    media_ = nullptr;
}

// The callback carries no object, so the core is looked up at each call; with none there, or one
// of another class, the state is dropped.
void ZelEngineInternalMusicAware::StateHandler(int32_t state) {
    if (auto* core = dynamic_cast<ZelEngineInternalMusicAware*>(InstanceSlot()->load()))
        core->OnPlaybackState(state);
}

void ZelEngineInternalMusicAware::Initialize() {
    if (!media_) {
        media_ = ZelMediaPlayer::GetInstance();
        media_->Start(&StateHandler);
    }
    ZelEngineInternal::Initialize();
}

void ZelEngineInternalMusicAware::OnPlaybackState(int32_t state) {
    switch (state) {
    case platform::kMusicPlaying:
    case platform::kMusicSeekingForward:
    case platform::kMusicSeekingBackward:
        deviceMusicPlaying_.store(true);
        break;
    case platform::kMusicStopped:
    case platform::kMusicPaused:
    case platform::kMusicInterrupted:
        deviceMusicPlaying_.store(false);
        break;
    // Other states leave the flag as it was.
    default:
        break;
    }
}

void ZelEngineInternalMusicAware::SetUserMusicGroupMask(uint32_t mask) {
    ZelMutexLock hold(CoreMutex());
    musicMask_ = mask;
}

void ZelEngineInternalMusicAware::PauseUserMusic() {
    if (media_) media_->PostCommand(ZelMediaPlayer::kPauseDevice, 0, false);
}

void ZelEngineInternalMusicAware::SetGroupGain(uint32_t mask, float gain, float fadeSeconds) {
    uint32_t music = 0;
    {
        ZelMutexLock hold(CoreMutex());
        music = musicMask_;
    }
    if ((mask & music) != 0 && gain > 0.0f) PauseUserMusic();
    // While ducked, a gain for a music group is kept for later and its bit is taken out of the
    // mask, so the group stays silent. With a music mask of 0b0100, a call for 0b0110 saves both
    // gains but passes on 0b0010.
    if (ducked_.load()) {
        ZelMutexLock hold(CoreMutex());
        for (int32_t group = 0; group < kGroupCount; ++group)
            if (mask & (1u << group)) saved_[group] = gain;
        mask &= ~music;
    }
    ZelEngineInternal::SetGroupGain(mask, gain, fadeSeconds);
}

void ZelEngineInternalMusicAware::UpdateEmitters(float elapsedSeconds) {
    if (IsSuspended()) return;
    elapsedSeconds = std::clamp(elapsedSeconds, 0.0f, kLongestTick);
    const bool playing = deviceMusicPlaying_.load();
    if (playing && !ducked_.load()) {
        ducked_.store(true);
        uint32_t music = 0;
        {
            ZelMutexLock hold(CoreMutex());
            // Saved before the fade starts, since afterwards the music groups' target would be 0.
            for (int32_t group = 0; group < kGroupCount; ++group)
                saved_[group] = GroupTarget(group);
            music = musicMask_;
        }
        ZelEngineInternal::SetGroupGain(music, 0.0f, kDuckFadeSeconds);
    } else if (!playing && ducked_.load()) {
        ducked_.store(false);
        // Each group is restored, not just those in the music mask, which is why SetGroupGain also
        // saves the gains of the other groups while ducked.
        for (int32_t group = 0; group < kGroupCount; ++group) {
            float gain = 1.0f;
            {
                ZelMutexLock hold(CoreMutex());
                gain = saved_[group];
            }
            ZelEngineInternal::SetGroupGain(1u << group, gain, kDuckFadeSeconds);
        }
    }
    ZelEngineInternal::UpdateEmitters(elapsedSeconds);
}

} // namespace zel
