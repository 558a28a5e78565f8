/*
 * Finds the addresses of online services in two steps. The configuration request goes to
 * ConfigAddress with the client id, and its answer supplies the locator host; other names are then
 * posted to that locator. GetServiceUrl builds the request and either queues it or sends it and
 * waits, while OnResponse finishes the request at the head of the queue and hands a configuration
 * answer to TakeConfiguration. The stored answer, status and locator address are shared between
 * these paths under configMutex_.
 */
#include "online/nexa/Vessary.h"

#include "online/nexa/AsyncCallback.h"
#include "online/nexa/ConfigAddress.h"

#include "twwebtools/EncodeUrl.h"

#include <map>

namespace nexa {
namespace {

constexpr char kVessaryScheme[] = "https://";
constexpr char kConfigurationName[] = "vessary";
constexpr char kStatusMember[] = "status";
constexpr char kNoInfo[] = "Info Unavailable";

} // namespace

Vessary::Vessary(const std::string& clientId) : BaseServiceManager("", clientId) {}

Vessary::~Vessary() = default;

// The type set here is how OnResponse later recognises a configuration answer. "matchmaker" and
// "lobby" share 29, so the type alone does not tell those two apart.
int32_t Vessary::RequestTypeOf(const std::string& name) {
    static const std::map<std::string, int32_t> types = {
        {"vessary", CONFIGURATION}, {"auth", 22},   {"storage", 23}, {"message", 24},    {"feeds", 25},
        {"leaderboard", 26},        {"social", 27}, {"asset", 28},   {"matchmaker", 29}, {"lobby", 29},
        {"lottery", 250},
    };
    const auto found = types.find(name);
    return found == types.end() ? 0 : found->second;
}

const char* Vessary::InfoUnavailable() {
    return kNoInfo;
}

std::string Vessary::GetInfo() const {
    std::lock_guard<std::mutex> hold(configMutex_);
    return status_.empty() ? kNoInfo : status_;
}

int32_t Vessary::GetServiceUrl(const std::string& name, std::string& address, bool async,
                               RequestCallback callback, void* userData) {
    if (name.empty()) return RESULT_EMPTY_SERVICE_NAME;
    std::string configured;
    std::string locator;
    bool inConfiguration = false;
    {
        // Copies are taken under the lock and used after it is released. The callback below may
        // therefore call GetServiceUrl or GetInfo again without deadlocking on this non-recursive
        // mutex.
        std::lock_guard<std::mutex> hold(configMutex_);
        const Json::Value* member =
            configuration_.isObject() ? configuration_.find(name.data(), name.data() + name.size()) : nullptr;
        inConfiguration = member && member->isString();
        if (inConfiguration) configured = member->asString();
        locator = locatorAddress_;
    }
    if (inConfiguration) {
        if (!async) {
            address = configured;
            return RESULT_OK;
        }
        if (callback) callback(FROM_CONFIGURATION, &configured, RESULT_OK, userData);
    }
    auto* request = new ServiceRequest();
    request->async = async;
    request->callback = callback;
    request->userData = userData;
    request->requestType = RequestTypeOf(name);
    std::string encoded;
    twwt::EncodeUrl(name, encoded);
    if (name == kConfigurationName) {
        request->url = kVessaryScheme + ConfigAddress() + "/config/";
        twwt::EncodeUrl(GetClientId(), request->url);
    } else {
        if (locator.empty()) {
            // The request has been neither queued nor sent at this point, so it is still owned
            // here and must be freed.
            delete request;
            return RESULT_NO_LOCATOR;
        }
        request->url = kVessaryScheme + locator + "/locate";
        request->payload = "service=" + encoded;
    }
    if (async) {
        QueueRequest(request);
        return RESULT_OK;
    }
    std::string answer;
    const int32_t result = SendRequestForText(request, answer);
    // On failure the caller's address keeps its former value.
    if (result == RESULT_OK) address = answer;
    return result;
}

void Vessary::OnResponse(const char* answer, size_t length) {
    ServiceRequest* request = Head();
    if (!request) return;
    bool success = false;
    const int32_t result = ResultOfTransfer(*request, success);
    if (success) request->answer.append(answer, length);
    // The configuration is stored before Complete, so that whatever Complete sets off already
    // finds the locator address.
    if (result == RESULT_OK && request->requestType == CONFIGURATION) TakeConfiguration(request->answer);
    Complete(request, result);
}

void Vessary::TakeConfiguration(const std::string& body) {
    Json::Value root;
    // An unreadable answer leaves the earlier configuration, status and locator in force.
    if (!ReadConfigurationAnswer(body, root)) return;
    std::lock_guard<std::mutex> hold(configMutex_);
    const Json::Value& vessary = root[kConfigurationName];
    // An answer without a "vessary" text clears the locator, and later locate requests return
    // RESULT_NO_LOCATOR until another configuration names one.
    locatorAddress_ = vessary.isString() ? LocatorHostOf(vessary.asString()) : "";
    const Json::Value& status = root[kStatusMember];
    if (status.isString()) status_ += status.asString();
    configuration_ = root;
}

} // namespace nexa
