#include "TWXPlayer/src/Online/TWXPlayerWebComponent.h"

#include "TWXPlayer/src/Online/PlayerRecord.h"
#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/String2Blob.h"
#include "TWXPlayer/src/Online/TWXPlayerHttp.h"
#include "TWXPlayer/src/Online/TWXPlayerObserver.h"
#include "TWXPlayer/src/Online/TWXPlayerSereverConfig.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kSeparator = '|';
constexpr char kBlobField[] = "b=";
constexpr int kDecimal = 10;

} // namespace

TWXPlayerWebComponent::TWXPlayerWebComponent(bool tls) : tls_(tls) {}

TWXPlayerWebComponent::~TWXPlayerWebComponent() = default;

void TWXPlayerWebComponent::CreateHttp(bool tls) {
    http_.reset(new TWXPlayerHttp(host_.c_str(), scriptVersion_.c_str(), path_.c_str(), tls));
}

PlayerRecord TWXPlayerWebComponent::Head(int functionId) const {
    PlayerRecord record(functionId);
    record.Number("i", gameId_).Text("u", user_);
    return record;
}

// "scheme://host[:port]/path": the host is the third '/'-separated field.
void TWXPlayerWebComponent::SplitUrl(const std::string& url) {
    url_ = url;
    host_.clear();
    path_.clear();
    const size_t first = url.find('/');
    const size_t second = first == std::string::npos ? first : url.find('/', first + 1);
    if (second == std::string::npos) return;
    const size_t pathAt = url.find('/', second + 1);
    host_ = url.substr(second + 1, pathAt == std::string::npos ? std::string::npos : pathAt - second - 1);
    if (pathAt != std::string::npos) path_ = url.substr(pathAt);
}

int TWXPlayerWebComponent::InitServer() {
    SplitUrl(TWXPlayerSereverConfig::GetConfigValue("XplayerURL"));
    scriptVersion_ = TWXPlayerSereverConfig::GetConfigValue("XPPHPVerNo");
    gameId_ = PlayerUtility::GetGameId();
    return 1;
}

void TWXPlayerWebComponent::ReportFailure(int functionId, int code) {
    if (observer_) observer_->OnRequestFailure(functionId, code);
}

void TWXPlayerWebComponent::ReportTransportFailure(int functionId, bool timedOut) {
    if (!observer_) return;
    if (timedOut)
        observer_->OnRequestTimeout(functionId);
    else
        observer_->OnNetworkError();
}

bool TWXPlayerWebComponent::Refuses(const PlayerRecord& record, bool secure, const std::string& wire) {
    if (!record.IsValid() || wire.size() > kQueryLimit) {
        PlayerUtility::Log("Record of function %d refused: a value holds '|' or it is too long\n",
                           record.FunctionId());
    } else if (record.HasSecret() &&
               (!http_->IsSecure() || http_->PortFor(secure) == TWXPlayerHttp::kPlainPort)) {
        PlayerUtility::Log(
            "Record of function %d refused: it carries a password and the line is not secure\n",
            record.FunctionId());
    } else {
        return false;
    }
    ReportFailure(record.FunctionId(), kInvalidArgument);
    return true;
}

bool TWXPlayerWebComponent::SendByGet(const PlayerRecord& record, bool secure, bool encode) {
    return SendQuery(record, secure, encode, encode);
}

bool TWXPlayerWebComponent::SendQuery(const PlayerRecord& record, bool secure, bool encode,
                                      bool withVersion) {
    if (busy_) {
        PlayerUtility::Log("Can not continuously send,Please wait response or timeout [%d]\n",
                           record.FunctionId());
        return false;
    }
    const std::string query = encode ? kBlobField + String2Blob(record.Wire().c_str()) : record.Wire();
    if (!http_ || Refuses(record, secure, query)) return false;
    busy_ = true;
    pendingId_ = record.FunctionId();
    sendTimeMs_ = PlayerUtility::GetTimeMs();
    PlayerUtility::Log("SendByGet function %d\n", pendingId_);
    const bool sent =
        http_->sendByGet(path_.c_str(), query.c_str(), secure,
                         withVersion ? TWXPlayerHttp::WITH_VERSION : TWXPlayerHttp::WITHOUT_VERSION);
    if (!sent) Unsent(record.FunctionId());
    return sent;
}

bool TWXPlayerWebComponent::SendByPost(const PlayerRecord& record, bool secure) {
    if (busy_) {
        PlayerUtility::Log("Can not continuously send,Please wait response or timeout [%d]\n",
                           record.FunctionId());
        return false;
    }
    const std::string body = kBlobField + String2Blob(record.Wire().c_str());
    if (!http_ || Refuses(record, secure, body)) return false;
    busy_ = true;
    pendingId_ = record.FunctionId();
    sendTimeMs_ = PlayerUtility::GetTimeMs();
    PlayerUtility::Log("SendByPost buffer length %d\n", int(body.size()));
    const bool sent = http_->sendByPost(path_.c_str(), body.c_str(), secure);
    if (!sent) Unsent(record.FunctionId());
    return sent;
}

// The transport refused the request (too long for its buffer): nothing went out.
void TWXPlayerWebComponent::Unsent(int functionId) {
    busy_ = false;
    pendingId_ = -1;
    ReportFailure(functionId, kInvalidArgument);
}

void TWXPlayerWebComponent::Update() {
    if (!busy_) return;
    http_->UpdateRequest();
    if (http_->IsRequesting()) {
        if (http_->IsSendByPost() || PlayerUtility::GetTimeMs() - sendTimeMs_ < kTimeoutMs) return;
        const int timedOut = pendingId_;
        Cancel();
        if (observer_) observer_->OnRequestTimeout(timedOut);
        return;
    }
    busy_ = false;
    if (http_->HasError()) {
        const int failed = pendingId_;
        const bool timedOut = http_->TimedOut();
        Cancel();
        ReportTransportFailure(failed, timedOut);
        return;
    }
    OnUpdateParse();
}

void TWXPlayerWebComponent::OnUpdateParse() {
    ParseReply(http_->GetContent(), http_->GetContentLength());
}

void TWXPlayerWebComponent::ParseReply(const char* data, int length) {
    cursor_ = data;
    replyLength_ = length;
    end_ = cursor_ ? cursor_ + replyLength_ : nullptr;
    if (!cursor_ || replyLength_ <= 0) {
        PlayerUtility::Log("TWXPlayerWebComponent::OnUpdateParse() error, null ptr.\n");
        if (observer_) observer_->OnNetworkError();
        return;
    }
    std::string token;
    int functionId = 0;
    ReadToken(token);
    if (token == "f") {
        functionId = ReadInt();
    } else if (token == "g") {
        functionId = ReadInt();
        // A reply id past the int range answers no request.
        if (functionId > INT_MAX - kReplyOffset) {
            if (observer_) observer_->OnNetworkError();
            return;
        }
        functionId += kReplyOffset;
    } else {
        if (observer_) observer_->OnNetworkError();
        return;
    }
    if (!ReadTokenIs("r")) {
        if (observer_) observer_->OnNetworkError();
        return;
    }
    ReadToken(token);
    if (token == "s")
        OnReplySuccess(functionId);
    else if (token == "e")
        OnReplyError(functionId);
}

void TWXPlayerWebComponent::ReportSuccess(int functionId) {
    const std::string payload = Rest();
    if (observer_) observer_->OnRequestSuccess(functionId, payload.c_str(), int(payload.size()));
}

int TWXPlayerWebComponent::OnReplySuccess(int functionId) {
    ReportSuccess(functionId);
    return 1;
}

int TWXPlayerWebComponent::OnReplyError(int functionId) {
    ReportFailure(functionId, ReadInt());
    return 1;
}

void TWXPlayerWebComponent::Cancel() {
    busy_ = false;
    PlayerUtility::Log("TWXPlayerWebComponent::Cancel()!!\n");
    cursor_ = end_ = nullptr;
    replyLength_ = 0;
    if (http_) http_->CancelRequest();
    sendTimeMs_ = 0;
    pendingId_ = -1;
}

const std::string& TWXPlayerWebComponent::ReadToken(std::string& token) {
    token.clear();
    if (!cursor_) return token;
    const char* stop = static_cast<const char*>(std::memchr(cursor_, kSeparator, size_t(end_ - cursor_)));
    token.assign(cursor_, stop ? stop : end_);
    cursor_ = stop ? stop + 1 : end_;
    return token;
}

bool TWXPlayerWebComponent::ReadTokenIs(const char* text) {
    std::string token;
    return ReadToken(token) == text;
}

int TWXPlayerWebComponent::ReadInt() {
    std::string token;
    return IntAt({ReadToken(token)}, 0);
}

std::string TWXPlayerWebComponent::Rest() const {
    return cursor_ ? std::string(cursor_, end_) : std::string();
}

std::vector<std::string> TWXPlayerWebComponent::Split(const std::string& text, char separator) {
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == separator)
            fields.emplace_back();
        else
            fields.back().push_back(c);
    }
    return fields;
}

std::string TWXPlayerWebComponent::At(const std::vector<std::string>& fields, size_t n) {
    return n < fields.size() ? fields[n] : std::string();
}

int TWXPlayerWebComponent::IntAt(const std::vector<std::string>& fields, size_t n) {
    const long value = std::strtol(At(fields, n).c_str(), nullptr, kDecimal);
    return int(std::max<long>(INT_MIN, std::min<long>(INT_MAX, value)));
}

bool TWXPlayerWebComponent::Refuse(int functionId, int code) {
    ReportFailure(functionId, code);
    return false;
}
