/*
 * Escapes and checks URLs against one shared set of characters, and keeps the accepted ones in a
 * process-wide list.
 */
#include "platform/url/Url.h"

#include "platform/device/Device.h"

#include <cctype>
#include <cstring>

namespace platform {
namespace {

// Characters that may stand in a URL unescaped (RFC 3986 unreserved and reserved), "%" excepted.
bool allowed(unsigned char c) {
    return std::isalnum(c) || std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr;
}

std::vector<std::string>& opened() {
    static std::vector<std::string> urls;
    return urls;
}

} // namespace

std::string escapeUrl(const std::string& utf8) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : utf8) {
        // strchr also matches the terminator of its string, so allowed accepts a zero byte; the
        // extra test makes it %00.
        if (c != 0 && allowed(c)) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            // High four bits first: a space, 0x20, becomes %20. As "%" itself becomes %25,
            // escaping a text twice changes it again.
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

bool isUrl(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // "%" is accepted here without a look at the two characters after it.
    for (unsigned char c : text)
        if (!allowed(c) && c != '%') return false;
    return true;
}

bool openUrl(const std::string& url) {
    if (!isUrl(url)) return false;
    // Recorded only after the check, so a refused text leaves no entry.
    opened().push_back(url);
    log("Open URL: %s\n", url.c_str());
    return true;
}

const std::vector<std::string>& openedUrls() {
    return opened();
}

void resetOpenedUrls() {
    opened().clear();
}

} // namespace platform
