#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class SerialQueue;

// The last known reachability; the network counts as gone once the exit destroyed its status.
bool IsNetworkReachable();

// Whether the device has a network: the system's reachability, probed on the queue "RefreshNetwork"
// and published for any thread to read. Tests set their own probe.
class NetworkStatus {
public:
    // Null once the exit destroyed it.
    static NetworkStatus* GetInstance();

    NetworkStatus();
    ~NetworkStatus();
    NetworkStatus(const NetworkStatus&) = delete;
    NetworkStatus& operator=(const NetworkStatus&) = delete;

    static constexpr int32_t kReprobeIntervalMs = 600000;

    using Probe = std::function<bool()>;
    // Null restores the system's reachability.
    void SetProbe(Probe probe);

    // Probes again in the background; the answer replaces the last known one when it arrives.
    void Refresh();
    // The last known reachability; when forced, or once the interval has passed, the answer of a
    // new probe, waited for.
    bool IsReachable(bool forced);
    void Update(int32_t elapsedMs) { sinceProbeMs_ += elapsedMs; }
    int32_t GetProbeCount() const { return probes_; }

private:
    void RunProbe();

    std::mutex probeMutex_;
    Probe probe_;
    std::atomic<bool> reachable_{false};
    std::atomic<int32_t> probes_{0};
    int64_t sinceProbeMs_ = 0;
    std::unique_ptr<SerialQueue> queue_;
};
