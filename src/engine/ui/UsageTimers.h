#pragma once

#include <cstdint>

class SaveArchive;

// Six play-time counters (seconds), each counting while started.
class UsageTimers {
public:
    static constexpr int kCount = 6;

    void Start(int index);
    void Stop(int index);
    bool IsRunning(int index) const;
    // Advances the running counters; the game passes its frame's milliseconds.
    void Update(float elapsed);
    float Get(int index) const;
    // The six counters in the current stream.
    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);

private:
    float seconds_[kCount] = {};
    bool running_[kCount] = {};
};
