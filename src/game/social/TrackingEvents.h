#pragma once

#include <cstdint>

class PlayerProfile;
class UsageTimers;

// The game's tracking events. The tracking server is a setting that points nowhere by default; the
// events are counted in the queue that a reachable server would receive.
class TrackingEvents {
public:
    static void Init(int32_t mode);
    static void Shutdown();
    static void Tick(int32_t elapsedMs);
    static void SaveQueue();
    static void TrackGameStart(bool hasSave, float timeAway, const PlayerProfile* profile,
                               const UsageTimers& usage);
    static void TrackVisit();

    static bool IsInitialized();
    static int32_t GetQueuedCount();
};
