#pragma once

#include <string>

namespace nexa {

enum LogLevel : int {
    LOG_NONE = 0,
    LOG_FATAL = 1,
    LOG_MAJOR = 2,
    LOG_MINOR = 3,
    LOG_INFO = 4,
    LOG_VERBOSE = 5
};

// The platform client's log: lines at or below the threshold (0 by default), indented by tabs,
// "[NEXA_<level>] " before the message. Access tokens, refresh tokens, passwords, nonces and import
// secrets in the message are masked.
void Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void SetLogThreshold(int level);
void SetLogIndentation(int tabs);

// The text with the value of every "access_token", "refresh_token", "password", "nonce", "secret",
// "username" and "credential" field (a form or query pair, or a JSON member; "from_credential" and
// "target_credential" too) replaced by "***": an account's name is kept out of the log, since the
// device account's password follows from it.
std::string MaskSecrets(const std::string& text);
// A request's URL as a log line shows it: the scheme, the host and the first segment of the path,
// which names the operation; later segments name accounts and keys.
std::string AddressForLog(const std::string& url);

} // namespace nexa
