/*
 * Asks the ad server for a page address and opens the answer in the system when it is a web
 * address. OpenReviewLink builds the link, waits for a UrlFetcher and passes the response through
 * WebAddressIn, the check that stands between a server's text and nativeOpenURL.
 */
#include "game/social/PromotionLinks.h"

#include "core/native/PlatformNotifications.h"
#include "core/services/GameServices.h"
#include "game/social/UrlFetcher.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr char kAdServerSetting[] = "FABLEMOOR_AD_SERVER";
constexpr char kSchemeEnd[] = "://";
// sizeof counts the closing NUL, so this is 3.
constexpr size_t kSchemeEndLength = sizeof(kSchemeEnd) - 1;
constexpr char kReviewRedirect[] =
    "/redir/?from=FROMGAME&op=IPHO&pp=1&t=review&game=TOGAME&ver=VERSION&lg=LANG&country=COUNTRY&d=DEVICE"
    "&f=FIRMWARE&udid=UDIDPHONE&ctg=GAME_REVIEW";
// The frame waits for the review page's address at most this long, looking every 50 ms.
constexpr auto kReviewWait = std::chrono::seconds(3);
constexpr auto kReviewPoll = std::chrono::milliseconds(50);

bool isSpace(char c) {
    // isspace is undefined for negative values, which plain char can give for bytes above 127;
    // hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::string AdServerAddress() {
    const char* address = std::getenv(kAdServerSetting);
    // getenv gives null for an unset variable, and a string cannot be built from null.
    return address ? address : "";
}

std::string WebAddressIn(const std::string& answer) {
    size_t begin = 0;
    size_t end = answer.size();
    while (begin < end && isSpace(answer[begin]))
        ++begin;
    while (end > begin && isSpace(answer[end - 1]))
        --end;
    const std::string text = answer.substr(begin, end - begin);
    std::string scheme;
    for (char c : text.substr(0, text.find(':')))
        scheme += char(std::tolower(static_cast<unsigned char>(c)));
    const bool web = (scheme == "http" || scheme == "https") &&
                     text.compare(scheme.size(), kSchemeEndLength, kSchemeEnd) == 0;
    return web ? text : std::string();
}

void OpenReviewLink() {
    GameServices* game = GameServices::Get();
    if (!game) return;
    std::string link;
    game->BuildPromotionLink(link, AdServerAddress() + kReviewRedirect, std::string(), std::string());
    UrlFetcher fetch(link);
    // The steady clock keeps the wait bounded even when the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + kReviewWait;
    while (fetch.GetState() == UrlFetcher::kRunning && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kReviewPoll);
    // Covers a failed fetch as well as one still running at the deadline; nothing is opened in
    // either case.
    if (fetch.GetState() != UrlFetcher::kAnswered) return;
    const std::string target = WebAddressIn(fetch.GetResponse());
    if (!target.empty()) nativeOpenURL(target.c_str());
}
