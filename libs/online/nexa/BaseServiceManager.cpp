/*
 * Sends HTTP requests one at a time over a single connection. Callers push a request onto the
 * queue and, when it is synchronous, sleep on that request's own condition until a pass of Update
 * answers it. Each pass takes one step of a small state machine: start the head of the queue, poll
 * the transfer, or hand its outcome to the head. An answered request keeps its place in the queue
 * until it is marked TAKEN, and a later start frees it, so a slow waiter holds back the requests
 * behind it. The destructor answers whatever is still waiting and stays until the last waiter has
 * left.
 */
#include "online/nexa/BaseServiceManager.h"

#include "online/nexa/AsyncCallback.h"
#include "online/nexa/Clock.h"
#include "online/nexa/HttpStatus.h"
#include "online/nexa/NexaLog.h"

#include "twwebtools/EncodeUrl.h"
#include "twwebtools/Mutex.h"
#include "twwebtools/TwWebTools.h"
#include "twwebtools/UrlConnection.h"
#include "twwebtools/UrlRequest.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace nexa {
namespace {

// Statuses from here up are failures, both when polling and when the result is worked out.
constexpr int32_t kHttpErrorStatus = 400;
// A refresh falls due after this many answers, or after kRefreshSeconds once there has been at
// least one answer.
constexpr int32_t kRefreshAnswers = 15;
constexpr int64_t kRefreshSeconds = 16;
constexpr char kCancelledText[] = "606";

// Scoped hold of a twwt::Mutex. std::lock_guard does not fit, as it needs methods spelled lock and
// unlock.
class QueueHold {
public:
    explicit QueueHold(twwt::Mutex* mutex) : mutex_(mutex) { mutex_->Lock(); }
    ~QueueHold() { mutex_->Unlock(); }
    QueueHold(const QueueHold&) = delete;
    QueueHold& operator=(const QueueHold&) = delete;

private:
    twwt::Mutex* mutex_;
};

std::string encoded(const std::string& text) {
    std::string output;
    twwt::EncodeUrl(text, output);
    return output;
}

// The request's URL and payload never show an account's name, token or password.
void LogFailure(const BaseServiceManager::ServiceRequest& request, int32_t result) {
    Log(LOG_MAJOR, "[ServiceManager Error]: \n Request URL: %s \n Request payload: %s \n Response code %d \n",
        AddressForLog(request.url).c_str(), request.payload.c_str(), int(result));
}

// Copies the body by its size, so NUL bytes survive. A null connection, no response or no data all
// give an empty string.
std::string bodyOf(const twwt::UrlConnection* connection) {
    const twwt::UrlResponse* response = connection ? connection->GetUrlResponse() : nullptr;
    const void* bytes = nullptr;
    size_t size = 0;
    if (!response || !response->GetData(bytes, size) || !bytes) return std::string();
    return std::string(static_cast<const char*>(bytes), size);
}

} // namespace

BaseServiceManager::BaseServiceManager(const std::string& serviceUrl, const std::string& clientId)
    : serviceUrl_(serviceUrl), lastRefresh_(NowSeconds()), queueMutex_(new twwt::Mutex()),
      clientId_(clientId) {
    // The reference added here is given back by Release in the destructor, so the two must stay
    // paired.
    tools_ = twwt::TwWebTools::GetInstance();
    tools_->AddRef();
    if (!twwt::TwWebTools::IsInitialized()) tools_->Initialize(twwt::TwWebTools::CreationSettings());
    connection_ = tools_->CreateDefaultUrlConnection();
}

// The connection goes first, so no transfer of this manager is left when the queue is emptied.
// Each queued request then has one owner: a synchronous one not yet TAKEN is freed by its waiter,
// any other is deleted here.
BaseServiceManager::~BaseServiceManager() {
    if (connection_) {
        connection_->CancelRequest();
        tools_->ReleaseUrlConnection(connection_);
        connection_ = nullptr;
    }
    tools_->Release();
    twwt::TwWebTools::DestroyInstance();
    {
        QueueHold hold(queueMutex_);
        while (!queue_.empty()) {
            ServiceRequest* request = queue_.front();
            request->completion.Lock();
            const int32_t state = request->state;
            const bool waited = !request->async && state != ServiceRequest::TAKEN;
            if (waited) {
                // Set under the completion lock and before Cancel can mark the request ANSWERED.
                // The waiter reads the flag under the same lock, so it cannot miss that the record
                // is now its own to free.
                request->detached = true;
                // Waiters cancelled before this one may already be counting down.
                std::lock_guard<std::mutex> count(waitersMutex_);
                // Raised before the completion lock is let go, so the waiter cannot count itself
                // out before it has been counted in.
                ++detachedWaiters_;
            }
            request->completion.Unlock();
            // An answered request's waiter takes its own answer; every other one is cancelled.
            if (state != ServiceRequest::TAKEN && state != ServiceRequest::ANSWERED) Cancel(request);
            queue_.pop_front();
            // A waiter may have freed its record as soon as Cancel woke it, so from here on the
            // pointer is used only when nobody waited.
            if (!waited) delete request;
        }
    }
    std::unique_lock<std::mutex> hold(waitersMutex_);
    // Waiters still use waitersMutex_ and waitersGone_ after taking their answers, so these
    // members must outlive them. With three blocked senders the count reaches at most 3, and this
    // returns once the last has brought it back to 0.
    waitersGone_.wait(hold, [this] { return detachedWaiters_ == 0; });
    hold.unlock();
    delete queueMutex_;
}

int64_t BaseServiceManager::NowSeconds() {
    return GetClock().NowSeconds();
}

std::string BaseServiceManager::GetServiceUrl() const {
    std::lock_guard<std::mutex> hold(addressMutex_);
    return serviceUrl_;
}

// Queued requests carry their own complete address, so a new one affects only requests built from
// it later.
void BaseServiceManager::SetServiceUrl(const std::string& address) {
    {
        std::lock_guard<std::mutex> hold(addressMutex_);
        serviceUrl_ = address;
    }
    ResetRefreshTimer();
}

// RunPass raises refresh_ and only this lowers it. With the count back at 0, elapsed time alone
// cannot raise it again until another answer has come in.
void BaseServiceManager::ResetRefreshTimer() {
    answers_ = 0;
    refresh_ = false;
    lastRefresh_ = NowSeconds();
}

// The key is appended as it stands and must bring its own "&" and "="; only the value is encoded.
// An empty key or value adds nothing.
void BaseServiceManager::AppendParam(std::string& target, const std::string& key, const std::string& value) {
    if (key.empty() || value.empty()) return;
    target += key + encoded(value);
}

void BaseServiceManager::AppendUIntParam(std::string& target, const std::string& key, uint32_t value,
                                         bool force) {
    if (key.empty() || (value == 0 && !force)) return;
    target += key + encoded(std::to_string(value));
}

// Force rescues a zero but not a negative: 0 with force appends the key and "0", while -1 adds
// nothing either way.
void BaseServiceManager::AppendIntParam(std::string& target, const std::string& key, int32_t value,
                                        bool force) {
    if (key.empty() || value < 0 || (value == 0 && !force)) return;
    target += key + encoded(std::to_string(value));
}

// Ownership passes to the manager here. The request must come from new, since it ends in a delete
// in StartNextRequest, in the destructor or in its detached waiter.
void BaseServiceManager::QueueRequest(ServiceRequest* request) {
    QueueHold hold(queueMutex_);
    queue_.push_back(request);
}

size_t BaseServiceManager::CountQueued() const {
    QueueHold hold(queueMutex_);
    return queue_.size();
}

// Blocks until a pass answers the request. It must not be called from inside a pass, such as from
// a request's callback: passes do not overlap, so none could run to answer it.
int32_t BaseServiceManager::SendRequestForAnswer(ServiceRequest* request, std::string& answer) {
    QueueRequest(request);
    request->completion.Lock();
    // The state is tested before the first wait because the request may already be answered by
    // now, and again after each wake, as a wake alone proves nothing.
    while (request->state != ServiceRequest::ANSWERED)
        request->completion.Wait();
    // Answer and result are taken while the lock is held. Once the state is TAKEN and the lock
    // released, the next start may delete the request.
    answer.swap(request->answer);
    const int32_t result = request->result;
    const bool detached = request->detached;
    if (!detached) request->state = ServiceRequest::TAKEN; // the next start frees it
    request->completion.Unlock();
    if (detached) {
        // The manager is going: it waits for this, and leaves the record to its waiter.
        delete request;
        // Notifying under the lock keeps the destructor from seeing zero and destroying the
        // condition variable while notify_all is still using it.
        std::lock_guard<std::mutex> hold(waitersMutex_);
        --detachedWaiters_;
        waitersGone_.notify_all();
    }
    return result;
}

int32_t BaseServiceManager::SendRequestAndWait(ServiceRequest* request) {
    std::string answer;
    return SendRequestForAnswer(request, answer);
}

// The text is overwritten on failure too: a cancelled request leaves "606" in it, a failed
// transfer an empty text.
int32_t BaseServiceManager::SendRequestForText(ServiceRequest* request, std::string& text) {
    std::string answer;
    const int32_t result = SendRequestForAnswer(request, answer);
    text.assign(answer.c_str());
    return result;
}

int32_t BaseServiceManager::SendRequestForData(ServiceRequest* request, char** data, int32_t* length) {
    std::string answer;
    const int32_t result = SendRequestForAnswer(request, answer);
    CopyAnswer(answer, data, length);
    return result;
}

// The copy has no terminating NUL: a 5-byte answer gives length 5 and exactly 5 bytes, to be
// released with free. If malloc fails the pointer becomes null while the length still holds the
// full size, so test the pointer before reading.
void BaseServiceManager::CopyAnswer(const std::string& answer, char** data, int32_t* length) {
    if (length) *length = int32_t(answer.size());
    if (data && !answer.empty()) {
        *data = static_cast<char*>(std::malloc(answer.size()));
        if (*data) std::memcpy(*data, answer.data(), answer.size());
    }
}

void BaseServiceManager::Update() {
    // One pass at a time: a pass from another thread would handle the same answer again, putting a
    // taken request back to answered.
    if (passRunning_.exchange(true, std::memory_order_acquire)) return;
    RunPass();
    // The release store pairs with the acquire above, so a later pass on another thread sees the
    // plain fields this one wrote, such as startFailed_ and connection_.
    passRunning_.store(false, std::memory_order_release);
}

// Takes one step per call, so a request needs at least three passes: idle to running, running to
// answered or failed, then delivery and back to idle. The refresh flag rises at 15 answers at
// once, or with 3 answers once 16 seconds have passed since the last reset; with 0 answers time
// does not count.
void BaseServiceManager::RunPass() {
    if (answers_ >= kRefreshAnswers || (answers_ > 0 && NowSeconds() - lastRefresh_ >= kRefreshSeconds))
        refresh_ = true;
    // The transfer ends at its next call back; its request is answered as a failed transfer.
    if (cancelled_ && state_ == STATE_RUNNING && connection_) connection_->CancelRequest();
    switch (state_) {
    case STATE_IDLE:
        StartNextRequest();
        break;
    case STATE_RUNNING:
        state_ = PollConnection();
        break;
    default: {
        if (startFailed_) {
            // Nothing was sent: the request fails as a connection would, without an answer.
            startFailed_ = false;
            // Failed starts count towards the refresh as well, as OnResponse does for every
            // finished transfer.
            ++answers_;
            ServiceRequest* request = Head();
            if (request) {
                LogFailure(*request, RESULT_CONNECTION_FAILED);
                Complete(request, RESULT_CONNECTION_FAILED);
            }
        } else {
            const std::string body = bodyOf(connection_);
            Log(LOG_MAJOR, "Service Manager Error State : response: %s \n",
                answersSecret_ ? "***" : body.c_str());
            // Answered and failed transfers both come through here; ResultOfTransfer decides again
            // which of the two it was.
            OnResponse(body.data(), body.size());
        }
        state_ = STATE_IDLE;
    }
    }
}

// Maps the connection's state to the manager's. READY still counts as running. A finished transfer
// with status 204 that reports success becomes STATE_ANSWERED; a 404 has its body logged and
// becomes STATE_FAILED.
int32_t BaseServiceManager::PollConnection() {
    if (!connection_) return STATE_FAILED;
    const int32_t state = connection_->GetState();
    if (state == twwt::UrlConnection::STATE_READY || state == twwt::UrlConnection::STATE_RUNNING)
        return STATE_RUNNING;
    if (state == twwt::UrlConnection::STATE_ERROR) return STATE_FAILED;
    const twwt::UrlResponse* response = connection_->GetUrlResponse();
    if (!response) return STATE_FAILED;
    if (response->GetResponseCode() < kHttpErrorStatus && response->IsSuccess()) return STATE_ANSWERED;
    Log(LOG_MAJOR, "BaseServiceManager GetState error response: %s \n",
        answersSecret_ ? "***" : bodyOf(connection_).c_str());
    return STATE_FAILED;
}

// The pointer is used after the lock is gone. That holds because entries leave the queue only in
// StartNextRequest, itself part of a pass, and in the destructor.
BaseServiceManager::ServiceRequest* BaseServiceManager::Head() {
    QueueHold hold(queueMutex_);
    return queue_.empty() ? nullptr : queue_.front();
}

// Frees at most one TAKEN head, then looks at the new head. With A taken and B waiting, A is
// deleted and B started in the same pass.
void BaseServiceManager::StartNextRequest() {
    std::vector<ServiceRequest*> cancelled;
    {
        QueueHold hold(queueMutex_);
        if (!queue_.empty()) {
            ServiceRequest* head = queue_.front();
            head->completion.Lock();
            const bool taken = head->state == ServiceRequest::TAKEN;
            head->completion.Unlock();
            if (taken) {
                queue_.pop_front();
                delete head;
            }
        }
        if (queue_.empty()) return;
        if (!cancelled_) {
            ServiceRequest* next = queue_.front();
            next->completion.Lock();
            const bool waiting = next->state == ServiceRequest::WAITING;
            next->completion.Unlock();
            // The head is answered but its caller has not collected it yet. The state stays idle,
            // so the next pass tries again.
            if (!waiting) return;
            if (StartRequest(next)) {
                state_ = STATE_RUNNING;
            } else {
                // Tells RunPass that the connection holds nothing of this request, so that it does
                // not read a response belonging to an earlier one.
                startFailed_ = true;
                state_ = STATE_FAILED;
            }
            return;
        }
        // Every waiting request is answered now; the answered ones leave the queue pass by pass.
        for (ServiceRequest* request : queue_) {
            request->completion.Lock();
            // Only waiting requests are gathered: completing an answered one again would overwrite
            // a result its caller has yet to take.
            if (request->state == ServiceRequest::WAITING) cancelled.push_back(request);
            request->completion.Unlock();
        }
    }
    // Outside the queue's lock: an asynchronous request's call back may queue another one.
    for (ServiceRequest* request : cancelled)
        Cancel(request);
}

// Returns false when nothing was sent. A connection in error is replaced by a new one first; one
// in any other state but idle is refused.
bool BaseServiceManager::StartRequest(ServiceRequest* request) {
    Log(LOG_VERBOSE, "BaseServiceManager Start Request");
    if (!connection_) return false;
    const int32_t state = connection_->GetState();
    if (state == twwt::UrlConnection::STATE_ERROR) {
        tools_->ReleaseUrlConnection(connection_);
        connection_ = tools_->CreateDefaultUrlConnection();
        if (!connection_) return false;
    } else if (state != twwt::UrlConnection::STATE_IDLE) {
        return false;
    }
    twwt::UrlRequest* transfer = tools_->CreateDefaultUrlRequest();
    if (!transfer) return false;
    transfer->SetMethod(request->get ? twwt::UrlRequest::METHOD_GET : twwt::UrlRequest::METHOD_POST);
    transfer->SetUrl(request->url.c_str());
    if (!request->payload.empty()) transfer->SetData(request->payload);
    const bool attached = connection_->AttachRequest(transfer);
    // Released whether or not attaching worked, so no path out of here keeps the transfer object.
    tools_->ReleaseUrlRequest(transfer);
    if (!attached) return false;
    request->completion.Lock();
    request->state = ServiceRequest::STARTED;
    request->completion.Unlock();
    return connection_->StartRequest();
}

// A success other than 200 keeps its status: 201 returns 201 with success set, so a nonzero result
// alone does not mean failure. On failure the connection's own error takes precedence over the
// HTTP status, and a 404 without such an error returns 404.
int32_t BaseServiceManager::ResultOfTransfer(const ServiceRequest& request, bool& success) const {
    success = false;
    const twwt::UrlResponse* response = connection_ ? connection_->GetUrlResponse() : nullptr;
    const int32_t status = response ? response->GetResponseCode() : 0;
    if (response && status < kHttpErrorStatus && response->IsSuccess() &&
        connection_->GetState() != twwt::UrlConnection::STATE_ERROR)
        success = true;
    if (success) return status == kHttpOk ? RESULT_OK : status;
    int32_t result = status;
    if (connection_ && connection_->GetLastError() != 0) result = connection_->GetLastError();
    if (result == 0) result = RESULT_CONNECTION_FAILED; // neither an answer nor an error
    LogFailure(request, result);
    return result;
}

void BaseServiceManager::OnResponse(const char* answer, size_t length) {
    ++answers_;
    ServiceRequest* request = Head();
    if (!request) return;
    bool success = false;
    const int32_t result = ResultOfTransfer(*request, success);
    // A failed transfer's body is dropped; the caller sees only the result code.
    if (success) request->answer.assign(answer, length);
    Complete(request, result);
}

void BaseServiceManager::Cancel(ServiceRequest* request) {
    Log(LOG_MAJOR, "[ServiceManager Error]: Request Cancelled");
    // The answer is written and the failure logged before Complete, since a woken waiter may take
    // the record and free it.
    request->answer.append(kCancelledText);
    LogFailure(*request, RESULT_CANCELLED);
    Complete(request, RESULT_CANCELLED);
}

void BaseServiceManager::Complete(ServiceRequest* request, int32_t result) {
    request->completion.Lock();
    request->result = result;
    request->state = ServiceRequest::ANSWERED;
    // Copied under the lock because a synchronous request may be gone once it is unlocked; after
    // that only asynchronous ones are touched.
    const bool async = request->async;
    request->completion.Signal();
    request->completion.Unlock();
    if (!async) return;
    // Runs without the completion lock. The answer passed by address belongs to the request, so
    // the callback must copy or swap out what it wants to keep.
    if (request->callback)
        request->callback(request->requestType, &request->answer, result, request->userData);
    request->completion.Lock();
    // No waiter will collect an asynchronous request, so it is marked TAKEN here; otherwise it
    // would block the head of the queue for good.
    request->state = ServiceRequest::TAKEN;
    request->completion.Unlock();
}

} // namespace nexa
