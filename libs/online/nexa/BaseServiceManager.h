#pragma once

#include "online/nexa/Condition.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace twwt {
class TwWebTools;
class UrlConnection;
class Mutex;
} // namespace twwt

namespace nexa {

// The base of every service manager: one web-tools connection and a queue of requests served one
// after another by the platform client's update thread, which alone starts transfers and takes
// their answers. Callers queue a request and wait on its own condition.
class BaseServiceManager {
public:
    // Account types, 0 to 9; 6 is the device account.
    enum Credentials : int32_t {
        FACEBOOK = 0,
        GOOGLE = 1,
        TWLIVE = 2,
        KORIN = 3,
        GREE = 4,
        LDAP = 5,
        IPHONE = 6,
        ANDROID = 7,
        KORIN_ALT = 8,
        DEV = 9,
    };
    enum State : int32_t { STATE_IDLE = 0, STATE_RUNNING = 1, STATE_ANSWERED = 2, STATE_FAILED = 3 };

    using RequestCallback = void (*)(int32_t requestType, std::string* answer, int32_t result,
                                     void* userData);

    struct ServiceRequest {
        enum State : int32_t { WAITING = 0, STARTED = 1, ANSWERED = 2, TAKEN = 4 };

        int32_t state = WAITING;
        Condition completion;
        bool async = false;
        bool get = true;
        RequestCallback callback = nullptr;
        void* userData = nullptr;
        int32_t result = -1;
        int32_t requestType = 0;
        std::string url;
        std::string payload;
        std::string answer;
        // The manager went before the waiter took its answer: the waiter frees the record.
        bool detached = false;
    };

    BaseServiceManager(const std::string& serviceUrl, const std::string& clientId);
    virtual ~BaseServiceManager();
    BaseServiceManager(const BaseServiceManager&) = delete;
    BaseServiceManager& operator=(const BaseServiceManager&) = delete;

    // One pass of the update thread; a call while another thread's pass runs does nothing.
    virtual void Update();

    // The three ways to send: the result alone, the answer as a text (up to its first NUL), or a
    // malloc'ed copy of the answer (none when empty) with its length. Each takes the request.
    int32_t SendRequestAndWait(ServiceRequest* request);
    int32_t SendRequestForText(ServiceRequest* request, std::string& text);
    int32_t SendRequestForData(ServiceRequest* request, char** data, int32_t* length);
    // The answer's length, and a malloc'ed copy of it when it is not empty (the data left as it was
    // otherwise).
    static void CopyAnswer(const std::string& answer, char** data, int32_t* length);
    // The whole answer, NUL bytes included.
    int32_t SendRequestForAnswer(ServiceRequest* request, std::string& answer);
    // An asynchronous request: its callback runs on the update thread when it is answered.
    void QueueRequest(ServiceRequest* request);
    // The requests in the queue, answered ones among them until the next start frees them.
    size_t CountQueued() const;
    // Any thread: from the next pass on, the transfer running is cancelled and every request, queued
    // or still to come, is answered at once with 606, so that the waiters of a manager about to go
    // return without waiting for the service.
    void CancelRequests() { cancelled_ = true; }

    static void AppendParam(std::string& target, const std::string& key, const std::string& value);
    static void AppendUIntParam(std::string& target, const std::string& key, uint32_t value, bool force);
    static void AppendIntParam(std::string& target, const std::string& key, int32_t value, bool force);

    std::string GetServiceUrl() const;
    void SetServiceUrl(const std::string& address);
    void ResetRefreshTimer();
    bool NeedsRefresh() const { return refresh_; }
    int32_t GetState() const { return state_; }
    const std::string& GetClientId() const { return clientId_; }
    static int64_t NowSeconds();

protected:
    virtual void OnResponse(const char* answer, size_t length);
    virtual void StartNextRequest();
    virtual bool StartRequest(ServiceRequest* request);

    // The result of the connection's last transfer and whether it is a success; logs a failure.
    int32_t ResultOfTransfer(const ServiceRequest& request, bool& success) const;
    // Answers that are tokens are never logged.
    void SetAnswersSecret() { answersSecret_ = true; }
    // The head of the queue, or null.
    ServiceRequest* Head();
    // Marks the request answered with its result, wakes its waiter or calls its callback.
    void Complete(ServiceRequest* request, int32_t result);

private:
    void RunPass();
    int32_t PollConnection();
    // Completes a request of a manager that is going with 606.
    void Cancel(ServiceRequest* request);

    std::atomic<bool> passRunning_{false};
    std::atomic<int32_t> state_{STATE_IDLE};
    std::deque<ServiceRequest*> queue_;
    mutable std::mutex addressMutex_;
    std::string serviceUrl_;
    std::atomic<int32_t> answers_{0};
    std::atomic<int64_t> lastRefresh_{0};
    std::atomic<bool> refresh_{false};
    std::atomic<bool> cancelled_{false};
    bool startFailed_ = false; // written and read on the update thread
    bool answersSecret_ = false;
    twwt::TwWebTools* tools_ = nullptr;
    twwt::UrlConnection* connection_ = nullptr;
    twwt::Mutex* queueMutex_ = nullptr;
    std::string clientId_;
    // Waiters of detached requests that have not yet taken their answers (under waitersMutex_).
    std::mutex waitersMutex_;
    std::condition_variable waitersGone_;
    int32_t detachedWaiters_ = 0;
};

} // namespace nexa
