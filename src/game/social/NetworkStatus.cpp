/*
 * Caches whether the network is reachable and renews the answer by running RunProbe on a queue.
 * Refresh posts a probe and returns, while IsReachable waits for one when forced or when 600000 ms
 * (10 minutes) have passed. Until a first probe has finished, the cached answer is false.
 */
#include "game/social/NetworkStatus.h"

#include "core/memory/ExitSafeInstance.h"
#include "game/social/SerialQueue.h"
#include "platform/network/Reachability.h"

namespace {

bool systemReachability() {
    unsigned flags = 0;
    // Flags that cannot be read count as no network.
    return platform::readReachabilityFlags(flags) && (flags & platform::kReachabilityReachable) != 0;
}

} // namespace

NetworkStatus* NetworkStatus::GetInstance() {
    return ExitSafeInstance<NetworkStatus>();
}

bool IsNetworkReachable() {
    NetworkStatus* status = NetworkStatus::GetInstance();
    // Not forced, yet it can still block for a probe once the interval has passed.
    return status && status->IsReachable(false);
}

NetworkStatus::NetworkStatus() : queue_(std::make_unique<SerialQueue>("RefreshNetwork")) {}

// The queue goes first: a probe still running finishes before the members it uses.
NetworkStatus::~NetworkStatus() {
    queue_.reset();
}

void NetworkStatus::SetProbe(Probe probe) {
    std::lock_guard<std::mutex> hold(probeMutex_);
    probe_ = std::move(probe);
}

void NetworkStatus::RunProbe() {
    Probe probe;
    {
        std::lock_guard<std::mutex> hold(probeMutex_);
        // Copied under the lock and run outside it, so a slow probe does not hold up SetProbe.
        probe = probe_;
    }
    reachable_ = probe ? probe() : systemReachability();
    ++probes_;
}

void NetworkStatus::Refresh() {
    sinceProbeMs_ = 0;
    queue_->Post([this] { RunProbe(); });
}

bool NetworkStatus::IsReachable(bool forced) {
    if (forced || sinceProbeMs_ >= kReprobeIntervalMs) {
        sinceProbeMs_ = 0;
        queue_->PostAndWait([this] { RunProbe(); });
    }
    return reachable_;
}
