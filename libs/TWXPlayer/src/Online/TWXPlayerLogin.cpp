#include "TWXPlayer/src/Online/TWXPlayerLogin.h"

#include "TWXPlayer/src/Online/PlayerRecord.h"
#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/TWXPlayerObserver.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>

namespace {

constexpr size_t kShortText = 31;
constexpr size_t kLongText = 255;
constexpr size_t kSidLimit = 127;
constexpr size_t kRegisteredLimit = 15;
constexpr size_t kRefusalLimit = 49;

std::string cut(const std::string& text, size_t limit) {
    return text.substr(0, limit);
}

// The token's lifetime from the server's minutes; a count whose seconds an int cannot hold keeps to
// the nearest that it can.
int lifetimeOfMinutes(const std::string& minutes) {
    constexpr long long kMostMinutes = std::numeric_limits<int>::max() / TWXPlayerLogin::kTokenMinutes;
    const long long count =
        std::clamp(std::strtoll(minutes.c_str(), nullptr, 10), -kMostMinutes, kMostMinutes);
    return static_cast<int>(count * TWXPlayerLogin::kTokenMinutes);
}

} // namespace

TWXPlayerLogin::TWXPlayerLogin(bool tls) : TWXPlayerWebComponent(tls) {
    InitServer();
    CreateHttp();
}

TWXPlayerLogin::~TWXPlayerLogin() {
    loggedIn_ = false;
}

bool TWXPlayerLogin::sendRegister(const char* userName, const char* password, const char* e, const char* c,
                                  bool ef, const char* udid, bool o, const char* d, bool twlive) {
    if (!userName || !password || !e || !c) {
        ReportFailure(TW_XPLAYER_FUNCTION_REGISTER, kInvalidArgument);
        return false;
    }
    PlayerRecord record(TW_XPLAYER_FUNCTION_REGISTER);
    record.Number("i", gameId_).Text("u", userName).Secret("p", password).Text("e", e).Text("c", c);
    record.Number("ef", ef).Number("o", o);
    if (d) record.Text("d", d);
    if (udid) record.Text("udid", udid);
    if (!PlayerUtility::GetGameVersion().empty()) record.Text("ver", PlayerUtility::GetGameVersion());
    record.Number("twlive", twlive);
    PlayerUtility::Log("TWXPlayerUser::sendRegister before String2Blob -> buffer = %s\n",
                       record.Logged().c_str());
    // The record carries a password: it goes over TLS.
    return SendByGet(record, true, true);
}

bool TWXPlayerLogin::Login(const char* userName, const char* password, const char* udid, int o, const char* d,
                           const char* language, bool twlive, const char* sid) {
    if (!userName || !*userName) {
        ReportFailure(TW_XPLAYER_FUNCTION_LOGIN, NO_USER_NAME);
        return false;
    }
    if (!password || !*password) {
        ReportFailure(TW_XPLAYER_FUNCTION_LOGIN, NO_PASSWORD);
        return false;
    }
    PlayerRecord record(TW_XPLAYER_FUNCTION_LOGIN);
    record.Number("i", gameId_).Text("u", userName).Secret("p", password);
    if (o > 0) record.Number("o", o);
    if (d) record.Text("d", d);
    record.Number("un", 1).Number("n", 1);
    if (language) {
        language_ = language;
        record.Text("l", language);
    }
    if (serverValue_ > 0) record.Number("t", serverValue_);
    if (udid) record.Text("udid", udid);
    record.Number("twlive", twlive);
    if (!PlayerUtility::GetGameVersion().empty()) record.Text("ver", PlayerUtility::GetGameVersion());
    if (sid) record.Text("sid", sid);
    PlayerUtility::Log("[Login] %s\n", record.Logged().c_str());
    return SendByGet(record, true, true);
}

bool TWXPlayerLogin::SendKeepAlive() {
    lastKeepAliveMs_ = PlayerUtility::GetTimeMs();
    const PlayerRecord record = Head(FUNCTION_KEEP_ALIVE);
    PlayerUtility::Log("SendKeepAlive -> buffer = %s\n", record.Logged().c_str());
    return SendByGet(record, false, true);
}

bool TWXPlayerLogin::Logout() {
    loggedIn_ = false;
    const PlayerRecord record = Head(TW_XPLAYER_FUNCTION_LOGOUT);
    PlayerUtility::Log("[Logout] before String2Blob -> buffer = %s\n", record.Logged().c_str());
    return SendByGet(record, false, true);
}

bool TWXPlayerLogin::SendGetAPNSInfo(int number) {
    PlayerRecord record = Head(FUNCTION_APPLE_PUSH_NOTIFICATION_SERVER);
    record.Number("t", number);
    PlayerUtility::Log("TWXPlayerLogin::SendGetAPNSInfo -> buffer = %s\n", record.Logged().c_str());
    return SendByGet(record, false, true);
}

void TWXPlayerLogin::Update() {
    if (loggedIn_ && int32_t(PlayerUtility::GetTimeMs() - lastKeepAliveMs_) >= int32_t(kKeepAliveMs))
        SendKeepAlive();
    TWXPlayerWebComponent::Update();
}

// The login's pairs; false (reported) when "u" or "t" is missing.
bool TWXPlayerLogin::ReadLogin() {
    std::map<std::string, std::string> pairs;
    std::string key, value;
    while (!ReadToken(key).empty()) {
        ReadToken(value);
        if (!value.empty()) pairs.emplace(key, value);
    }
    auto take = [&pairs](const char* name, std::string& target) {
        const auto found = pairs.find(name);
        if (found == pairs.end()) return false;
        target = found->second;
        return true;
    };
    std::string user, text;
    if (!take("u", user)) {
        ReportFailure(TW_XPLAYER_FUNCTION_LOGIN, NO_KEY);
        return false;
    }
    SetUser(user.c_str());
    if (!take("t", text)) {
        ReportFailure(TW_XPLAYER_FUNCTION_LOGIN, NO_KEY);
        return false;
    }
    serverValue_ = std::atoi(text.c_str());
    take("un", userNumber_);
    take("n", userName_);
    take("gct", gct_);
    take("tk", token_);
    if (take("tke", text)) tokenLifetime_ = lifetimeOfMinutes(text);
    if (take("sid", text)) sid_ = cut(text, kSidLimit);
    loggedIn_ = true;
    lastKeepAliveMs_ = PlayerUtility::GetTimeMs();
    return true;
}

void TWXPlayerLogin::ReadList() {
    list_.clear();
    std::istringstream entries(Rest());
    std::string entry;
    while (std::getline(entries, entry, '|')) {
        ListEntry parsed;
        std::string first, second;
        PlayerUtility::GetField(entry.c_str(), first, 0, '^');
        PlayerUtility::GetField(entry.c_str(), second, 1, '^');
        PlayerUtility::GetField(entry.c_str(), parsed.text, 2, '^');
        parsed.first = std::atoi(first.c_str());
        parsed.second = std::atoi(second.c_str());
        parsed.text = cut(parsed.text, kLongText);
        list_.push_back(parsed);
    }
    const std::string rest = Rest();
    if (rest.empty() || rest.back() == '|') list_.emplace_back();
}

int TWXPlayerLogin::OnReplySuccess(int functionId) {
    std::string field;
    switch (functionId) {
    case TW_XPLAYER_FUNCTION_LOGIN:
        if (ReadLogin()) ReportSuccess(functionId);
        return 1;
    case FUNCTION_KEEP_ALIVE:
        ReadToken(field);
        serverValue_ = ReadInt();
        break;
    case TW_XPLAYER_FUNCTION_LOGOUT:
        loggedIn_ = false;
        break;
    case FUNCTION_APPLE_PUSH_NOTIFICATION_SERVER:
        if (Rest().empty()) break;
        pushServer_.host = cut(ReadToken(field), kShortText);
        pushServer_.port = ReadInt();
        pushServer_.name = cut(ReadToken(field), kShortText);
        pushServer_.number = ReadInt();
        pushServer_.first = cut(ReadToken(field), kLongText);
        pushServer_.second = cut(ReadToken(field), kLongText);
        pushServer_.third = cut(ReadToken(field), kLongText);
        break;
    case FUNCTION_LIST:
        ReadList();
        break;
    case FUNCTION_NUMBER:
        ReadToken(field);
        number_ = int64_t(ReadInt());
        break;
    default:
        break;
    }
    return TWXPlayerWebComponent::OnReplySuccess(functionId);
}

int TWXPlayerLogin::OnReplyError(int functionId) {
    const int code = ReadInt();
    std::string field;
    if (functionId == TW_XPLAYER_FUNCTION_LOGIN && code == REFUSED_WITH_TEXTS) {
        refusalTexts_[0] = cut(ReadToken(field), kRefusalLimit);
        refusalTexts_[1] = cut(ReadToken(field), kRefusalLimit);
    }
    if (functionId == TW_XPLAYER_FUNCTION_REGISTER && code == REGISTERED && ReadTokenIs("u"))
        registeredUserId_ = cut(ReadToken(field), kRegisteredLimit);
    ReportFailure(functionId, code);
    return 1;
}
