/*
 * Works through a queue of packs with one FSM_DownloadFile at a time. State 1 builds a machine for
 * the entry at currentIndex_, state 2 steps it until it has finished, and the outcome either moves
 * the index on or leaves it for another try. The end of the queue is tested only in state 1, so
 * packs added before that test are still taken.
 */
#include "engine/gameLoader/PackDownloader.h"

#include "core/constants/ConstantsTable.h"
#include "engine/gameLoader/DownloadProgressEvent.h"
#include "engine/pack/PackManager.h"
#include "twf/app/App.h"

namespace {

void postProgress(uint32_t current, uint32_t count, uint32_t percent) {
    twf::App* app = twf::App::getInstance();
    if (!app) return;
    DownloadProgressEvent event{};
    event.type = uint16_t(DownloadProgressEvent::GetType(app->getEventManager()));
    event.currentPack = current;
    event.packCount = count;
    event.percent = percent;
    app->getEventManager().postEvent(event);
}

} // namespace

PackDownloader::PackDownloader(std::string clientId, PackManager& packs)
    : packs_(packs), clientId_(std::move(clientId)) {}

void PackDownloader::SetWatchProgress(bool watch) {
    watchProgress_ = watch;
    if (machine_) machine_->SetWatchProgress(watch);
}

void PackDownloader::AddPack(const std::string& name) {
    queue_.push_back({name, name});
}

std::string PackDownloader::GetCurrentPackName() const {
    return machine_ ? machine_->GetDisplayName() : std::string();
}

void PackDownloader::Abandon() {
    // The finished flag is not set here but by the next OnUpdate, in its default case.
    if (machine_) machine_->Abandon();
    state_ = STATE_END;
}

bool PackDownloader::OnUpdate() {
    switch (state_) {
    case STATE_START:
        state_ = STATE_NEXT;
        break;
    case STATE_NEXT:
        if (currentIndex_ < queue_.size())
            StartNext();
        else
            state_ = STATE_ENDING;
        break;
    case STATE_RUNNING:
        machine_->OnUpdate();
        // The ending states have higher numbers too, so the machine's last step also posts. Packs
        // count from 1: index 0 of three is sent as 1 of 3.
        if (machine_->GetState() > FSM_DownloadFile::STATE_START_DOWNLOAD)
            postProgress(currentIndex_ + 1, uint32_t(queue_.size()), machine_->GetProgressPercent());
        if (machine_->IsFinished()) OnMachineEnded();
        break;
    case STATE_ENDING:
        state_ = STATE_END;
        break;
    default:
        finished_ = true;
        break;
    }
    return true;
}

void PackDownloader::StartNext() {
    const Entry& entry = queue_[currentIndex_];
    machine_ = std::make_unique<FSM_DownloadFile>(clientId_);
    machine_->SetWatchProgress(watchProgress_);
    machine_->SetPack(entry.packName, entry.displayName);
    machine_->SetReachabilityTimeout(reachabilityTimeout_);
    // The language pack has its own timeout and is watched in any case; retries still follow the
    // downloader's own flag.
    if (entry.displayName == packs_.GetLanguagePackName()) {
        machine_->SetReachabilityTimeout(
            ConstantsTable::GetInstance().Get(ConstantId::ReachabilityProbeTimeoutMs).GetInt());
        machine_->SetWatchProgress(true);
    }
    state_ = STATE_RUNNING;
}

void PackDownloader::OnMachineEnded() {
    const std::string name = machine_->GetDisplayName();
    state_ = STATE_NEXT;
    if (machine_->GetState() == FSM_DownloadFile::STATE_DONE) {
        ++currentIndex_;
        PackManager::PostDownloaded(name);
        failures_ = 0;
        return;
    }
    // Without watching, a pack is tried again until it has failed kMaxFailures times in a row.
    if (!watchProgress_ && ++failures_ < kMaxFailures) return;
    // When watching, the first failure gets here. Otherwise failures 1 and 2 return above with the
    // index unchanged, and the third gets here.
    ++currentIndex_;
    PackManager::PostDownloadFailed(name);
    failures_ = 0;
}
