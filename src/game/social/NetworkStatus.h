#pragma once

#include <cstdint>

// Whether the game's online services can be reached. Their hosts are settings that point nowhere by
// default, so a probe finds them unreachable.
class NetworkStatus {
public:
    // Null once the exit destroyed it.
    static NetworkStatus* GetInstance();

    void Refresh();
    bool IsReachable(bool forced);
    void Update(int32_t elapsedMs) { sinceProbeMs_ += elapsedMs; }
    int32_t GetProbeCount() const { return probes_; }

private:
    bool reachable_ = false;
    int32_t probes_ = 0;
    int64_t sinceProbeMs_ = 0;
};
