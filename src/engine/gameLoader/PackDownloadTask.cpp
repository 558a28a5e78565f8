/*
 * Drives one PackDownloader through a whole download, one state change or downloader step per
 * OnUpdate. The way leads from the disk space check to the queue, the download and the release of
 * the downloader. Between release and Reset there is no downloader, which is why the accessors
 * test for null.
 */
#include "engine/gameLoader/PackDownloadTask.h"

#include "core/constants/ConstantsTable.h"
#include "engine/pack/PackManager.h"
#include "engine/ui/DiskSpace.h"

PackDownloadTask::PackDownloadTask(std::string clientId, PackManager& packs)
    : packs_(packs), clientId_(std::move(clientId)) {
    downloader_ = MakeDownloader();
}

// A downloader's queue cannot be emptied, so the constructor and Reset each take a new one.
std::unique_ptr<PackDownloader> PackDownloadTask::MakeDownloader() const {
    auto downloader = std::make_unique<PackDownloader>(clientId_, packs_);
    downloader->SetReachabilityTimeout(
        ConstantsTable::GetInstance().Get(ConstantId::PackTaskReachabilityTimeoutMs).GetInt());
    return downloader;
}

void PackDownloadTask::RequestPack(const std::string& name) {
    if (downloader_) downloader_->AddPack(name);
    // Makes STATE_PREPARE skip STATE_QUEUE_ALL, so only requested packs are in the queue.
    onePackRequested_ = true;
}

void PackDownloadTask::SetWatchProgress(bool watch) {
    // Kept here as well, because a downloader made by a later Reset gets the value in
    // STATE_PREPARE.
    watchProgress_ = watch;
    if (downloader_) downloader_->SetWatchProgress(watch);
}

void PackDownloadTask::Reset() {
    finished_ = false;
    state_ = STATE_START;
    downloader_ = MakeDownloader();
}

std::string PackDownloadTask::GetCurrentPackName() const {
    return downloader_ ? downloader_->GetCurrentPackName() : std::string();
}

bool PackDownloadTask::OnUpdate() {
    switch (state_) {
    case STATE_START:
        state_ = STATE_DISK_SPACE;
        break;
    case STATE_DISK_SPACE:
        // Without enough space the state stays, and the next step checks again.
        if (HasEnoughDiskSpace()) state_ = STATE_PREPARE;
        break;
    case STATE_PREPARE:
        downloader_->SetWatchProgress(watchProgress_);
        state_ = onePackRequested_ ? STATE_DOWNLOAD : STATE_QUEUE_ALL;
        break;
    case STATE_QUEUE_ALL:
        // Copies taken under the pack manager's lock: the main thread may change the lists meanwhile.
        for (const std::string& name : packs_.GetStartupPacks())
            downloader_->AddPack(name);
        for (const std::string& name : packs_.GetBackgroundPacks())
            downloader_->AddPack(name);
        state_ = STATE_DOWNLOAD;
        break;
    case STATE_DOWNLOAD:
        downloader_->OnUpdate();
        if (downloader_->GetState() == PackDownloader::STATE_END) state_ = STATE_RELEASE;
        break;
    case STATE_RELEASE:
        downloader_.reset();
        state_ = STATE_FINISHED;
        break;
    default:
        // Set one step after the release, so the owner must keep stepping in state 6.
        finished_ = true;
        onePackRequested_ = false;
        break;
    }
    return true;
}
