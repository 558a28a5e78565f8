#include "online/nexa/NexaLog.h"

#include "twf/log/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace nexa {
namespace {

constexpr size_t kMessageSize = 2048;
constexpr char kMask[] = "***";
// "secret" is the other network's secret a friend import sends; account names are "username" and
// "<type>:<name>" credentials.
const char* const kSecretNames[] = {"access_token", "refresh_token",   "password",
                                    "nonce",        "secret",          "username",
                                    "credential",   "from_credential", "target_credential"};
constexpr char kSchemeEnd[] = "://";

std::atomic<int> threshold{LOG_NONE};
std::atomic<int> indentation{0};

const char* levelName(int level) {
    static const char* const names[] = {"", "FATAL", "MAJOR", "MINOR", "INFO", "VERBOSE"};
    return level >= LOG_NONE && level <= LOG_VERBOSE ? names[level] : "VERBOSE";
}

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Where the value after a secret's name begins ("name=" or "name" : "), or npos.
size_t valueStart(const std::string& text, size_t afterName, bool& quoted) {
    size_t at = afterName;
    quoted = false;
    if (at < text.size() && text[at] == '"') {
        ++at;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        if (at >= text.size() || text[at] != ':') return std::string::npos;
        ++at;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        if (at >= text.size() || text[at] != '"') return std::string::npos;
        quoted = true;
        return at + 1;
    }
    return at < text.size() && text[at] == '=' ? at + 1 : std::string::npos;
}

size_t valueEnd(const std::string& text, size_t start, bool quoted) {
    size_t at = start;
    while (at < text.size()) {
        const char c = text[at];
        if (quoted ? c == '"' : (c == '&' || c == ' ' || c == '\n' || c == '\r')) break;
        at += quoted && c == '\\' ? 2 : 1;
    }
    return at < text.size() ? at : text.size();
}

} // namespace

std::string MaskSecrets(const std::string& text) {
    std::string masked = text;
    for (const char* name : kSecretNames) {
        const std::string key(name);
        size_t from = 0;
        while ((from = masked.find(key, from)) != std::string::npos) {
            const size_t afterName = from + key.size();
            const bool standsAlone = from == 0 || !isNameCharacter(masked[from - 1]);
            bool quoted = false;
            const size_t start = standsAlone ? valueStart(masked, afterName, quoted) : std::string::npos;
            if (start == std::string::npos) {
                from = afterName;
                continue;
            }
            const size_t end = valueEnd(masked, start, quoted);
            masked.replace(start, end - start, kMask);
            from = start + sizeof(kMask) - 1;
        }
    }
    return masked;
}

std::string AddressForLog(const std::string& url) {
    const size_t scheme = url.find(kSchemeEnd);
    const size_t hostStart = scheme == std::string::npos ? 0 : scheme + sizeof(kSchemeEnd) - 1;
    const size_t pathStart = url.find_first_of("/?#", hostStart);
    if (pathStart == std::string::npos || url[pathStart] != '/') return url.substr(0, pathStart);
    return url.substr(0, url.find_first_of("/?#", pathStart + 1));
}

void Log(int level, const char* format, ...) {
    if (level > threshold) return;
    std::vector<char> message(kMessageSize);
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message.data(), message.size(), format, arguments);
    va_end(arguments);
    const std::string tabs(size_t(indentation > 0 ? indentation.load() : 0), '\t');
    const twf::LogSeverity severity =
        level == LOG_NONE || level > LOG_MAJOR ? twf::LogSeverity::Info : twf::LogSeverity::Error;
    twf::logf(twf::kStandardOutput, severity, "%s[NEXA_%s] %s\n", tabs.c_str(), levelName(level),
              MaskSecrets(message.data()).c_str());
}

void SetLogThreshold(int level) {
    threshold = level;
}

void SetLogIndentation(int tabs) {
    indentation = tabs;
}

} // namespace nexa
