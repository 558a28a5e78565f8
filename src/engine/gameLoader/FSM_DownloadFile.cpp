/*
 * Fetches one pack, one state per OnUpdate: probe the service, locate the host, ask for the hash,
 * compare it with what is installed, ask for the size, download to a temp file, check its hash and
 * move it into place on a thread. A pack that is already current goes from the comparison to the
 * end. Both outcomes finish in EndIfOver, which cleans up after a failure. The lost-connection
 * prompt runs alongside, its answer taken at the start of each step. SetPack must come before the
 * first step, since the pack name forms the request and the paths.
 */
#include "engine/gameLoader/FSM_DownloadFile.h"

#include "core/constants/ConstantsTable.h"
#include "core/localization/TextId.h"
#include "core/settings/SettingsStore.h"
#include "engine/gameLoader/AssetService.h"
#include "engine/gameLoader/DownloadClock.h"
#include "engine/gameLoader/DownloadLimits.h"
#include "engine/gameLoader/DownloadPrompts.h"
#include "engine/gameLoader/FileMoveThread.h"
#include "engine/gameLoader/GenericPromptShowEvent.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/pack/PackFiles.h"
#include "engine/pack/PackManager.h"
#include "online/nexa/AssetClient.h"
#include "online/nexa/ServiceLocatorClient.h"
#include "twf/app/App.h"
#include "twf/log/Log.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

constexpr int32_t kMaxReachabilityTries = 4;
constexpr int32_t kMoveThreadPriority = 31;
constexpr uint32_t kPercent = 100;
constexpr int32_t kTrackStarted = 0;
constexpr int32_t kTrackInstalled = 3;
constexpr uint32_t kConnectionLostTexts[3] = {TextId(kMenusTexts, 178), kConfirmText,
                                              TextId(kMenusTexts, 160)};

std::string upperCase(std::string text) {
    // The lambda takes an unsigned char because toupper is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

} // namespace

// The slot is joined here, so prompt_ can be used without a null test throughout the machine's
// life.
FSM_DownloadFile::FSM_DownloadFile(std::string clientId)
    : clientId_(std::move(clientId)), prompt_(DownloadPrompts::GetInstance().Join()) {}

FSM_DownloadFile::~FSM_DownloadFile() {
    if (!finished_ && downloadStarted_)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning,
                  "Pack manager : %s not downloaded: abandoned when the game ended\n", packName_.c_str());
    // The order matters: the client is cancelled and released and the move thread joined before
    // the temp file is removed, so neither is still working on it.
    if (assetClient_) assetClient_->Cancel();
    assetClient_.reset();
    locator_.reset();
    HidePrompt();
    DownloadPrompts::GetInstance().Leave(prompt_);
    moveThread_.reset(); // joins an unfinished move
    DiscardTempFile();   // a download cut by the end of the machine
}

void FSM_DownloadFile::DiscardTempFile() {
    // The flag is set just before the transfer is requested and cleared once the pack is
    // installed, so outside that span there is no file of this machine to remove. The error_code
    // form of remove keeps a failure from throwing, which matters on the destructor's path.
    if (!downloadStarted_) return;
    std::error_code error;
    std::filesystem::remove(GetPackTempPath(packName_), error);
    downloadStarted_ = false;
}

void FSM_DownloadFile::SetPack(const std::string& packName, const std::string& displayName) {
    packName_ = packName;
    displayName_ = displayName;
}

uint32_t FSM_DownloadFile::GetProgressPercent() const {
    // An unknown size reports 0 and avoids a division by zero. Otherwise the percent is rounded
    // down and capped: 3 of 8 bytes give 37, and 9 of 8 give 100.
    if (packSize_ == 0) return 0;
    const uint64_t percent = GetReceivedSize() * kPercent / packSize_;
    return uint32_t(std::min<uint64_t>(percent, kPercent));
}

uint64_t FSM_DownloadFile::GetReceivedSize() const {
    return assetClient_ ? assetClient_->GetReceivedSize() : 0;
}

void FSM_DownloadFile::Abandon() {
    if (finished_) return;
    moveThread_.reset(); // a move under way ends before its file is looked at
    // Sets the final state directly and cleans up at once, without waiting for another step. It
    // bypasses Fail, so no reason is logged here.
    state_ = STATE_FAILED;
    EndIfOver();
}

void FSM_DownloadFile::TakeAnswer() {
    // The exchange empties the slot, so one answer acts once.
    switch (prompt_->answer.exchange(DownloadPrompts::ANSWER_NONE)) {
    case DownloadPrompts::ANSWER_WAIT:
        // Waiting restarts the stall time, so the prompt can return only after another full
        // kStallMs without data.
        lastProgressMs_ = GetDownloadClockMs();
        break;
    case DownloadPrompts::ANSWER_GIVE_UP:
        // This sets STATE_FAILING, which the switch in the same OnUpdate call turns into
        // STATE_FAILED, so giving up ends the machine in one step.
        if (state_ < STATE_DONE) Fail("abandoned by the player");
        break;
    default:
        break;
    }
}

bool FSM_DownloadFile::OnUpdate() {
    TakeAnswer();
    switch (state_) {
    case STATE_START:
        state_ = STATE_PROBE;
        break;
    case STATE_PROBE:
        // The probe blocks the step for up to about its timeout. Three failures leave the state
        // unchanged for another try and the fourth fails the pack; a restart for the size does not
        // set the count back.
        if (IsAssetServiceReachable(reachabilityTimeout_))
            state_ = STATE_REACHABLE;
        else if (++reachabilityTries_ >= kMaxReachabilityTries)
            Fail("the asset service cannot be reached"); // never fetched: the pack is not there
        break;
    case STATE_REACHABLE:
        state_ = STATE_LOCATE;
        break;
    case STATE_LOCATE: {
        nexa::ServiceLocatorSettings settings("assets", betaLocator_);
        settings.clientId = clientId_;
        settings.limits = GetDownloadLimits();
        locator_ = std::make_unique<nexa::ServiceLocatorClient>(settings);
        // The result is not tested here, because a request that did not start shows up in the next
        // state's default case.
        locator_->Locate("asset");
        state_ = STATE_LOCATING;
        break;
    }
    case STATE_LOCATING:
        switch (locator_->Update()) {
        case nexa::ServiceLocatorClient::STATE_RUNNING:
            break;
        case nexa::ServiceLocatorClient::STATE_DONE: {
            const char* host = locator_->GetResult();
            assetHost_ = host ? host : "";
            if (host && *host)
                state_ = STATE_ASSET_CLIENT;
            else
                Fail("the service locator names no asset host");
            break;
        }
        default: // failed, or no request ever ran
            Fail("the service locator did not answer");
            break;
        }
        break;
    case STATE_ASSET_CLIENT: {
        nexa::AssetClientSettings settings;
        settings.gamePath = clientId_;
        settings.serviceAddress = assetHost_;
        settings.assetName = packName_;
        settings.limits = GetDownloadLimits();
        assetClient_ = std::make_unique<nexa::AssetClient>(settings);
        state_ = STATE_REQUEST_HASH;
        break;
    }
    case STATE_REQUEST_HASH:
        if (assetClient_->RequestHash())
            state_ = STATE_HASH;
        else
            Fail("the pack's hash cannot be asked for");
        break;
    case STATE_HASH:
        switch (assetClient_->GetState()) {
        case nexa::AssetClient::STATE_DONE:
            // Upper case lets Decide compare the hash with the stored setting by plain equality;
            // hashes computed from files are compared without regard to case.
            serverHash_ = upperCase(assetClient_->GetText());
            state_ = STATE_DECIDE;
            break;
        case nexa::AssetClient::STATE_RUNNING:
            break;
        default:
            Fail("the asset service did not give the pack's hash");
            break;
        }
        break;
    case STATE_DECIDE:
        Decide();
        break;
    case STATE_REQUEST_SIZE:
        // The state is set before the request because RestartForSize changes it on a refusal; set
        // afterwards, it would overwrite the restart or the failure.
        state_ = STATE_SIZE;
        if (!assetClient_->RequestSize()) RestartForSize();
        break;
    case STATE_SIZE:
        switch (assetClient_->GetState()) {
        case nexa::AssetClient::STATE_DONE:
            // A size of 0 leaves the progress at 0 percent and turns off the check for an overlong
            // body.
            packSize_ = assetClient_->GetContentLength();
            state_ = STATE_START_DOWNLOAD;
            break;
        case nexa::AssetClient::STATE_RUNNING:
            break;
        default: // the whole machine starts again, a bounded number of times
            RestartForSize();
            break;
        }
        break;
    case STATE_START_DOWNLOAD: {
        const std::string temp = GetPackTempPath(packName_);
        std::error_code error;
        // A leftover from an earlier attempt is removed first, so its bytes cannot mix with the
        // new download.
        std::filesystem::remove(temp, error);
        std::filesystem::create_directories(std::filesystem::path(temp).parent_path(), error);
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Pack manager : downloading %s\n",
                  temp.c_str());
        lastReceivedBytes_ = 0;
        lastProgressMs_ = GetDownloadClockMs();
        // Set before the request, so that a start that fails after creating the file still gets it
        // removed.
        downloadStarted_ = true;
        if (assetClient_->RequestData(nullptr, temp.c_str()))
            state_ = STATE_DOWNLOADING;
        else
            Fail("the download cannot start");
        TrackingEvents::TrackPackDownload(displayName_, kTrackStarted, 0);
        break;
    }
    case STATE_DOWNLOADING:
        PollDownload();
        break;
    case STATE_MOVING:
        // The move is polled, and its result is read only once the thread has stopped.
        if (moveThread_->getState() == twf::Thread::STATE_NOT_RUNNING) {
            if (moveThread_->HasMoved()) {
                twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Pack manager : installed %s\n",
                          moveThread_->GetDestination().c_str());
                TrackingEvents::TrackPackDownload(displayName_, kTrackInstalled, int32_t(kPercent));
                downloadStarted_ = false; // the file is in place, nothing is left to remove
                state_ = STATE_DONE;
            } else {
                Fail("the downloaded pack cannot be moved into place");
                // Replaces the STATE_FAILING set by Fail, so the cleanup below runs in this step
                // and not in the next.
                state_ = STATE_FAILED;
            }
        }
        break;
    case STATE_CURRENT:
        state_ = STATE_DONE;
        break;
    case STATE_FAILING:
        state_ = STATE_FAILED;
        break;
    default:
        break;
    }
    // Runs after every state, so a final state reached above takes effect in the same step.
    // OnUpdate returns true whatever happens, so the caller has to ask elsewhere whether the
    // machine is finished.
    EndIfOver();
    return true;
}

void FSM_DownloadFile::EndIfOver() {
    // The finished_ test makes the cleanup happen once, even if the machine is stepped again after
    // its end. The transfer is cancelled before its temp file is removed.
    if (state_ == STATE_FAILED && !finished_) {
        if (assetClient_) assetClient_->Cancel(); // a download given up while it ran
        DiscardTempFile();
    }
    if (state_ == STATE_DONE || state_ == STATE_FAILED) {
        finished_ = true;
        HidePrompt(); // a prompt still up has nothing left to ask
    }
}

// Why the pack is not downloaded goes to the log, once, before the machine fails.
void FSM_DownloadFile::Fail(const char* why) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Pack manager : %s not downloaded: %s\n",
              packName_.c_str(), why);
    state_ = STATE_FAILING;
}

void FSM_DownloadFile::RestartForSize() {
    // The count is raised before the test: with a limit of 3, three failures restart the machine
    // and the fourth fails it. A restart goes back to the probe and builds a new locator and
    // client.
    if (++sizeRestarts_ > kMaxSizeRestarts)
        Fail("the asset service did not give the pack's size");
    else
        state_ = STATE_START;
}

void FSM_DownloadFile::Decide() {
    SettingsStore& settings = SettingsStore::GetInstance();
    // A stored hash equal to the server's settles the matter without reading the pack. Only when
    // it is absent or different is a downloaded pack file hashed, which means reading the whole
    // file.
    bool current = settings.Has(packName_) && settings.Get(packName_) == serverHash_;
    if (!current && PackManager::GetFileState(packName_) == PackManager::DOWNLOADED)
        current = boost::algorithm::iequals(FileSha256(GetPackFilePath(packName_)), serverHash_);
    state_ = current ? STATE_CURRENT : STATE_REQUEST_SIZE;
}

void FSM_DownloadFile::PollDownload() {
    switch (assetClient_->GetState()) {
    case nexa::AssetClient::STATE_DONE: {
        const void* data = nullptr;
        size_t size = 0;
        const std::string temp = GetPackTempPath(packName_);
        // A finished download without data is a failure, as is a body whose hash is not the server's.
        if (!assetClient_->GetData(data, size) || assetClient_->GetReceivedSize() == 0) {
            Fail("the download ended without data");
            break;
        }
        // The hash is checked on the temp file, before the move, so a damaged body never takes the
        // place of an installed pack.
        if (!boost::algorithm::iequals(FileSha256(temp), serverHash_)) {
            Fail("the downloaded data is not the server's (its hash differs)");
            break;
        }
        // Moving on a separate thread keeps a slow disk from holding up the step; STATE_MOVING
        // waits for the result.
        moveThread_ = std::make_unique<FileMoveThread>(temp, GetPackFilePath(packName_));
        moveThread_->start(kMoveThreadPriority);
        state_ = STATE_MOVING;
        break;
    }
    case nexa::AssetClient::STATE_RUNNING:
        // A body longer than the size the server gave is no pack: it does not go on filling the disk.
        if (packSize_ > 0 && assetClient_->GetReceivedSize() > packSize_) {
            state_ = STATE_FAILING;
            break;
        }
        if (watchProgress_) WatchStall(assetClient_->GetReceivedSize());
        break;
    default: // failed, or never started
        Fail("the transfer failed");
        break;
    }
}

void FSM_DownloadFile::WatchStall(uint64_t received) {
    const uint64_t now = GetDownloadClockMs();
    // A change in the size counts as progress, so a prompt still up is taken down as soon as data
    // flows again.
    if (received != lastReceivedBytes_) {
        HidePrompt();
        lastReceivedBytes_ = received;
        lastProgressMs_ = now;
        return;
    }
    // Exactly kStallMs is still tolerated. While the prompt is up, the method stops here and does
    // not probe on every step.
    if (now - lastProgressMs_ <= kStallMs || prompt_->promptShown) return;
    if (IsAssetServiceReachable(
            ConstantsTable::GetInstance().Get(ConstantId::ReachabilityProbeTimeoutMs).GetInt()))
        lastProgressMs_ = now;
    else
        ShowConnectionLost();
}

void FSM_DownloadFile::ShowConnectionLost() {
    GenericPromptShowEvent event{};
    if (twf::App* app = twf::App::getInstance()) {
        event.type = uint16_t(GenericPromptShowEvent::GetType(app->getEventManager()));
        // The event starts zeroed and the copy stops one short of the array, so the text stays
        // terminated even when it is cut. The title below relies on the same.
        std::strncpy(event.promptId, DownloadPrompts::kConnectionLostPrompt, sizeof(event.promptId) - 1);
        std::copy(std::begin(kConnectionLostTexts), std::end(kConnectionLostTexts), event.textIds);
        const std::string title = ConstantsTable::GetInstance().Get(ConstantId::PromptTitle).GetString();
        std::strncpy(event.extra, title.c_str(), sizeof(event.extra) - 1);
        app->getEventManager().postEvent(event);
    }
    // From here onEvent accepts an answer for this machine. The EnableInput request is undone
    // once, either by that answer or by HidePrompt.
    prompt_->promptShown = true;
    DownloadPrompts::GetInstance().EnableInput();
}

void FSM_DownloadFile::HidePrompt() {
    bool shown = true;
    // Does nothing when no prompt is up or when the player's answer has already claimed it, so it
    // can be called on every path without a second DisableInput.
    if (!prompt_->promptShown.compare_exchange_strong(shown, false)) return;
    DownloadPrompts::GetInstance().DisableInput();
    DownloadPrompts::GetInstance().ClosePromptMenu();
}
