/*
 * Queues requests to social networks and hands them to one wrapper per network. The caller runs
 * update() repeatedly: it lets the wrappers work, starts the first request that is not cancelled,
 * and returns true once that one is finished. The caller then reads the result with the retrieve
 * methods and calls removeCurrentRequest(); until it does, the requests behind it do not start.
 * The queue owns its requests through raw pointers, so whatever leaves it must be deleted.
 */
#include "online/tw_social_lib/ClientSNSInterface.h"

#include "online/tw_social_lib/SNSFormat.h"
#include "online/tw_social_lib/TWSocialLib_ConnectionChecker.h"
#include "online/tw_social_lib/src/Facebook/FacebookSNSWrapper.h"
#include "online/tw_social_lib/src/SNSWrappers.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <sys/time.h>

namespace {

// Inclusive upper bound of the loops over wrappers: a network numbered above it would get neither
// update() nor onResume().
constexpr int kLastNetwork = CLIENT_SNS_NUMBER_PHONEBOOK;
constexpr int kMillisecondsPerSecond = 1000;
constexpr int kMicrosecondsPerMillisecond = 1000;

ClientSNSInterface::WallTime systemWallTime() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return {now.tv_sec, now.tv_usec};
}

} // namespace

ClientSNSInterface::ClientSNSInterface() {
    // Must come first, since it fills the per-device sets read below.
    loadSNSConfig();
    s_device = SNS_DEVICE_IPHONE;
    s_supportedSNS.clear();
    for (int network : s_snsPerDevice[s_device]) {
        std::unique_ptr<SNSWrapperBase> made = makeSNSWrapper(network);
        if (!made) continue; // a network whose wrapper this build does not have
        s_supportedSNS.insert(network);
        // Until setSNSInitialized() changes this, isRequestAllowed() refuses requests for the
        // network and isLoggedIn() answers false.
        s_snsInitialized[network] = false;
        m_snsWrappers[network] = std::move(made);
    }
}

// Deletes requests in whatever state they are. The two static containers outlive the object, so
// they are emptied for the next instance.
ClientSNSInterface::~ClientSNSInterface() {
    for (SNSRequestState* request : m_snsRequestQueue)
        delete request;
    s_supportedSNS.clear();
    s_snsInitialized.clear();
}

// Replaces and destroys a wrapper already held for the network. The initialized flag is left as it
// was, so a newly added network still needs setSNSInitialized().
void ClientSNSInterface::installWrapper(int network, std::unique_ptr<SNSWrapperBase> wrapper) {
    m_snsWrappers[network] = std::move(wrapper);
    s_supportedSNS.insert(network);
}

SNSWrapperBase* ClientSNSInterface::wrapper(int network) const {
    // Uses find() because operator[] would insert an empty wrapper for an unknown network, and
    // cannot be called in a const method.
    auto it = m_snsWrappers.find(network);
    return it == m_snsWrappers.end() ? nullptr : it->second.get();
}

// Only starts the wrapper's own set-up; the flag that lets requests through is set separately by
// setSNSInitialized().
void ClientSNSInterface::initSNS(int network) {
    if (isSNSSupported(network))
        if (SNSWrapperBase* set = wrapper(network)) set->init();
}

bool ClientSNSInterface::isSNSSupported(int network) const {
    return s_supportedSNS.count(network) != 0;
}

void ClientSNSInterface::setSNSInitialized(int network) {
    s_snsInitialized[network] = true;
}

bool ClientSNSInterface::isSNSInitialized(int network) const {
    // A network with no entry yet gets one here, with the value false.
    return s_snsInitialized[network];
}

bool ClientSNSInterface::isLoggedIn(int network) {
    // Without a connection the answer is false even if the wrapper holds a valid login, so
    // getFacebookAccessToken() also returns null while offline.
    if (!socialLib::CSingleton<TWSocialLib_ConnectionChecker>::getInstance()->isConnected()) return false;
    if (!isSNSSupported(network) || !isSNSInitialized(network)) return false;
    SNSWrapperBase* set = wrapper(network);
    return set && set->isLoggedIn();
}

void ClientSNSInterface::updateWrappers() {
    for (int network = 0; network <= kLastNetwork; ++network)
        if (SNSWrapperBase* set = isSNSSupported(network) ? wrapper(network) : nullptr) set->update();
}

void ClientSNSInterface::onResume() {
    for (int network = 0; network <= kLastNetwork; ++network)
        if (SNSWrapperBase* set = isSNSSupported(network) ? wrapper(network) : nullptr) set->onResume();
}

bool ClientSNSInterface::handleOpenUrl(int network, const std::string& url) {
    SNSWrapperBase* set = wrapper(network);
    return set && set->handleOpenUrl(url);
}

int64_t ClientSNSInterface::currentTimeMillis() {
    const WallTime now = s_wallClock ? s_wallClock() : systemWallTime();
    // Fractions of a millisecond are dropped: 12 s and 345,678 µs give 12,000 + 345 = 12,345.
    return now.seconds * kMillisecondsPerSecond + now.microseconds / kMicrosecondsPerMillisecond;
}

// An empty clock brings back the system time.
void ClientSNSInterface::setWallClock(WallClock clock) {
    s_wallClock = std::move(clock);
}

// The iterator is dead afterwards, so loops that go on must take the next position before calling
// this.
void ClientSNSInterface::erase(Queue::iterator position) {
    delete *position;
    m_snsRequestQueue.erase(position);
}

bool ClientSNSInterface::update() {
    // Runs before the queue is looked at, so a request that a wrapper completes now is reported by
    // this same call.
    updateWrappers();
    auto position = m_snsRequestQueue.begin();
    // Cancelled requests leave once no wrapper works on them any more; they are never reported.
    while (position != m_snsRequestQueue.end() && (*position)->m_isCancelled) {
        auto next = std::next(position);
        if (!(*position)->isRunning()) erase(position);
        // Moves on even if the cancelled request is still running and stays queued. A new request
        // behind it can therefore start while the wrapper is still busy with the old one.
        position = next;
    }
    if (position == m_snsRequestQueue.end()) return false;
    SNSRequestState& request = **position;
    if (request.isFinished()) return true;
    if (request.m_state == SNS_REQUEST_STATE_PENDING) {
        // Set before the handler is called, because a handler may finish at once and set the final
        // state itself; the other order would overwrite that with RUNNING. Such a request is still
        // reported only by the next update().
        request.m_state = SNS_REQUEST_STATE_RUNNING;
        start(request);
    }
    return false;
}

void ClientSNSInterface::start(SNSRequestState& request) {
    // Looked up when the request starts, not when it is queued. A network without a wrapper ends
    // through requestSNSUnavailable() instead of a call on null.
    SNSWrapperBase* set = wrapper(request.m_sns);
    if (!set) {
        SNSWrapperBase::requestSNSUnavailable(request);
        return;
    }
    request.readArguments([&] { (set->*request.m_handler)(request); });
}

void ClientSNSInterface::cancelAllRequests() {
    twf::logf(
        twf::kStandardOutput, twf::LogSeverity::Info,
        "ClientSNSInterface::cancelAllRequests: Looking for valid requests, m_snsRequestQueue size = %d!\n",
        static_cast<int>(m_snsRequestQueue.size()));
    int deleted = 0;
    for (auto position = m_snsRequestQueue.begin(); position != m_snsRequestQueue.end();) {
        auto next = std::next(position);
        (*position)->m_isCancelled = true;
        // A running request is only marked, since its wrapper may still write to it; update()
        // deletes it after it stops. Pending and finished ones go at once.
        if (!(*position)->isRunning()) {
            erase(position);
            ++deleted;
        }
        position = next;
    }
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info,
              "ClientSNSInterface::cancelAllRequests: Number of requests deleted = %d!\n", deleted);
}

// Skips cancelled requests just as update() does, so the getters and removeCurrentRequest() act on
// the request that update() reported.
ClientSNSInterface::Queue::iterator ClientSNSInterface::currentPosition() {
    return std::find_if(m_snsRequestQueue.begin(), m_snsRequestQueue.end(),
                        [](const SNSRequestState* request) { return !request->m_isCancelled; });
}

SNSRequestState* ClientSNSInterface::getCurrentRequest() {
    auto position = currentPosition();
    return position == m_snsRequestQueue.end() ? nullptr : *position;
}

// Says nothing about progress: it is also true while the request is pending or running.
bool ClientSNSInterface::isCurrentRequest(int network, int requestType) {
    const SNSRequestState* request = getCurrentRequest();
    return request && request->m_sns == network && request->m_requestType == requestType;
}

bool ClientSNSInterface::getCurrentRequestBoolResult() {
    const SNSRequestState* request = getCurrentRequest();
    return request && request->m_boolResult;
}

// Returns a copy, so the text outlives removeCurrentRequest(). An empty string can mean that there
// is no current request as well as an empty result.
std::string ClientSNSInterface::retrieveResultString() {
    const SNSRequestState* request = getCurrentRequest();
    return request ? request->m_stringResult : std::string();
}

std::vector<std::string> ClientSNSInterface::retrieveResultStringList() {
    const SNSRequestState* request = getCurrentRequest();
    return request ? request->m_stringListResult : std::vector<std::string>();
}

std::map<std::string, std::string> ClientSNSInterface::retrieveResultStringMap() {
    const SNSRequestState* request = getCurrentRequest();
    return request ? request->m_stringMapResult : std::map<std::string, std::string>();
}

std::map<std::string, SNSUserData> ClientSNSInterface::retrieveResultUserDataMap() {
    const SNSRequestState* request = getCurrentRequest();
    return request ? request->m_userDataResult : std::map<std::string, SNSUserData>();
}

CDynamicMemoryStream ClientSNSInterface::retrieveResultStream() {
    const SNSRequestState* request = getCurrentRequest();
    // The copy begins at position 0, so the caller can read from the start without seeking,
    // wherever the wrapper left the position.
    return request ? CDynamicMemoryStream(request->m_streamResult) : CDynamicMemoryStream();
}

// Reads the current request's result, so it is meaningful only between the finish of a matching
// request and its removal. Facebook's result is a list searched for the id; Twitter's is a single
// yes or no, and objectId is not looked at.
bool ClientSNSInterface::isObjectLiked(int network, const std::string& objectId) {
    const SNSRequestState* request = getCurrentRequest();
    if (!request) return false;
    const std::vector<std::string>& liked = request->m_stringListResult;
    if (network == CLIENT_SNS_FACEBOOK) return std::find(liked.begin(), liked.end(), objectId) != liked.end();
    if (network == CLIENT_SNS_TWITTER) return request->m_boolResult;
    return false;
}

const char* ClientSNSInterface::getFacebookAccessToken() {
    if (!wrapper(CLIENT_SNS_FACEBOOK) || !isLoggedIn(CLIENT_SNS_FACEBOOK)) return nullptr;
    const std::optional<std::string> token = FacebookSNSWrapper::getAccessToken();
    if (!token) return nullptr;
    // Stored in a member because the returned pointer must outlive the local token. A later call
    // that obtains a token may invalidate it.
    m_facebookAccessToken = *token;
    return m_facebookAccessToken.c_str();
}

bool ClientSNSInterface::removeCurrentRequest() {
    auto position = currentPosition();
    // An unfinished request stays, since its wrapper may still be using it; false tells the caller
    // that nothing was removed.
    if (position == m_snsRequestQueue.end() || !(*position)->isFinished()) return false;
    erase(position);
    return true;
}

SNSRequestState* ClientSNSInterface::findRequest(uint64_t requestId) {
    auto position = std::find_if(
        m_snsRequestQueue.begin(), m_snsRequestQueue.end(),
        [requestId](const SNSRequestState* request) { return request->m_requestId == requestId; });
    return position == m_snsRequestQueue.end() ? nullptr : *position;
}

// Counts requests in every state: finished ones not yet removed, cancelled ones still running, and
// the error entries made by addErrorRequest(). Any of these makes a new request of the same
// network and type a duplicate.
bool ClientSNSInterface::hasRequest(int network, int requestType) const {
    return std::any_of(m_snsRequestQueue.begin(), m_snsRequestQueue.end(),
                       [&](const SNSRequestState* request) {
                           return request->m_sns == network && request->m_requestType == requestType;
                       });
}

// Each refusal also queues an error request, so the caller gets the reason through the usual
// update() and retrieveResultString() path as well as the false returned here.
bool ClientSNSInterface::isRequestAllowed(int network, int requestType) {
    const char* networkText = snsName(network).c_str();
    if (!isSNSSupported(network)) {
        addErrorRequest(
            network, requestType,
            snsFormat("ERROR: You didn't mark SNS %s in snsConfig.xml as being supported!\n", networkText));
        return false;
    }
    if (!isSNSInitialized(network)) {
        addErrorRequest(
            network, requestType,
            snsFormat("ERROR: SNS %s was never initialized using initSNS() or initialization failed "
                      "function!\n",
                      networkText));
        return false;
    }
    // These two types may wait in the queue several times for one network; a second request of
    // another type is refused while the first is still queued.
    const bool repeatable =
        requestType == SNS_REQUEST_TYPE_USER_DATA || requestType == SNS_REQUEST_TYPE_FRIENDS;
    if (!repeatable && hasRequest(network, requestType)) {
        addErrorRequest(network, requestType,
                        snsFormat("ERROR: Duplicate request %s for SNS %s!\n",
                                  snsRequestTypeName(requestType).c_str(), networkText));
        return false;
    }
    return true;
}

// Created in the ERROR state, so update() never starts it and the do-nothing handler merely fills
// the slot. It goes to the back and is reached after the requests already waiting.
void ClientSNSInterface::addErrorRequest(int network, int requestType, const std::string& message) {
    auto* request = new SNSRequestState(static_cast<ClientSNSEnum>(network), &SNSWrapperBase::doNothing,
                                        static_cast<SNSRequestTypeEnum>(requestType),
                                        SNS_REQUEST_DATA_TYPE_STRING, SNS_REQUEST_STATE_ERROR);
    request->m_stringResult = message;
    m_snsRequestQueue.push_back(request);
}

void ClientSNSInterface::addRequestByPriority(SNSRequestState* request) {
    if (request->m_priority > 0) {
        // Goes in front of the first pending request of lower priority; running or finished ones
        // are not overtaken, and equal priorities keep their order. With a running 0, a pending 5
        // and a pending 0, a new 3 lands between the last two. If none is lower, the search gives
        // the end and the insert appends.
        auto overtaken = std::find_if(m_snsRequestQueue.begin(), m_snsRequestQueue.end(),
                                      [&](const SNSRequestState* queued) {
                                          return queued->m_state == SNS_REQUEST_STATE_PENDING &&
                                                 queued->m_priority < request->m_priority;
                                      });
        m_snsRequestQueue.insert(overtaken, request);
        return;
    }
    m_snsRequestQueue.push_back(request);
}

// The result belongs to the caller until queue() takes it over.
SNSRequestState* ClientSNSInterface::newRequest(int network, SNSRequestHandler handler,
                                                SNSRequestTypeEnum type, SNSRequestDataTypeEnum dataType) {
    return new SNSRequestState(static_cast<ClientSNSEnum>(network), handler, type, dataType,
                               SNS_REQUEST_STATE_PENDING);
}

void ClientSNSInterface::queue(SNSRequestState* request, int priority) {
    // Must be set before the insertion, which picks the place by comparing it.
    request->m_priority = priority;
    addRequestByPriority(request);
}
