#include "game/social/PromotionLinks.h"

#include <cctype>
#include <cstdlib>

namespace {

constexpr char kAdServerSetting[] = "FABLEMOOR_AD_SERVER";
constexpr char kSchemeEnd[] = "://";
constexpr size_t kSchemeEndLength = sizeof(kSchemeEnd) - 1;

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::string AdServerAddress() {
    const char* address = std::getenv(kAdServerSetting);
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
