#pragma once

#include <cstdint>
#include <string>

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
    // A pack download: type 0 started (value 0), 3 installed (value 100). Any thread may call it.
    static void TrackPackDownload(const std::string& packName, int32_t type, int32_t value);

    static bool IsInitialized();
    static int32_t GetQueuedCount();
};
