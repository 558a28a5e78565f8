#include "online/twlive/TWLiveManager/TWLiveState.h"
#include "online/twlive/PortalLog.h"

#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "twwebtools/Base64.h"

#include <chrono>
#include <csignal>
#include <cstring>

namespace twlive {
namespace {

constexpr int32_t kFunctionNewUser = 1;
constexpr int32_t kFunctionLogin = 15;
constexpr int32_t kFunctionLogout = 17;
constexpr int32_t kNetworkErrorCode = -2;
constexpr int32_t kTimeoutCode = 41;
constexpr int32_t kNoStoredDataCode = 64;
constexpr int kAssertConstructLine = 31;
constexpr int kAssertInstanceLine = 172;
constexpr char kSaveFileKey[] = "saveFile";
// How often the loop looks at the client while a reply is awaited.
constexpr std::chrono::milliseconds kReplyPollInterval{2};

template <class Twin> BasicPortalState<Twin>*& instanceSlot() {
    static BasicPortalState<Twin>* instance = nullptr;
    return instance;
}

std::string base64Text(const uint8_t* bytes, size_t length) {
    std::string text;
    twwt::EncodeBase64(bytes, length, text);
    return text;
}

} // namespace

template <class Twin> BasicPortalState<Twin>::BasicPortalState() : photo_(kPhotoPlaceholderBytes, 0) {
    if (instanceSlot<Twin>())
        logLine("assert %s failed(%d) %s ", "0 == Singleton", kAssertConstructLine, Twin::kStateSource);
    instanceSlot<Twin>() = this;
    if (Twin::kStateCreateLog) logLine("%s", Twin::kStateCreateLog);
    std::signal(SIGPIPE, SIG_IGN);
    user_ = std::make_unique<User>();
    logLine("user create\n");
    user_->setObserver(this);
    constructing_ = false;
}

template <class Twin> BasicPortalState<Twin>::~BasicPortalState() {
    End();
    if (instanceSlot<Twin>() == this) instanceSlot<Twin>() = nullptr;
}

template <class Twin> BasicPortalState<Twin>* BasicPortalState<Twin>::Instance() {
    if (!instanceSlot<Twin>())
        logLine("assert %s failed(%d) %s ", "0 != Singleton", kAssertInstanceLine, Twin::kStateSource);
    return instanceSlot<Twin>();
}

template <class Twin> void BasicPortalState<Twin>::Start() {
    std::lock_guard<std::mutex> hold(startLock_);
    if (loopRunning_ && !stop_) return; // the running loop goes on
    // A stopped loop that has not yet left would drive the same client twice.
    if (loop_.joinable()) loop_.join();
    stop_ = false;
    loopRunning_ = true;
    loop_ = std::thread([this] {
        RunLoop();
        loopRunning_ = false;
    });
}

template <class Twin> void BasicPortalState<Twin>::End() {
    Stop();
    std::lock_guard<std::mutex> hold(startLock_);
    if (loop_.joinable()) loop_.join();
}

template <class Twin> void BasicPortalState<Twin>::Stop() {
    {
        std::lock_guard<std::mutex> hold(wakeLock_);
        stop_ = true;
    }
    wake_.notify_all();
}

template <class Twin> void BasicPortalState<Twin>::Raise(unsigned flag) {
    {
        std::lock_guard<std::mutex> hold(wakeLock_);
        pending_ |= flag;
    }
    wake_.notify_all();
}

template <class Twin> void BasicPortalState<Twin>::RunLoop() {
    while (!stop_) {
        bool inFlight = false;
        if (!constructing_) {
            std::lock_guard<std::mutex> hold(clientLock_);
            user_->Update();
            if (replacement_) {
                user_ = std::move(replacement_);
                user_->setObserver(this);
            }
            // One request at a time: a send while one is in flight would leave that one unanswered.
            if (!user_->isPending()) SendPending();
            inFlight = user_->isPending();
        }
        std::unique_lock<std::mutex> hold(wakeLock_);
        if (inFlight)
            wake_.wait_for(hold, kReplyPollInterval, [this] { return stop_.load(); });
        else
            wake_.wait(hold, [this] { return stop_ || pending_ != 0; });
    }
}

template <class Twin> void BasicPortalState<Twin>::SendPending() {
    const unsigned waiting = pending_;
    if (waiting & kAvatar) {
        pending_ &= ~unsigned(kAvatar);
        const std::string photo = "\"" + base64Text(photo_.data(), photo_.size());
        avatarInFlight_ = true;
        user_->sendUploadUserPhoto(photo.c_str());
    } else if (waiting & kTrophyList) {
        pending_ &= ~unsigned(kTrophyList);
        logLine("upload trophy\n");
        user_->sendGetGameTrophyList(User::kNoPage);
    } else if (waiting & kUpload) {
        pending_ &= ~unsigned(kUpload);
        const std::optional<std::string> content = LoadFile(SaveFileName());
        if (content)
            user_->sendSetUserStoreData(kSaveFileKey, content->c_str()); // up to its first zero byte
        else
            Alert("No file to upload");
    } else if (waiting & kDownload) {
        pending_ &= ~unsigned(kDownload);
        user_->sendGetUserStoreData(kSaveFileKey, userId_.empty() ? nullptr : userId_.c_str());
    }
}

template <class Twin> std::string BasicPortalState<Twin>::SaveFileName() {
    std::lock_guard<std::mutex> hold(wakeLock_);
    return saveFileName_;
}

template <class Twin> void BasicPortalState<Twin>::CancelRequest() {
    std::lock_guard<std::mutex> hold(clientLock_);
    user_->Cancel();
    EndAvatarUpload(); // an abandoned request has no answer to wait for
}

template <class Twin> void BasicPortalState<Twin>::Alert(const char* message) {
    if (PortalStateListener* listener = listener_) listener->startAlert(message);
}

template <class Twin> void BasicPortalState<Twin>::EndAvatarUpload() {
    if (!avatarInFlight_.exchange(false)) return;
    if (PortalStateListener* listener = listener_) listener->avatarUploadEnded();
}

template <class Twin> void BasicPortalState<Twin>::OnNetworkError() {
    OnRequestFailure(0, kNetworkErrorCode);
}

template <class Twin> void BasicPortalState<Twin>::OnRequestTimeout(int32_t functionId) {
    OnRequestFailure(functionId, kTimeoutCode);
}

template <class Twin>
void BasicPortalState<Twin>::OnRequestSuccess(int32_t functionId, const char* payload, int32_t length) {
    logLine("[TWLiveState] OnRequestSuccess, fun_id = %d\n", functionId);
    EndAvatarUpload();
    switch (functionId) {
    case kFunctionNewUser:
        // The object that is reporting must outlive its own Update.
        replacement_ = std::make_unique<User>();
        break;
    case kFunctionLogin:
        logLine("[TWLiveStateLogin] Login OK!!!\n");
        break;
    case kFunctionLogout:
        logLine("[TWLiveStateLogin] Logout OK!!!\n");
        break;
    case User::GET_USER_STORE_DATA: {
        const std::optional<std::string>& data = user_->downloadData();
        if (data && SaveFile(SaveFileName(), data->data(), int64_t(data->size()))) Alert("Download done");
        break;
    }
    case User::SET_USER_STORE_DATA:
        Alert("UploadDone done");
        logLine("[FUNCTION_SET_USER_STORE_DATA]  OK!\n");
        break;
    case User::UPLOAD_USER_PHOTO:
        logLine("[TWLiveStateUser] upload avatar OK!!!\n");
        if (PortalStateListener* listener = listener_) listener->reloadPage();
        break;
    case User::AWARD_TROPHY:
        logLine("[FUNCTION_AWARD_TROPHY] OK!\n");
        break;
    case User::GET_GAME_TROPHY_LIST: {
        logLine("[TWLiveStateLogin] Get current game all trophy list OK!\n");
        const std::vector<TrophyInfo> list =
            ParseTrophyList(payload, payload ? size_t(std::max(length, 0)) : 0);
        logLine("[TWLiveStateLogin] trophy count %d!\n", int32_t(list.size()));
        BindTrophyAccount(user_->getUserNumber());
        UploadTrophyData(list);
        break;
    }
    default:
        break;
    }
}

template <class Twin> void BasicPortalState<Twin>::OnRequestFailure(int32_t functionId, int32_t errorCode) {
    EndAvatarUpload();
    if (functionId == User::SET_USER_STORE_DATA)
        Alert("Upload failed failed");
    else if (functionId == User::GET_USER_STORE_DATA)
        Alert(errorCode == kNoStoredDataCode ? "No file to download" : "Download failed");
}

template <class Twin> void BasicPortalState<Twin>::UploadTrophyData(const std::vector<TrophyInfo>& list) {
    logLine("UploadTrophyData!\n");
    const std::optional<std::vector<uint8_t>> flags = LoadTrophyData(user_->getUserNumber());
    if (!flags) return;
    logLine("UploadTrophyData! trophyCount %d\n", int32_t(list.size()));
    const std::vector<int32_t> ids = FlaggedTrophyIds(list, *flags);
    logLine("UploadTrophyData! count  %d\n", int32_t(ids.size()));
    if (ids.empty()) return;
    logLine("sendAwardTrophy! \n");
    user_->sendAwardTrophy(ids.data(), int32_t(ids.size()));
}

template <class Twin> void BasicPortalState<Twin>::UploadUserPhoto(const uint8_t* png, size_t length) {
    const std::string photo = "\"" + base64Text(png, png ? length : 0);
    std::lock_guard<std::mutex> hold(clientLock_);
    user_->sendUploadUserPhoto(photo.c_str());
}

template <class Twin> void BasicPortalState<Twin>::RequestAvatarUpload(std::vector<uint8_t> png) {
    {
        std::lock_guard<std::mutex> hold(clientLock_);
        photo_ = std::move(png);
    }
    Raise(kAvatar);
}

template <class Twin> void BasicPortalState<Twin>::RequestTrophyList() {
    Raise(kTrophyList);
}

template <class Twin> void BasicPortalState<Twin>::SetUserUid(const char* text) {
    std::lock_guard<std::mutex> hold(clientLock_);
    userUid_ = text ? text : "";
    user_->setUserKey(text);
}

template <class Twin> void BasicPortalState<Twin>::SetUserId(const char* text) {
    std::lock_guard<std::mutex> hold(clientLock_);
    userId_ = text ? text : "";
    user_->setUserIdText(text);
}

template <class Twin> void BasicPortalState<Twin>::DownloadSaveFile(const char* name) {
    {
        std::lock_guard<std::mutex> hold(wakeLock_);
        saveFileName_ = std::string(name ? name : "").substr(0, kMaxSaveFileName);
    }
    Raise(kDownload);
}

template <class Twin> void BasicPortalState<Twin>::UploadSaveFile(const char* name) {
    {
        std::lock_guard<std::mutex> hold(wakeLock_);
        saveFileName_ = std::string(name ? name : "").substr(0, kMaxSaveFileName);
    }
    Raise(kUpload);
}

template class BasicPortalState<PhoneTwin>;
template class BasicPortalState<PadTwin>;

} // namespace twlive
