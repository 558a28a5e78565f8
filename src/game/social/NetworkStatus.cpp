#include "game/social/NetworkStatus.h"

NetworkStatus& NetworkStatus::GetInstance() {
    static NetworkStatus instance;
    return instance;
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
