#pragma once

#include <cstdint>

class SaveArchive;

// The stopwatches by index: the play time spent in close-ups, in the shop, in the inbox, friends
// list and visits, the session before the last load and the session.
constexpr int kCloseUpTimer = 1;
constexpr int kShopTimer = 2;
constexpr int kSocialTimer = 3;
constexpr int kPreviousSessionTimer = 4;
constexpr int kSessionTimer = 5;

// Six play-time stopwatches (milliseconds), each counting while started.
class UsageTimers {
public:
    static constexpr int kCount = 6;

    void Start(int index);
    void Stop(int index);
    bool IsRunning(int index) const;
    // Advances the running counters by the frame's milliseconds.
    void Update(float elapsedMs);
    float Get(int index) const;
    // Zeroes one counter; a running one counts on from 0.
    void Reset(int index);
    // The six counters in the current stream.
    void Save(SaveArchive& archive) const;
    // Reads the six counters; the saved counter 4 becomes counter 5, and counter 4 takes what
    // counter 5 had counted before the load. A stream cut inside the counters changes nothing.
    void Load(SaveArchive& archive);

private:
    float milliseconds_[kCount] = {};
    bool running_[kCount] = {};
};
