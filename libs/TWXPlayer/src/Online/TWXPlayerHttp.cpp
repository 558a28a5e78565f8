/*
 * Builds HTTP requests as text and moves each exchange forward one step per UpdateRequest call.
 * The send methods check their input, store the request through Begin and start the proxy;
 * UpdateRequest then connects, sends, collects the header and fills the body. Complete and Fail
 * both close the connection and leave the result in state_. The body is allocated from the
 * announced length, so the header has to be parsed before a body byte is stored.
 */
#include "TWXPlayer/src/Online/TWXPlayerHttp.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/TWXProxy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string.h>

namespace {

constexpr char kBodyLimitSetting[] = "FABLEMOOR_PLAYER_BODY_LIMIT";
constexpr char kFormType[] = "application/x-www-form-urlencoded";
constexpr char kBoundary[] = "----TW_HTTP_POST_AVI";
constexpr char kTransferEncoding[] = "Transfer-Encoding";

std::string text(const char* value) {
    return value ? value : "";
}

} // namespace

// The setting is read anew on each call. If it is absent or does not parse to a positive number,
// the default of 8 << 20 = 8388608 bytes holds.
int TWXPlayerHttp::BodyLimit() {
    const char* setting = std::getenv(kBodyLimitSetting);
    const int limit = setting ? Xhttp::ParseLength(setting) : -1;
    return limit > 0 ? limit : kDefaultBodyLimit;
}

TWXPlayerHttp::TWXPlayerHttp(const char* server, const char* scriptVersion, const char* path, bool secure)
    : scriptVersion_(text(scriptVersion)), path_(text(path)), secure_(secure) {
    const std::string address = text(server);
    const size_t colon = address.find(':');
    // Without a colon, find gives npos and substr takes the whole text as the host. "host:8080"
    // gives "host" and port 8080.
    host_ = address.substr(0, colon);
    portDefaulted_ = colon == std::string::npos;
    port_ = portDefaulted_ ? (secure ? kSecurePort : kPlainPort)
                           : uint16_t(std::atoi(address.c_str() + colon + 1));
    serverPort_ = port_;
    proxy_.reset(new TWXProxy(host_.c_str(), port_, this, secure));
}

TWXPlayerHttp::~TWXPlayerHttp() {
    // The proxy was given a pointer to this object, so it is stopped while the buffers still
    // exist.
    CancelRequest();
}

const char* TWXPlayerHttp::GetSendBuffer() {
    // The pointer holds until request_ is replaced or cleared, so the request must stay untouched
    // while it is being sent.
    return request_.data();
}

int TWXPlayerHttp::GetSendLength() {
    return int(request_.size());
}

void TWXPlayerHttp::OnReceiveContent(const char* data, int length) {
    // Only makes room; the bytes come through CopyContent. The extra zero byte ends the body as a
    // C string, and bodyLength_ does not count it.
    body_.assign(size_t(length) + 1, '\0');
    bodyLength_ = length;
}

void TWXPlayerHttp::CopyContent(const char* source, int offset, int count) {
    // A block that does not fit is dropped whole, not cut. The sum is taken in size_t so that it
    // cannot overflow an int.
    if (count <= 0 || offset < 0 || size_t(offset) + size_t(count) > body_.size()) return;
    std::memcpy(body_.data() + offset, source, size_t(count));
}

uint16_t TWXPlayerHttp::PortFor(bool secure) const {
    if (!portDefaulted_) return serverPort_;
    // A port given in the server text applies to both kinds of request. With a defaulted port, 443
    // needs both the request and the object to be secure; a secure request on a plain object goes
    // to 80.
    return secure && secure_ ? kSecurePort : kPlainPort;
}

void TWXPlayerHttp::ChoosePort(bool secure) {
    port_ = PortFor(secure);
}

void TWXPlayerHttp::Begin(std::string request, bool post) {
    // Replacing the request and clearing the old body makes GetContent null until the new answer's
    // header announces a body.
    request_ = std::move(request);
    isPost_ = post;
    Start();
    body_.clear();
    bodyLength_ = 0;
}

bool TWXPlayerHttp::sendByGet(const char* path, const char* query, bool secure, Version version) {
    PlayerUtility::Log("TWXPlayerHttp::sendByGet()\n");
    if (!path || !query) {
        PlayerUtility::Log("TWXPlayerHttp::sendByGet() invalid parameters\n");
        return false;
    }
    std::string request = "GET " + std::string(path) + "?" + query;
    if (version == WITH_VERSION) request += "&v=" + scriptVersion_;
    request += " HTTP/1.1\r\nHost: " + host_;
    // Uses the port of the server text, not port_, which ChoosePort may change. A port other than
    // 80 and 443 is named only in requests without the version.
    if (version == WITHOUT_VERSION && serverPort_ != kPlainPort && serverPort_ != kSecurePort)
        request += ":" + std::to_string(serverPort_);
    request += Xhttp::kHeaderEnd;
    // The request must stay below 1024 bytes. Refusing it before Begin leaves the previous
    // exchange and its body as they were.
    if (request.size() >= size_t(kRequestBuffer)) {
        PlayerUtility::Log("TWXPlayerHttp::sendByGet() invalid parameters\n");
        return false;
    }
    ChoosePort(secure);
    Begin(std::move(request), false);
    return true;
}

bool TWXPlayerHttp::sendByPost(const char* path, const char* form, bool secure) {
    if (!form) {
        PlayerUtility::Log("TWXPlayerHttp::sendByPost()\n");
        PlayerUtility::Log("TWXPlayerHttp::sendByPost() invalid parameters\n");
        return false;
    }
    // The version becomes one more form field, and the null content type selects the form type in
    // the general overload.
    const std::string extended = std::string(form) + "&v=" + scriptVersion_;
    return sendByPost(path, extended.c_str(), nullptr, secure);
}

bool TWXPlayerHttp::sendByPost(const char* path, const char* body, const char* contentType, bool secure) {
    PlayerUtility::Log("TWXPlayerHttp::sendByPost()\n");
    if (!path || !body) {
        PlayerUtility::Log("TWXPlayerHttp::sendByPost() invalid parameters\n");
        return false;
    }
    const std::string content = body;
    const std::string header = "POST " + std::string(path) + " HTTP/1.1\r\nHost: " + host_ +
                               "\r\nContent-type: " + (contentType ? contentType : kFormType) +
                               "\r\nContent-length: " + std::to_string(content.size()) + Xhttp::kHeaderEnd;
    // Only the header is held to the request limit; the body may be longer.
    if (header.size() >= size_t(kRequestBuffer)) {
        PlayerUtility::Log("TWXPlayerHttp::sendByPost() invalid parameters\n");
        return false;
    }
    ChoosePort(secure);
    Begin(header + content, true);
    return true;
}

bool TWXPlayerHttp::sendFileByPost(const char* url, const char* query, const char* file, int& length,
                                   const char* fileName) {
    if (!url || !query || (!file && length > 0) || length < 0) return false;
    const std::string address = url;
    // Cuts the host out between the second and third slash. If the slashes sit at 5, 6 and 11, the
    // host starts at 7 and has 11 - 6 - 1 = 4 characters. Without a third slash it runs to the
    // end, and without a second it is empty.
    const size_t first = address.find('/');
    const size_t second = first == std::string::npos ? first : address.find('/', first + 1);
    const size_t end = second == std::string::npos ? second : address.find('/', second + 1);
    const std::string host = second == std::string::npos ? "" : address.substr(second + 1, end - second - 1);
    const std::string body = "--" + std::string(kBoundary) +
                             "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                             text(fileName) + "\"\r\nContent-Type: video/avi\r\n\r\n" +
                             std::string(file ? file : "", size_t(length)) + "\r\n--" + kBoundary + "--\r\n";
    const std::string header = "POST " + address + "?" + query + "&v=" + scriptVersion_ +
                               " HTTP/1.1\r\nHost: " + host +
                               "\r\nAccept: */*\r\nContent-Type: multipart/form-data; boundary=" + kBoundary +
                               "\r\nContent-length: " + std::to_string(body.size()) +
                               "\r\nProxy-Connection: Keep-Alive\r\nPragma: no-cache\r\n\r\n";
    // On success the caller's file length is overwritten with the size of the whole request,
    // header and multipart body together.
    length = int(header.size() + body.size());
    Begin(header + body, true);
    return true;
}

bool TWXPlayerHttp::downloadFile(const char* host, const char* path, const char* cookie, const char* referer,
                                 int rangeStart, int rangeEnd) {
    PlayerUtility::Log("TWXPlayerHttp::downloadFile()\n");
    // The host argument only fills the Host line; the connection itself goes to host_ and port_.
    std::string request = "GET " + text(path) + " HTTP/1.1\r\nHost:" + text(host) + "\r\n";
    if (referer) request += "Referer:" + std::string(referer) + "\r\n";
    request += "Accept:*/*\r\nUser-Agent:Mozilla/4.0 (compatible; MSIE 5.00; Windows "
               "98)\r\nConnection:Keep-Alive\r\n";
    if (cookie) request += "Cookie: " + std::string(cookie) + "\r\n";
    // A negative start asks for the whole file. 100 and 199 give "bytes=100-199", while an end
    // below the start leaves the range open, as in "bytes=100-".
    if (rangeStart >= 0) {
        request += "Range: bytes=" + std::to_string(rangeStart) + "-";
        if (rangeEnd >= rangeStart) request += std::to_string(rangeEnd);
        request += "\r\n";
    }
    request += "\r\n";
    if (request.size() >= size_t(kRequestBuffer)) return false;
    Begin(std::move(request), false);
    return true;
}

void TWXPlayerHttp::Start() {
    state_ = STATE_CONNECTING;
    startMs_ = PlayerUtility::GetTimeMs();
    proxy_->Start();
}

void TWXPlayerHttp::CancelRequest() {
    if (proxy_) proxy_->Stop();
    request_.clear();
    body_.clear();
    bodyLength_ = 0;
}

bool TWXPlayerHttp::GetHeader(const char* name, std::string& value) const {
    const auto found = headers_.find(text(name));
    if (found == headers_.end()) return false;
    value = found->second;
    return true;
}

int TWXPlayerHttp::GetSendPercentage() const {
    return proxy_ ? proxy_->GetSendPercentage() : 0;
}

void TWXPlayerHttp::Complete() {
    // The body and headers stay readable after the connection is closed.
    state_ = STATE_COMPLETE;
    proxy_->Close();
}

void TWXPlayerHttp::Fail(const char* line, bool timedOut) {
    PlayerUtility::Log("TWXPlayerHttp: %s\n", line);
    state_ = STATE_FAILED;
    timedOut_ = timedOut;
    proxy_->Close();
}

int64_t TWXPlayerHttp::ElapsedMs() const {
    // The subtraction is cut to 32 bits before widening, so a clock that wraps during the exchange
    // still gives the true elapsed time.
    return int64_t(uint32_t(PlayerUtility::GetTimeMs() - startMs_));
}

bool TWXPlayerHttp::OutOfTime() {
    if (ElapsedMs() >= kDeadlineMs) {
        Fail("the exchange took too long", true);
        return true;
    }
    // Speed is judged only once the request has gone, because speed_ is set up on entering
    // STATE_HEADER.
    if (state_ >= STATE_HEADER && speed_.TooSlow(received_ + bodyReceived_, ElapsedMs())) {
        Fail("the answer comes too slowly", true);
        return true;
    }
    return false;
}

void TWXPlayerHttp::UpdateRequest() {
    // The limits are tested before the step, so an exchange past its deadline does no more network
    // work. Idle, complete and failed states are exempt.
    if (state_ >= STATE_CONNECTING && state_ <= STATE_BODY && OutOfTime()) return;
    switch (state_) {
    case STATE_CONNECTING:
        if (host_.empty()) {
            Fail("no host");
            return;
        }
        if (proxy_->Connect(host_.c_str(), port_) == 1) state_ = STATE_SENDING;
        if (proxy_->HasError()) Fail("no connection");
        return;
    case STATE_SENDING: {
        const int sent = proxy_->Send(GetSendBuffer(), GetSendLength());
        if (sent > 0) {
            state_ = STATE_HEADER;
            received_ = 0;
            // The end of the answer is found by comparing bodyReceived_ with bodyLength_. Both
            // must start at zero, or an answer without a body would not complete; Start called on
            // its own does not clear them.
            bodyLength_ = 0;
            bodyReceived_ = 0;
            speed_ = platform::SpeedWatch::For(platform::lowSpeedLimit(), ElapsedMs());
        } else if (sent != TWXProxy::kNotReady || proxy_->HasError()) {
            Fail("the request could not be sent");
        }
        return;
    }
    case STATE_HEADER:
        ReceiveHeader();
        return;
    case STATE_BODY:
        ReceiveBody();
        return;
    case STATE_COMPLETE:
        // STATE_COMPLETE lasts until the next call, so the owner has to look for it between two
        // calls. STATE_FAILED stays until a new start.
        state_ = STATE_IDLE;
        return;
    default:
        return;
    }
}

// Nothing more to read: a close before the answer is whole, or a broken connection, fails at once.
bool TWXPlayerHttp::Received(int count) {
    // Any other negative count means nothing has come yet: the result is false, but the exchange
    // goes on.
    if (count > 0) return true;
    if (count == 0) Fail("the peer closed the connection before the answer was whole");
    if (count == TWXProxy::kBroken) Fail("the connection broke");
    return false;
}

void TWXPlayerHttp::ReceiveHeader() {
    if (received_ == 0) std::memset(receive_, 0, sizeof receive_);
    // Each block is added after the earlier ones, so a header may arrive over several calls.
    const int count = proxy_->Recv(receive_ + received_, kReceiveBuffer - received_);
    if (!Received(count)) return;
    received_ += count;
    PlayerUtility::Log("TWXPlayerHttp::UpdateRequest received %d\n", count);
    // The whole buffer is searched, not just the new block, since the end mark may be split
    // between two blocks.
    if (!memmem(receive_, size_t(received_), Xhttp::kHeaderEnd, Xhttp::kHeaderEndLength)) {
        if (received_ >= kReceiveBuffer) Fail("the header does not fit its buffer");
        return;
    }
    int major = 0, minor = 0, contentLength = 0;
    std::string ignoredBody;
    const int headerLength = Xhttp::HttpParseResponse(receive_, received_, major, minor, status_, reason_,
                                                      headers_, contentLength, ignoredBody);
    if (headerLength < 1) {
        PlayerUtility::Log("TWXPlayerHttp::UpdateRequest parse http response error!\n");
        Fail("the header does not parse");
        return;
    }
    // Refused before OnReceiveContent, so the announced length cannot cause an allocation above
    // the limit.
    if (contentLength > BodyLimit()) {
        PlayerUtility::Log("TWXPlayerHttp::UpdateRequest body of %d bytes refused\n", contentLength);
        Fail("the body is too long");
        return;
    }
    // The last header block may already hold body bytes. With 1000 received and a 300-byte header,
    // 700 are present: a length of 500 keeps 500 and completes, a length of 2000 keeps 700 and
    // goes on in STATE_BODY.
    const int present = received_ - headerLength;
    std::string encoding;
    // Without a length only an empty answer can be whole: a chunked body or one that runs until the
    // peer closes cannot be read here.
    if (GetHeader(kTransferEncoding, encoding) || (contentLength < 1 && present > 0)) {
        Fail("an answer without a length is not read");
        return;
    }
    if (contentLength >= 1) {
        // Must come before CopyContent, which drops whatever does not fit in body_. It also sets
        // the bodyLength_ compared below.
        OnReceiveContent(receive_ + headerLength, contentLength);
        CopyContent(receive_ + headerLength, 0, std::min(present, contentLength));
    }
    // Bytes past the announced length are dropped.
    bodyReceived_ = std::min(present, std::max(contentLength, 0));
    if (bodyReceived_ == bodyLength_) {
        Complete();
        return;
    }
    PlayerUtility::Log("TWXPlayerHttp: continue receive\n");
    state_ = STATE_BODY;
}

void TWXPlayerHttp::ReceiveBody() {
    // The header has been parsed by now, so the buffer is reused from its start for each block.
    std::memset(receive_, 0, sizeof receive_);
    const int count = proxy_->Recv(receive_, kReceiveBuffer);
    if (!Received(count)) return;
    PlayerUtility::Log("TWXPlayerHttp::UpdateRequest received %d\n", count);
    if (body_.empty()) return;
    // Cuts the last block to what is still missing: with 900 of 1000 bytes stored, a block of 300
    // adds 100 and completes the exchange.
    const int kept = std::max(0, std::min(count, bodyLength_ - bodyReceived_));
    CopyContent(receive_, bodyReceived_, kept);
    bodyReceived_ += kept;
    if (bodyReceived_ == bodyLength_) Complete();
}
