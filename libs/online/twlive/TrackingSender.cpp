#include "online/twlive/TrackingSender.h"
#include "online/twlive/PortalLog.h"

#include "online/twlive/PortalCipher.h"
#include "online/twlive/PortalPages.h"
#include "online/twlive/PortalSettings.h"
#include "online/twlive/TWLiveManager/PlayerConfig.h"
#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/TWLiveManager/PortalFiles.h"
#include "platform/app/RunLoop.h"
#include "platform/device/Device.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace {

using twlive::logLine;

constexpr const char* kLanguageCodes[sendInfoInterface::kLanguageCount] = {"EN", "FR", "DE", "IT", "SP", "JP",
                                                                           "KR", "CN", "BR", "PT", "RU"};
constexpr char kTrackingVersion[] = "1.7.0";
constexpr char kNoCountry[] = "XX";
constexpr char kDateFormat[] = "%Y-%m-%d_%H:%M:%S";
constexpr size_t kDateBytes = 32;
constexpr char kInstallDateFile[] = "dateI";
constexpr char kFailedSendsFile[] = "dateS";
constexpr char kConfigFile[] = "oconf.bar";
constexpr size_t kMinGameCode = 3;
constexpr size_t kGameCodeBuffer = 255;
constexpr size_t kAccountFields = 3;
constexpr long kFirstSuccess = 200;
constexpr long kFirstNonSuccess = 300;
constexpr int32_t kNoGameId = -1;

struct Shared {
    std::mutex lock; // the game code, the files "dateI" and "dateS", the clock and the lookups
    std::string gameCode;
    std::function<std::time_t()> now;
    std::vector<std::thread> lookups;
    std::vector<std::shared_ptr<sendInfoInterface>> sending; // main thread only
    // Main thread only: sends that have ended, kept until the next turn (their connection is still
    // reporting when they end) or until endAll, which waits for their connections' threads.
    std::vector<std::shared_ptr<sendInfoInterface>> ended;
    std::atomic<bool> stopping{false}; // the lookups end
};

Shared& shared() {
    static Shared values;
    return values;
}

std::string dateText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[kDateBytes];
    std::strftime(text, sizeof text, kDateFormat, &local);
    return text;
}

std::string currentDate() {
    std::lock_guard<std::mutex> hold(shared().lock);
    return dateText(shared().now ? shared().now() : std::time(nullptr));
}

bool readDocument(const char* name, std::string& text) {
    std::ifstream file(twlive::GetDocumentsPath(name), std::ios::binary);
    if (!file) return false;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    text = bytes.str();
    return true;
}

// Written under a temporary name and renamed, so a reader never sees half a file.
void writeDocument(const char* name, const std::string& text) {
    const std::string path = twlive::GetDocumentsPath(name);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file) return;
    }
    std::rename(temporary.c_str(), path.c_str());
}

std::string installDate(const std::string& today) {
    std::lock_guard<std::mutex> hold(shared().lock);
    std::string date;
    if (readDocument(kInstallDateFile, date)) return date;
    writeDocument(kInstallDateFile, today);
    return today;
}

std::string withoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

std::string gameCodeFor(const std::string& given) {
    std::lock_guard<std::mutex> hold(shared().lock);
    if (given.size() >= kMinGameCode)
        shared().gameCode = given.substr(0, kGameCodeBuffer);
    else
        logLine("ERROR: to few characters in gamecode\n");
    return shared().gameCode;
}

// The configured game identifier of oconf.bar, or none when the file cannot be read.
std::optional<int32_t> configuredGameId() {
    std::ifstream file(twlive::GetResourcePath(kConfigFile), std::ios::binary);
    if (!file) {
        logLine("[TWXPlayerSereverConfig] load config - %s not found \n", kConfigFile);
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::string error;
    const std::optional<twlive::PlayerConfig> config = twlive::readPlayerConfig(bytes.str(), error);
    return config ? config->gameId : kNoGameId;
}

std::vector<std::string> splitAtSpaces(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t space = text.find(' ', start);
        fields.push_back(text.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) return fields;
        start = space + 1;
    }
}

} // namespace

void sendInfoInterface::setWallClock(std::function<std::time_t()> now) {
    std::lock_guard<std::mutex> hold(shared().lock);
    shared().now = std::move(now);
}

std::string sendInfoInterface::trackingRecord(const Game& game, int32_t languageIndex, uint8_t resume) {
    const int32_t language = languageIndex >= 0 && languageIndex < kLanguageCount ? languageIndex : 0;
    const platform::DeviceFacts device = platform::deviceFacts();
    const std::string today = currentDate();
    const std::pair<const char*, std::string> fields[] = {
        {"game", gameCodeFor(game.gameCode)},
        {"country", device.countryCode.empty() ? kNoCountry : device.countryCode},
        {"lg", kLanguageCodes[language]},
        {"ver", kTrackingVersion},
        {"d", device.machine},
        {"f", device.systemVersion},
        {"udid", twlive::macaddress().value_or("")},
        {"date_r", installDate(today)},
        {"g_ver", game.gameVersion},
        {"ddate", today},
    };
    std::string record;
    for (const auto& field : fields)
        record += std::string(record.empty() ? "" : "&") + field.first + "=" + field.second;
    if (resume) record += "&resume=1";
    return withoutSpaces(record);
}

void sendInfoInterface::IGPSendGameInfo(const Game& game, int32_t languageIndex, uint8_t resume) {
    const twlive::PortalSettings settings = twlive::readPortalSettings();
    std::shared_ptr<sendInfoInterface> call(new sendInfoInterface(resume));
    const std::string record = trackingRecord(game, languageIndex, resume);
    const std::optional<std::string> enciphered = twlive::EncryptAES(settings.cipherKey, record);
    const std::string data = enciphered ? twlive::encodeBase64WithData(*enciphered).value_or("") : "";
    if (!settings.promotionAddress.empty())
        call->trackingLink_ = settings.promotionAddress +
                              "/redir/iphoneloading.php?data=" + twlive::formEncode(data) + "&enc=2";
    logLine("linkToSend=%s\n", call->trackingLink_.c_str());

    const std::optional<int32_t> gameId = configuredGameId();
    const std::string accountLink = settings.baseAddress + "/scripts/autologin.php?udid=" +
                                    twlive::formEncode(twlive::macaddress().value_or("")) +
                                    "&TGI=" + std::to_string(gameId.value_or(kNoGameId));
    platform::RunLoop::main().performOnMainThread([call] { call->sendInfo(); });

    char name[twlive::kProfileFieldBytes], password[twlive::kProfileFieldBytes];
    // The answer is a log-in: it is asked for over HTTPS only.
    const bool secure = twlive::isSecureAddress(settings.baseAddress);
    if (gameId && !settings.baseAddress.empty() && !secure)
        logLine("The portal's address is not an HTTPS address: no stored log-in is asked for\n");
    if (gameId && secure && !twlive::LoadProfile(name, sizeof name, password, sizeof password)) {
        std::lock_guard<std::mutex> hold(shared().lock);
        shared().lookups.emplace_back(getProfile, accountLink);
    }
}

void sendInfoInterface::sendInfo() {
    shared().sending.push_back(shared_from_this());
    if (trackingLink_.empty()) { // no redirect server: offline
        recordFailure();
        finish();
        return;
    }
    std::string failed;
    {
        std::lock_guard<std::mutex> hold(shared().lock);
        readDocument(kFailedSendsFile, failed);
    }
    platform::UrlRequest request;
    request.url = trackingLink_;
    request.method = "POST";
    request.body = "&data=" + failed;
    connection_ = std::make_unique<platform::UrlConnection>(request, this);
}

void sendInfoInterface::connectionDidReceiveData(platform::UrlConnection&, const std::string&) {
    logLine("connectiondidReceiveData...\n");
}

void sendInfoInterface::connectionDidFinishLoading(platform::UrlConnection& connection) {
    const long status = connection.statusCode();
    if (status < kFirstSuccess || status >= kFirstNonSuccess) { // a server error reported nothing
        recordFailure();
    } else {
        std::lock_guard<std::mutex> hold(shared().lock);
        std::string failed;
        if (readDocument(kFailedSendsFile, failed)) writeDocument(kFailedSendsFile, "");
        logLine("connectionDidFinishLoading...\n");
    }
    finish();
}

void sendInfoInterface::connectionDidFailWithError(platform::UrlConnection&, const std::string&) {
    recordFailure();
    finish();
}

void sendInfoInterface::recordFailure() {
    const std::string entry = currentDate() + (resume_ ? "F#" : "#");
    std::lock_guard<std::mutex> hold(shared().lock);
    std::string failed;
    const bool exists = readDocument(kFailedSendsFile, failed);
    if (exists && failed.size() > kMaxFailedSendsText) return;
    writeDocument(kFailedSendsFile, failed + entry);
}

// The call goes on the next turn: its connection is still reporting now.
void sendInfoInterface::finish() {
    std::vector<std::shared_ptr<sendInfoInterface>>& sending = shared().sending;
    const auto self = std::find(sending.begin(), sending.end(), shared_from_this());
    if (self == sending.end()) return;
    shared().ended.push_back(*self);
    sending.erase(self);
    platform::RunLoop::main().performOnMainThread([call = this] {
        std::vector<std::shared_ptr<sendInfoInterface>>& ended = shared().ended;
        ended.erase(std::remove_if(
                        ended.begin(), ended.end(),
                        [call](const std::shared_ptr<sendInfoInterface>& one) { return one.get() == call; }),
                    ended.end());
    });
}

size_t sendInfoInterface::sendsUnderWay() {
    return shared().sending.size();
}

void sendInfoInterface::getProfile(const std::string& accountLink) {
    platform::UrlRequest request;
    request.url = accountLink;
    const platform::UrlReply reply = platform::fetchUrl(request, &shared().stopping);
    if (!reply.ok) {
        logLine("The account lookup failed: %s\n", reply.error.c_str());
        return;
    }
    const std::vector<std::string> fields = splitAtSpaces(reply.body);
    if (fields.size() != kAccountFields) {
        logLine("The account lookup's answer is no log-in\n");
        return;
    }
    twlive::SaveProfile(twlive::DecimalValue(fields[2]) == 1 ? 1 : 0, fields[0].c_str(), fields[1].c_str());
}

void sendInfoInterface::endAll() {
    std::vector<std::shared_ptr<sendInfoInterface>> sending;
    sending.swap(shared().sending);
    for (const std::shared_ptr<sendInfoInterface>& call : sending)
        if (call->connection_) call->connection_->cancel();
    shared().ended.clear();
    std::vector<std::thread> running;
    {
        std::lock_guard<std::mutex> hold(shared().lock);
        running.swap(shared().lookups);
    }
    // A lookup still waiting for its answer ends at once.
    shared().stopping = true;
    for (std::thread& lookup : running)
        lookup.join();
    shared().stopping = false;
}
