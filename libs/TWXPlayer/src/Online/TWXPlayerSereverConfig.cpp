#include "TWXPlayer/src/Online/TWXPlayerSereverConfig.h"

#include "TWXPlayer/src/Online/PlayerRecord.h"
#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/TWXPlayerHttp.h"
#include "TWXPlayer/src/Online/TWXPlayerObserver.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

constexpr char kUrlKey[] = "XplayerURL";
constexpr char kVersionKey[] = "XPPHPVerNo";
constexpr char kTypeKey[] = "type";
constexpr char kConfiguredKey[] = "configured";
constexpr char kGameVersionKey[] = "GameVer";
constexpr char kGameIdKey[] = "TGI";
constexpr char kDateKey[] = "Date";
constexpr size_t kCacheKeyLimit = 31;
constexpr size_t kCacheValueLimit = 255;
constexpr size_t kShortestVersion = 5;
constexpr size_t kLongestVersion = 9;
constexpr size_t kVersionParts = 3;
constexpr size_t kPartDigits = 2;

struct Configuration {
    bool configured = false;
    std::map<std::string, std::string> values;
};

Configuration& configuration() {
    static Configuration shared;
    return shared;
}

bool complete() {
    const auto& values = configuration().values;
    return values.count(kUrlKey) && values.count(kTypeKey) && values.count(kVersionKey);
}

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string trimLeft(const std::string& text) {
    const size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? "" : text.substr(start);
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

} // namespace

constexpr char TWXPlayerSereverConfig::kBundleFile[];
constexpr char TWXPlayerSereverConfig::kCacheFile[];

TWXPlayerSereverConfig::TWXPlayerSereverConfig(const char* gameVersion, int gameId)
    : TWXPlayerWebComponent(true) {
    std::string version = gameVersion ? gameVersion : "";
    if (version.size() > kGameVersionLimit) version.resize(kGameVersionLimit);
    PlayerUtility::SetGameVersion(version);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    year_ = local.tm_year;
    dayOfYear_ = local.tm_yday;
    gameId_ = gameId;
    PlayerUtility::SetGameId(gameId);
    LoadBundleConfig();
    CreateHttp();
}

void TWXPlayerSereverConfig::ReadConfigLines(
    const std::string& text, const std::function<void(const std::string&, const std::string&)>& take) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) return;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        take(trimLeft(line.substr(0, colon)), trimLeft(line.substr(colon + 1)));
    }
}

bool TWXPlayerSereverConfig::LoadBundleConfig() {
    SplitUrl("https://" + setting(kHostSetting) + kScriptPath);
    std::string text;
    const std::string path = PlayerUtility::GetResourcePath(kBundleFile);
    const bool read = readFile(path, text);
    if (read) {
        ReadConfigLines(text, [this](const std::string& key, const std::string& value) {
            if (key == kGameIdKey && gameId_ == 0) gameId_ = std::atoi(value.c_str());
        });
    } else {
        PlayerUtility::Log("[TWXPlayerSereverConfig] load config - %s not found \n", kBundleFile);
        if (gameId_ == 0) {
            const std::string configured = setting(kGameIdSetting);
            gameId_ = configured.empty() ? kDefaultGameId : std::atoi(configured.c_str());
        }
    }
    PlayerUtility::SetGameId(gameId_);
    return read;
}

bool TWXPlayerSereverConfig::IsGameVersion(const std::string& version) {
    if (version.size() < kShortestVersion || version.size() > kLongestVersion) return false;
    size_t at = 0;
    for (size_t part = 0; part < kVersionParts; ++part) {
        size_t digits = 0;
        while (at < version.size() && std::isdigit(static_cast<unsigned char>(version[at])) &&
               digits < kPartDigits) {
            ++at;
            ++digits;
        }
        if (digits == 0) return false;
        if (part + 1 < kVersionParts) {
            if (at >= version.size() || version[at] != '.') return false;
            ++at;
        }
    }
    if (at < version.size() && std::isalpha(static_cast<unsigned char>(version[at]))) ++at;
    return at == version.size();
}

bool TWXPlayerSereverConfig::GetWebConfig(int& result) {
    if (gameId_ == 0) {
        result = -1;
        return false;
    }
    if (!IsGameVersion(PlayerUtility::GetGameVersion())) {
        PlayerUtility::Log("[GetWebConfig] format of GameVersion is incorrect.\n");
        result = -2;
        return false;
    }
    if (configuration().configured) {
        result = 1;
        return true;
    }
    configuration().values.clear();
    PlayerRecord record(FUNCTION_GET_WEBCONFIG);
    record.Number("i", gameId_).Text("v", PlayerUtility::GetGameVersion());
    PlayerUtility::Log("[GetWebConfig] before String2Blob -> buffer = %s\n", record.Logged().c_str());
    busy_ = false;
    SendQuery(record, true, true, false);
    result = 0;
    return true;
}

// Key and value fields until an empty key.
void TWXPlayerSereverConfig::ReadPairs() {
    std::string key, value;
    while (!ReadToken(key).empty()) {
        ReadToken(value);
        if (key == kConfiguredKey || value.empty()) continue;
        configuration().values.emplace(key, value);
    }
}

int TWXPlayerSereverConfig::OnReplySuccess(int functionId) {
    if (functionId != FUNCTION_GET_WEBCONFIG) return TWXPlayerWebComponent::OnReplySuccess(functionId);
    ReadPairs();
    if (!complete()) {
        ReportFailure(functionId, kIncomplete);
        return 1;
    }
    configuration().configured = true;
    SaveProfile();
    ReportSuccess(functionId);
    return 1;
}

int TWXPlayerSereverConfig::OnReplyError(int functionId) {
    const int code = ReadInt();
    if (functionId == FUNCTION_GET_WEBCONFIG && code == kPairsError) {
        std::string key, value;
        while (!ReadToken(key).empty()) {
            ReadToken(value);
            if (!value.empty()) configuration().values.emplace(key, value);
        }
    }
    ReportFailure(functionId, code);
    return 1;
}

bool TWXPlayerSereverConfig::FallBackToCache() {
    if (!loadConfigFromLocal()) return false;
    if (observer_) observer_->OnRequestSuccess(FUNCTION_GET_WEBCONFIG, "", 0);
    return true;
}

void TWXPlayerSereverConfig::Update() {
    if (!busy_ || pendingId_ != FUNCTION_GET_WEBCONFIG) {
        TWXPlayerWebComponent::Update();
        return;
    }
    http_->UpdateRequest();
    if (http_->IsRequesting()) {
        if (PlayerUtility::GetTimeMs() - sendTimeMs_ < kTimeoutMs) return;
        Cancel();
        if (!FallBackToCache() && observer_) observer_->OnRequestTimeout(FUNCTION_GET_WEBCONFIG);
        return;
    }
    busy_ = false;
    if (http_->HasError()) {
        const bool timedOut = http_->TimedOut();
        Cancel();
        if (!FallBackToCache()) ReportTransportFailure(FUNCTION_GET_WEBCONFIG, timedOut);
        return;
    }
    OnUpdateParse();
}

bool TWXPlayerSereverConfig::loadConfigFromLocal() {
    if (configuration().configured) return true;
    std::string text;
    if (!readFile(PlayerUtility::GetDocumentPath(kCacheFile), text)) {
        PlayerUtility::Log("[TWXPlayerSereverConfig] loadConfigFromLocal - %s not found \n", kCacheFile);
        return false;
    }
    ReadConfigLines(text, [](const std::string& key, const std::string& value) {
        if (key == kGameIdKey || key == kDateKey || value.empty()) return;
        configuration().values.emplace(key.substr(0, kCacheKeyLimit), value.substr(0, kCacheValueLimit));
    });
    if (!complete()) return false;
    configuration().configured = true;
    return true;
}

bool TWXPlayerSereverConfig::SaveProfile() {
    const std::string path = PlayerUtility::GetDocumentPath(kCacheFile);
    std::FILE* file = std::fopen(path.c_str(), "wb+");
    if (!file) {
        PlayerUtility::Log("SaveProfile(), Error creating file %s \n", kCacheFile);
        return false;
    }
    std::string text = std::string(kGameVersionKey) + ": " + PlayerUtility::GetGameVersion() + "\r\n" +
                       kGameIdKey + ": " + std::to_string(gameId_) + "\r\n" + kDateKey + ": " +
                       std::to_string(year_) + "-" + std::to_string(dayOfYear_) + "\r\n";
    const auto& values = configuration().values;
    for (auto entry = values.rbegin(); entry != values.rend(); ++entry)
        text += entry->first + ": " + entry->second + "\r\n";
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

std::string TWXPlayerSereverConfig::GetConfigValue(const std::string& key) {
    const auto found = configuration().values.find(key);
    return found == configuration().values.end() ? "" : found->second;
}

bool TWXPlayerSereverConfig::IsConfigured() {
    return configuration().configured;
}

void TWXPlayerSereverConfig::ClearConfiguration() {
    configuration() = Configuration();
}
