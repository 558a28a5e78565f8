/*
 * Shows and hides the ad banner through the native bridge and tracks the outcome in two flags. A
 * request without network only sets the pending flag; no timer here retries it.
 */
#include "platform/apple/AdBanner.h"

#include "core/memory/ExitSafeInstance.h"
#include "game/social/NetworkStatus.h"
#include "platform/apple/NativeBridges.h"
#include "twf/log/Log.h"

AdBanner* AdBanner::GetInstance() {
    return ExitSafeInstance<AdBanner>();
}

void AdBanner::ShowBanner(bool force) {
    if (shown_ && !force) return;
    NetworkStatus* network = NetworkStatus::GetInstance();
    if (!network || !network->IsReachable(false)) {
        twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "ShowBanner: no network\n");
        pending_ = true;
        return;
    }
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "ShowBanner: Proceeding to show\n");
    nativeShowAdBanner();
    shown_ = true;
    pending_ = false;
}

void AdBanner::HideBanner() {
    nativeHideAdBanner();
    shown_ = false;
    pending_ = false;
}

void AdBanner::RestartBanner() {
    // Hiding clears both flags first, so if the network is gone the restart ends hidden with a
    // request pending.
    HideBanner();
    ShowBanner(true);
}
