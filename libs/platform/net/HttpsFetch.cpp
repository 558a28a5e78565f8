/*
 * Runs one blocking HTTPS request on a libcurl handle made for that call and turns the result into
 * an `HttpsAnswer`. GET and POST share `transfer`; a null form is what makes it a GET. While the
 * transfer runs, libcurl's call backs fill one `Received`: header lines and byte counts go to its
 * watch, body bytes to its text. Once it ends, the reasons recorded there are looked at before
 * libcurl's own code. The encoders below build the form text a caller passes to `httpsPost`.
 */
#include "platform/net/HttpsFetch.h"

#include "platform/dynamic/CurlFunctions.h"
#include "platform/net/CurlWatch.h"

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

constexpr char kFetchCertificatesSetting[] = "FABLEMOOR_CA_FILE";
constexpr long kTimeoutSeconds = 30;
constexpr long kConnectSeconds = 15;
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr unsigned kHighNibbleShift = 4;
constexpr unsigned kNibbleMask = 0xF;

// What the call backs share with `transfer`: they reach it through the untyped pointer set as
// WRITEDATA and HEADERDATA, so both options must point at this same type.
struct Received {
    std::string body;
    bool tooLong = false;
    CurlWatch watch;
};

// Any return value other than the full byte count makes libcurl end the transfer with a write
// error.
size_t receiveHeader(char* data, size_t size, size_t count, void* target) {
    static_cast<Received*>(target)->watch.SawHeaderLine(data, size * count);
    return size * count;
}

size_t receive(char* data, size_t size, size_t count, void* target) {
    auto* received = static_cast<Received*>(target);
    const size_t bytes = size * count;
    received->watch.Took(int64_t(bytes));
    // Checked before appending, so the text never grows past the limit: with 8388600 bytes held, 8
    // more still fit and 9 end the transfer.
    if (received->body.size() + bytes > kHttpsBodyLimit) {
        received->tooLong = true;
        return 0; // ends the transfer
    }
    received->body.append(data, bytes);
    return bytes;
}

HttpsAnswer transfer(const std::string& url, const std::string* form, const HttpsHeaders& headers) {
    HttpsAnswer answer;
    const CurlFunctions* curl = curlFunctions();
    if (!curl) {
        answer.error = std::string(kCurlLibrary) + " cannot be loaded";
        return answer;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl->curl_easy_init(),
                                                               curl->curl_easy_cleanup);
    if (!handle) {
        answer.error = "no transfer handle";
        return answer;
    }
    CURL* easy = handle.get();
    Received received;
    curl->curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl->curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    // Keeps libcurl from using signals for its time-outs, which would disturb other threads of the
    // process.
    curl->curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl->curl_easy_setopt(easy, CURLOPT_TIMEOUT, kTimeoutSeconds);
    received.watch.Install(*curl, easy, nullptr, lowSpeedLimit());
    curl->curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 asks that the certificate name the host of the URL; the peer check above covers only the
    // chain of issuers.
    curl->curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const char* trusted = std::getenv(kFetchCertificatesSetting);
    if (trusted && *trusted) curl->curl_easy_setopt(easy, CURLOPT_CAINFO, trusted);
    curl->curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
    curl->curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
    curl->curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, receiveHeader);
    curl->curl_easy_setopt(easy, CURLOPT_HEADERDATA, &received);
    if (form) {
        curl->curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the bytes, so the form must stay unchanged
        // until the transfer has ended.
        curl->curl_easy_setopt(easy, CURLOPT_POSTFIELDS, form->c_str());
        // With the size given, libcurl does not measure the text itself, and a zero byte inside it
        // would not cut it short.
        curl->curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(form->size()));
    }
    curl_slist* list = nullptr;
    // The append copies its text, so the joined temporary may go at the end of the statement. The
    // list itself must last through the transfer.
    for (const auto& [name, value] : headers)
        list = curl->curl_slist_append(list, (name + ": " + value).c_str());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(list, curl->curl_slist_free_all);
    if (list) curl->curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    const CURLcode code = curl->curl_easy_perform(easy);
    // The call back and the watch both end a transfer by making libcurl fail, so `code` would hold
    // only a general write or abort error. Asking them first keeps the precise reason.
    if (received.tooLong) {
        answer.error = "answer too long";
        return answer;
    }
    if (received.watch.TooSlow()) {
        answer.error = "answer too slow";
        return answer;
    }
    if (code != CURLE_OK) {
        answer.error = curl->curl_easy_strerror(code);
        return answer;
    }
    if (!received.watch.HeaderEnded()) {
        answer.error = "answer cut inside its header";
        return answer;
    }
    long status = 0;
    curl->curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // `ok` means a whole answer came, whatever its status: a 404 is `ok` too, so callers must look
    // at `status`.
    answer.ok = true;
    answer.status = static_cast<int>(status);
    answer.body = std::move(received.body);
    return answer;
}

// Plain ranges instead of `isalnum`, whose answer depends on the locale.
bool unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

HttpsAnswer httpsGet(const std::string& url, const HttpsHeaders& headers) {
    return transfer(url, nullptr, headers);
}

HttpsAnswer httpsPost(const std::string& url, const std::string& form, const HttpsHeaders& headers) {
    return transfer(url, &form, headers);
}

// Works byte by byte, so a UTF-8 character of two bytes becomes two escapes. "/" is 0x2F: the high
// nibble 2 and the low nibble 15 give "%2F". The unsigned loop variable keeps bytes from 0x80 up
// from becoming negative indexes.
std::string percentEncode(const std::string& text) {
    std::string encoded;
    for (unsigned char c : text) {
        if (unreserved(c)) {
            encoded += static_cast<char>(c);
            continue;
        }
        encoded += '%';
        encoded += kHexDigits[c >> kHighNibbleShift];
        encoded += kHexDigits[c & kNibbleMask];
    }
    return encoded;
}

// Keys are encoded as well, and pairs follow the map's key order: {"b": "1", "a": "x y"} gives
// "a=x%20y&b=1". No pairs give an empty text.
std::string formEncode(const std::map<std::string, std::string>& pairs) {
    std::string form;
    for (const auto& [key, value] : pairs)
        form += (form.empty() ? "" : "&") + percentEncode(key) + "=" + percentEncode(value);
    return form;
}

} // namespace platform
