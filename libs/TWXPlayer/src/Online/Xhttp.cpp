#include "TWXPlayer/src/Online/Xhttp.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>

bool HeaderNameLess::operator()(const std::string& left, const std::string& right) const {
    return strcasecmp(left.c_str(), right.c_str()) < 0;
}

namespace Xhttp {

const char kContentLength[] = "Content-Length";
const char kConnection[] = "Connection";
const char kProxyAuthenticate[] = "Proxy-Authenticate";
const char kProxyAuthorization[] = "Proxy-Authorization";

namespace {

constexpr int kProtocolSlash = 4;
constexpr char kCrlf[] = "\r\n";
constexpr int kCrlfLength = 2;
constexpr int kHexBase = 16;

// Index of the character at or after `from`, or -1 before the count.
int find(const char* buffer, int count, int from, char wanted) {
    for (int i = from; i < count; ++i)
        if (buffer[i] == wanted) return i;
    return -1;
}

bool crlfAt(const char* text, int count, int at) {
    return at >= 0 && at + 1 < count && text[at] == '\r' && text[at + 1] == '\n';
}

int digit(char c) {
    return c - '0';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return digit(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

int HttpParseStatusLine(const char* buffer, int count, int& major, int& minor, int& status,
                        std::string& reason) {
    if (!buffer) return 0;
    const int slash = find(buffer, count, 0, '/');
    if (slash != kProtocolSlash || std::strncmp(buffer, "HTTP", kProtocolSlash) != 0) return 0;
    const int dot = find(buffer, count, slash, '.');
    if (dot < 0) return 0;
    const int versionEnd = find(buffer, count, dot, ' ');
    if (versionEnd < 0) return 0;
    major = buffer[dot - 1];
    minor = buffer[versionEnd - 1];
    const int codeEnd = find(buffer, count, versionEnd + 1, ' ');
    if (codeEnd < 0) return 0;
    status = 100 * digit(buffer[codeEnd - 3]) + 10 * digit(buffer[codeEnd - 2]) + digit(buffer[codeEnd - 1]);
    const int carriageReturn = find(buffer, count, codeEnd + 1, '\r');
    if (carriageReturn < 0) return 0;
    const int lineFeed = find(buffer, count, carriageReturn, '\n');
    if (lineFeed < 0) return 0;
    reason.assign(buffer + codeEnd + 1, buffer + carriageReturn);
    return lineFeed + 1;
}

int HttpParseHeaders(const char* text, int count, HttpHeaders& headers) {
    headers.clear();
    if (!text) return -1;
    // A status line directly followed by the blank line, as proxies grant a tunnel: no fields.
    if (crlfAt(text, count, 0)) return kCrlfLength;
    int lineStart = 0;
    for (int at = 0; at + 1 < count; ++at) {
        if (!crlfAt(text, count, at)) continue;
        const std::string line(text + lineStart, text + at);
        const size_t separator = line.find(": ");
        if (separator != std::string::npos)
            headers.emplace(line.substr(0, separator), line.substr(separator + 2));
        if (crlfAt(text, count, at + kCrlfLength)) return at + 2 * kCrlfLength;
        lineStart = at + kCrlfLength;
        ++at;
    }
    return -1;
}

int ParseLength(const std::string& text) {
    if (text.empty()) return -1;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + digit(c);
        if (value > INT_MAX) return -1;
    }
    return int(value);
}

int HttpParseResponse(const char* buffer, int count, int& major, int& minor, int& status, std::string& reason,
                      HttpHeaders& headers, int& contentLength, std::string& body) {
    contentLength = 0;
    const int statusLength = HttpParseStatusLine(buffer, count, major, minor, status, reason);
    if (statusLength == 0) {
        PlayerUtility::Log("Xhttp::HttpParseResponse error: parse status line error!\n");
        return -1;
    }
    const int headerLength = HttpParseHeaders(buffer + statusLength, count - statusLength, headers);
    if (headerLength < 0) return -1;
    const int total = statusLength + headerLength;
    const auto length = headers.find(kContentLength);
    if (length == headers.end()) return total;
    contentLength = ParseLength(length->second);
    if (contentLength < 0) {
        contentLength = 0;
        return -1;
    }
    if (total == count)
        PlayerUtility::Log("Xhttp::HttpParseResponse only received Header!\n");
    else
        body.append(buffer + total, buffer + count);
    return total;
}

int HttpWriteMethod(char* output, int size, const char* host, int port, int method, int major, int minor) {
    if (!output) return -1;
    std::string line;
    if (method == METHOD_CONNECT) {
        line = "CONNECT " + std::string(host ? host : "") + ":" + std::to_string(port) + " ";
    } else {
        PlayerUtility::Log(
            "Xhttp::HttpWriteMethod error: unknown method, please implement it in this function!\n");
    }
    line += "HTTP/" + std::to_string(major) + "." + std::to_string(minor) + kCrlf;
    if (int(line.size()) > size || int(line.size()) > kMethodLineLimit) return -1;
    std::memcpy(output, line.data(), line.size());
    return int(line.size());
}

int HttpWriteHeader(char* output, int size, const char* name, const char* value) {
    if (!output || size <= 0) return -1;
    const int written =
        std::snprintf(output, size_t(size), "%s: %s\r\n", name ? name : "", value ? value : "");
    return written < 0 || written >= size ? -1 : written;
}

int HttpWriteEndOfHeaders(char* output, int size) {
    if (!output || size < kCrlfLength) return -1;
    std::memcpy(output, kCrlf, kCrlfLength);
    return kCrlfLength;
}

std::string DecodeChunked(const std::string& body) {
    std::string data;
    size_t at = 0;
    for (;;) {
        const size_t lineEnd = body.find(kCrlf, at);
        if (lineEnd == std::string::npos) break;
        unsigned long long size = 0;
        for (size_t i = at; i < lineEnd; ++i) {
            const int value = hexValue(body[i]);
            if (value < 0) break;
            size = size * kHexBase + unsigned(value);
            if (size > body.size()) break; // already past the data
        }
        const size_t dataStart = lineEnd + kCrlfLength;
        if (size == 0 || size > body.size() - dataStart) break;
        data.append(body, dataStart, size_t(size));
        at = dataStart + size_t(size) + kCrlfLength;
        if (at > body.size()) break;
    }
    return data;
}

} // namespace Xhttp
