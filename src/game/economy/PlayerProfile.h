#pragma once

#include <cstdint>

class SaveArchive;

// The player's level, experience and the timers that run with game time.
class PlayerProfile {
public:
    void Update(float seconds) { playedSeconds_ += seconds; }
    int32_t GetLevel() const { return level_; }
    void SetLevel(int32_t level) { level_ = level; }
    float GetPlayedSeconds() const { return playedSeconds_; }
    // Level and played time in the current stream.
    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);

private:
    int32_t level_ = 1;
    float playedSeconds_ = 0.0f;
};
