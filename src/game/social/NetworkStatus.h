#pragma once

#include <cstdint>
#include <functional>

// Whether the game's online services can be reached. Their hosts are settings that point nowhere by
// default, so the default probe finds them unreachable; tests set their own.
class NetworkStatus {
public:
    // Null once the exit destroyed it.
    static NetworkStatus* GetInstance();

    static constexpr int32_t kReprobeIntervalMs = 600000;

    using Probe = std::function<bool()>;
    // Null restores the default probe.
    void SetProbe(Probe probe) { probe_ = std::move(probe); }

    void Refresh();
    // The last known reachability, probed again when forced or once the interval has passed.
    bool IsReachable(bool forced);
    void Update(int32_t elapsedMs) { sinceProbeMs_ += elapsedMs; }
    int32_t GetProbeCount() const { return probes_; }

private:
    Probe probe_;
    bool reachable_ = false;
    int32_t probes_ = 0;
    int64_t sinceProbeMs_ = 0;
};
