/*
 * Appends the text percent-encoded byte by byte, so a space becomes %20 and a '/' becomes %2F; it
 * therefore suits single URL parts rather than a whole address.
 */
#include "twwebtools/EncodeUrl.h"

#include "HexDigits.h"

#include <cstring>

namespace twwt {
namespace {

constexpr char kUnreserved[] = "-._~";

// ASCII letters and digits, whatever the locale.
bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool EncodeUrl(const std::string& text, std::string& output) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // strchr would match its terminator for a zero byte, which has to become %00 instead.
        if (isLetterOrDigit(c) || (c != '\0' && std::strchr(kUnreserved, c))) {
            output += c;
        } else {
            output += '%';
            output += hex::High(byte);
            output += hex::Low(byte);
        }
    }
    return true;
}

} // namespace twwt
