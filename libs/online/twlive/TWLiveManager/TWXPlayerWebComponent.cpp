/*
 * Carries one request at a time from an encoded record to an observer callback. SendByGet and
 * SendByPost note the function id and the time, then start the HTTP object; the owner must keep
 * calling Update, which drives the exchange and ends it as a time-out, a network error or a parsed
 * reply. Parsing moves one shared cursor through the reply, so the tokens must be read in order.
 * The handlers for success and error are virtual and start reading where the status token ended.
 */
#include "online/twlive/TWLiveManager/TWXPlayerWebComponent.h"
#include "online/twlive/PortalLog.h"

#include "online/twlive/TWLiveManager/PlayerTools.h"

#include <fstream>
#include <limits>
#include <sstream>

namespace twlive {
namespace {

constexpr char kConfigFile[] = "oconf.bar";
constexpr size_t kMaxConfigBytes = 64 * 1024;
constexpr size_t kLongToken = 1023;
constexpr size_t kShortToken = 255;

// Fails when the file cannot be opened and when it holds more than 65,536 bytes; LoadConfig treats
// both alike.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    text = bytes.str();
    return text.size() <= kMaxConfigBytes;
}

} // namespace

template <class Twin> BasicPlayerWebComponent<Twin>::BasicPlayerWebComponent() {
    // The configuration must be read first, since the HTTP object takes its server from it. After
    // a failed load config_ keeps its defaults and configured_ stays false, so requests pass a
    // null URL.
    LoadConfig();
    http_ = std::make_unique<BasicPlayerHttp<Twin>>(config_.host, config_.hostName, config_.port,
                                                    config_.version);
}

template <class Twin> BasicPlayerWebComponent<Twin>::~BasicPlayerWebComponent() = default;

template <class Twin> void BasicPlayerWebComponent<Twin>::LoadConfig() {
    std::string text;
    if (!readFile(GetResourcePath(kConfigFile), text)) {
        logLine("[%s] load config - %s not found \n", Twin::kUser, kConfigFile);
        return;
    }
    std::string error;
    const std::optional<PlayerConfig> config = readPlayerConfig(text, error);
    if (!config) {
        logLine("[%s] load config - %s: %s \n", Twin::kUser, kConfigFile, error.c_str());
        return;
    }
    config_ = *config;
    this->gameId_ = config_.gameId;
    configured_ = !config_.url.empty();
}

template <class Twin> int BasicPlayerWebComponent<Twin>::SendByGet(std::string record) {
    if (!record.empty() && record.back() != '|') record += '|';
    pending_ = true;
    const std::string query = "b=" + String2Blob(record);
    functionId_ = DecimalValue(CopyField(record, 1, '|'));
    sendTime_ = GetTimeMs();
    logLine("SendByGet %s\n", query.c_str());
    if (http_->sendByGet(configured_ ? &config_.url : nullptr, query) != BasicPlayerHttp<Twin>::Sent::TooLong)
        return 1;
    // Cancel sets functionId_ to -1, so the id is saved first for the refusal.
    const int32_t refused = functionId_;
    Cancel();
    Refuse(refused);
    return 0;
}

// Unlike SendByGet this adds no closing "|", so the caller's record must already end in one. There
// is no refusal for length here.
template <class Twin> int BasicPlayerWebComponent<Twin>::SendByPost(const std::string& record) {
    pending_ = true;
    const std::string body = "b=" + String2Blob(record);
    functionId_ = DecimalValue(CopyField(record, 1, '|'));
    sendTime_ = GetTimeMs();
    logLine("SendByPost buffer length %d\n", int32_t(body.size()));
    http_->sendByPost(configured_ ? &config_.url : nullptr, body);
    return 1;
}

template <class Twin> void BasicPlayerWebComponent<Twin>::Update() {
    if (!pending_) return;
    http_->Run();
    if (http_->IsBusy()) {
        // A busy request survives 18,000 ms and is cancelled at 18,001. Cancel runs before the
        // callback, so the observer may start a new request from it.
        if (GetTimeMs() - sendTime_ < kTimeoutMs) return;
        const int32_t timedOut = functionId_;
        Cancel();
        if (this->observer_) this->observer_->OnRequestTimeout(timedOut);
        return;
    }
    // Cleared before any callback: if the observer sends again from inside one, the new request's
    // flag is not wiped afterwards.
    pending_ = false;
    logLine("%s::Update(): m_enable is changed to false!!\n", Twin::kWebComponent);
    if (http_->IsFailed()) {
        if (this->observer_) this->observer_->OnNetworkError();
        return;
    }
    OnUpdateParse();
}

template <class Twin> void BasicPlayerWebComponent<Twin>::Cancel() {
    logLine("%s::Update(): Cancel!!\n", Twin::kWebComponent);
    pending_ = false;
    http_->Stop();
    sendTime_ = 0;
    functionId_ = -1;
}

// Reply "f|65|r|s|abc" reports success of function 65 with payload "abc"; "g|3|r|e|12|" reports
// failure of function 503 with code 12. A reply without this head counts as a network error.
template <class Twin> int BasicPlayerWebComponent<Twin>::OnUpdateParse() {
    cursor_ = 0;
    auto networkError = [this] {
        if (this->observer_) this->observer_->OnNetworkError();
    };
    if (!http_->reply()) {
        networkError();
        return 0;
    }
    const std::string kind = GetNextToken(kLongToken);
    const bool group = kind == "g";
    // A group's function id lies past the offset: one too large for it is no id of ours.
    const int64_t functionId = int64_t(DecimalValue(GetNextToken(kLongToken))) + (group ? kGroupOffset : 0);
    if ((kind != "f" && !group) || functionId > std::numeric_limits<int32_t>::max() ||
        GetNextToken(kShortToken) != "r") {
        networkError();
        return 1;
    }
    const std::string status = GetNextToken(kLongToken);
    if (status == "s")
        OnReplySuccess(int32_t(functionId));
    else if (status == "e")
        OnReplyError(int32_t(functionId));
    return 1;
}

template <class Twin> int BasicPlayerWebComponent<Twin>::OnReplySuccess(int32_t functionId) {
    // A copy, so the pointer given to the observer does not depend on the HTTP object's reply.
    const std::string payload = RestOfReply();
    if (this->observer_)
        this->observer_->OnRequestSuccess(functionId, payload.c_str(), int32_t(payload.size()));
    return 1;
}

template <class Twin> int BasicPlayerWebComponent<Twin>::OnReplyError(int32_t functionId) {
    const int32_t code = DecimalValue(GetNextToken(kShortToken));
    if (this->observer_) this->observer_->OnRequestFailure(functionId, code);
    return 1;
}

// On "f|65|r" with the cursor at 2 this gives "65" and moves to 5. The limit shortens only the
// returned text, so an overlong token does not spill into the next. An empty field and the end of
// the reply both give "".
template <class Twin> std::string BasicPlayerWebComponent<Twin>::GetNextToken(size_t limit) {
    const std::string& reply = *http_->reply();
    if (cursor_ >= reply.size()) return "";
    const size_t end = reply.find('|', cursor_);
    const size_t stop = end == std::string::npos ? reply.size() : end;
    std::string token = reply.substr(cursor_, std::min(stop - cursor_, limit));
    cursor_ = end == std::string::npos ? reply.size() : end + 1;
    return token;
}

template <class Twin> std::string BasicPlayerWebComponent<Twin>::RestOfReply() const {
    const std::string& reply = *http_->reply();
    return cursor_ < reply.size() ? reply.substr(cursor_) : std::string();
}

template <class Twin> void BasicPlayerWebComponent<Twin>::Refuse(int32_t functionId) {
    if (this->observer_) this->observer_->OnRequestFailure(functionId, kBadArguments);
}

template class BasicPlayerWebComponent<PhoneTwin>;
template class BasicPlayerWebComponent<PadTwin>;

} // namespace twlive
