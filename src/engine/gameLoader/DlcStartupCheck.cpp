/*
 * Drives the start-up pack check as a state machine, one state per OnUpdate call. It shows the
 * panel, probes the asset service, queues packs in a PackDownloader and steps that until it ends.
 * With downloads disabled it goes straight to STATE_OVER, and an unreachable service skips the
 * queues. While downloading, OutOfPatience compares the downloader's counters with those of the
 * previous step and cuts a stalled run short.
 */
#include "engine/gameLoader/DlcStartupCheck.h"

#include "core/constants/ConstantsTable.h"
#include "core/files/DlcSwitch.h"
#include "engine/gameLoader/AssetService.h"
#include "engine/gameLoader/DownloadClock.h"
#include "engine/pack/PackManager.h"
#include "engine/ui/LoadingScreen.h"
#include "twf/log/Log.h"

namespace {

constexpr uint64_t kMsPerSecond = 1000;

} // namespace

DlcStartupCheck::DlcStartupCheck(std::string clientId, PackManager& packs)
    : packs_(packs), clientId_(std::move(clientId)),
      reachabilityTimeout_(
          ConstantsTable::GetInstance().Get(ConstantId::StartupReachabilityTimeoutMs).GetInt()) {}

bool DlcStartupCheck::OnUpdate() {
    switch (state_) {
    case STATE_SHOW_PANEL:
        ShowLoadingScreenDlcPanel();
        SetLoadingScreenDlcProgress(0);
        SetLoadingScreenDlcName("");
        state_ = IsDlcEnabled() ? STATE_CREATE : STATE_OVER;
        break;
    case STATE_CREATE:
        downloader_ = std::make_unique<PackDownloader>(clientId_, packs_);
        downloader_->SetReachabilityTimeout(reachabilityTimeout_);
        // The patience runs from here, so time spent in the probe counts until the first progress
        // is seen.
        lastProgressMs_ = GetDownloadClockMs();
        state_ = STATE_PROBE;
        break;
    case STATE_PROBE: {
        int32_t timeout = reachabilityTimeout_;
        // A pending language lengthens the wait: a timeout of 500 ms and a probe constant of 300
        // ms allow up to 800 ms.
        if (packs_.GetPendingLanguage() != PackManager::kNoLanguage)
            timeout += ConstantsTable::GetInstance().Get(ConstantId::ReachabilityProbeTimeoutMs).GetInt();
        state_ = IsAssetServiceReachable(timeout) ? STATE_QUEUE_STARTUP : STATE_ENDING;
        break;
    }
    case STATE_QUEUE_STARTUP:
        for (const std::string& name : packs_.GetStartupPacks())
            downloader_->AddPack(name);
        state_ = STATE_QUEUE_INSTALLED;
        break;
    case STATE_QUEUE_INSTALLED:
        for (const std::string& name : packs_.GetBackgroundPacks())
            if (PackManager::IsInstalled(name)) downloader_->AddPack(name);
        state_ = STATE_DOWNLOAD;
        break;
    case STATE_DOWNLOAD:
        downloader_->OnUpdate();
        // The end state is tested first, so a downloader that has just finished is not abandoned.
        if (downloader_->GetState() != PackDownloader::STATE_END && OutOfPatience()) {
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning,
                      "Pack manager : the asset service held the loading %u s without progress: it goes on "
                      "offline, the packs wait for the background download\n",
                      unsigned(kPatienceMs / kMsPerSecond));
            downloader_->Abandon();
        }
        // The state is read again after a possible Abandon, so a downloader that this ends is
        // noticed in the same step.
        if (downloader_->GetState() == PackDownloader::STATE_END) state_ = STATE_ENDING;
        break;
    case STATE_ENDING:
        state_ = STATE_OVER;
        break;
    default:
        // Reached in STATE_OVER: the step that enters that state still returns false, although
        // IsFinished is already true.
        return true;
    }
    return false;
}

bool DlcStartupCheck::OutOfPatience() {
    const uint64_t now = GetDownloadClockMs();
    const uint32_t passed = downloader_->GetPassedPacks();
    const uint64_t received = downloader_->GetReceivedSize();
    // A received size that falls is not progress, but it becomes the new base: after 900 then 0, a
    // reading of 10 counts again. With the last progress at 10000 ms, the patience ends at 16000
    // ms.
    if (passed != passedPacks_ || received > receivedBytes_) lastProgressMs_ = now;
    passedPacks_ = passed;
    receivedBytes_ = received;
    return now - lastProgressMs_ >= kPatienceMs;
}
