#include "game/social/NetworkStatus.h"

#include "core/memory/ExitSafeInstance.h"

NetworkStatus* NetworkStatus::GetInstance() {
    return ExitSafeInstance<NetworkStatus>();
}

void NetworkStatus::Refresh() {
    ++probes_;
    sinceProbeMs_ = 0;
    reachable_ = probe_ ? probe_() : false;
}

bool NetworkStatus::IsReachable(bool forced) {
    if (forced || sinceProbeMs_ >= kReprobeIntervalMs) Refresh();
    return reachable_;
}
