#pragma once

// The game's manager of the audio engine and its sound banks.
class SoundManager {
public:
    void SetMasterVolume(float volume) { masterVolume_ = volume; }
    float GetMasterVolume() const { return masterVolume_; }

private:
    float masterVolume_ = 1.0f;
};
