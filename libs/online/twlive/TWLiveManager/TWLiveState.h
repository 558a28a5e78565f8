#pragma once

#include "online/twlive/TWLiveManager/PortalFiles.h"
#include "online/twlive/TWLiveManager/PortalStateListener.h"
#include "online/twlive/TWLiveManager/TWXPlayerUser.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace twlive {

// Between the native portal's screens and the player client: owns and observes the client's user
// object and, on a loop thread of its own, sends what the screens asked for (avatar photo, trophy
// list, save file up or down), one request at a time. One per twin and process (`Instance`).
template <class Twin> class BasicPortalState : public BasicPlayerObserver<Twin> {
public:
    using User = BasicPlayerUser<Twin>;
    static constexpr size_t kMaxSaveFileName = 1023;
    static constexpr size_t kPhotoPlaceholderBytes = 16000;

    BasicPortalState();
    ~BasicPortalState() override;
    static BasicPortalState* Instance();

    void OnNetworkError() override;
    void OnRequestTimeout(int32_t functionId) override;
    void OnRequestSuccess(int32_t functionId, const char* payload, int32_t length) override;
    void OnRequestFailure(int32_t functionId, int32_t errorCode) override;
    // Passes until the stop flag is set; waits on the flags while no request is in flight.
    void RunLoop();
    void CancelRequest();

    // Starts the loop on a new thread once a stopped loop has left (a running one goes on); Stop ends it.
    void Start();
    void Stop();
    // Stops the loop and waits for it to leave.
    void End();
    bool isLoopRunning() const { return loopRunning_; }

    void setListener(PortalStateListener* listener) { listener_ = listener; }
    void SetUserUid(const char* text);
    void SetUserId(const char* text);
    void DownloadSaveFile(const char* name);
    void UploadSaveFile(const char* name);
    void RequestTrophyList();
    // The avatar's PNG bytes, sent with the next pass.
    void RequestAvatarUpload(std::vector<uint8_t> png);
    void UploadUserPhoto(const uint8_t* png, size_t length);
    void UploadTrophyData(const std::vector<TrophyInfo>& list);

    User* user() { return user_.get(); }

private:
    enum Pending : unsigned { kAvatar = 1, kTrophyList = 2, kUpload = 4, kDownload = 8 };
    void Raise(unsigned flag);
    void Alert(const char* message);
    // One request is in flight at a time: while the photo's is, any answer is the photo's.
    void EndAvatarUpload();
    // Sends the first waiting request; the caller holds the client lock.
    void SendPending();
    std::string SaveFileName();

    std::unique_ptr<User> user_;
    std::unique_ptr<User> replacement_; // made by a function-1 success, swapped in after Update
    std::atomic<PortalStateListener*> listener_{nullptr};
    std::atomic<bool> constructing_{true};
    std::atomic<bool> stop_{false};
    std::atomic<bool> loopRunning_{false};
    std::atomic<unsigned> pending_{0};
    std::atomic<bool> avatarInFlight_{false};
    std::mutex clientLock_; // the user object, its texts and the photo buffer
    std::mutex wakeLock_;
    std::condition_variable wake_;
    std::mutex startLock_;
    std::thread loop_;
    std::vector<uint8_t> photo_;
    std::string saveFileName_;
    std::string userUid_, userId_;
};

using TWLiveStateTWLIVE = BasicPortalState<PhoneTwin>;
using TWLiveStateTWLIVEIPAD = BasicPortalState<PadTwin>;

} // namespace twlive
