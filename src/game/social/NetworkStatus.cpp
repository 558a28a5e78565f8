#include "game/social/NetworkStatus.h"

NetworkStatus& NetworkStatus::GetInstance() {
    static NetworkStatus instance;
    return instance;
}

void NetworkStatus::Refresh() {
    ++probes_;
    sinceProbeMs_ = 0;
    reachable_ = false;
}

bool NetworkStatus::IsReachable(bool forced) {
    if (forced) Refresh();
    return reachable_;
}
