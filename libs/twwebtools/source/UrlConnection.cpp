/*
 * Carries out one HTTP request at a time on a thread of its own, using a libcurl handle that is
 * kept from one request to the next. AttachRequest takes a reference to the request, StartRequest
 * sets the handle up and starts the thread, and libcurl then feeds OnHeader and OnBody until
 * Finish stores the result, tells the observer and lets the request go. Cancelling just raises a
 * flag that the callbacks look at. The running state marks the time in which the response belongs
 * to the transfer thread.
 */
#include "twwebtools/UrlConnection.h"

#include "twwebtools/Log.h"
#include "twwebtools/Thread.h"
#include "twwebtools/TwWebTools.h"
#include "twwebtools/UrlConnectionObserver.h"
#include "twwebtools/UrlRequest.h"

#include "platform/dynamic/CurlFunctions.h"
#include "platform/net/CurlWatch.h"

#include <cstring>
#include <strings.h>

namespace twwt {
namespace {

constexpr int32_t kFirstHttpError = 400;
constexpr char kFirstVisible = '!';
constexpr char kLastVisible = '~';
constexpr char kSecureScheme[] = "https://";

// Spaces, control characters and bytes outside ASCII all count as invisible, whether char is
// signed or not.
bool isVisible(char c) {
    return c >= kFirstVisible && c <= kLastVisible;
}

// Cuts invisible characters from both ends and keeps those inside: " a b\r\n" becomes "a b". Input
// without a visible character gives an empty string, because the second loop stops at begin.
std::string trimmed(const char* bytes, size_t length) {
    size_t begin = 0;
    while (begin < length && !isVisible(bytes[begin]))
        ++begin;
    while (length > begin && !isVisible(bytes[length - 1]))
        --length;
    return std::string(bytes + begin, length - begin);
}

bool isSecure(const std::string& url) {
    return url.size() >= sizeof(kSecureScheme) - 1 &&
           strncasecmp(url.c_str(), kSecureScheme, sizeof(kSecureScheme) - 1) == 0;
}

// Translates libcurl's codes into the connection's own error numbers; results without a number of
// their own, such as a failed write, become ERROR_OTHER.
int32_t errorOf(int result) {
    switch (result) {
    case CURLE_UNSUPPORTED_PROTOCOL:
        return 2;
    case CURLE_URL_MALFORMAT:
        return 3;
    case CURLE_TOO_MANY_REDIRECTS:
        return 4;
    case CURLE_COULDNT_RESOLVE_HOST:
        return 5;
    case CURLE_COULDNT_CONNECT:
        return 6;
    case CURLE_OPERATION_TIMEDOUT:
        return 7;
    case CURLE_SSL_CONNECT_ERROR:
        return 8;
    default:
        return UrlConnection::ERROR_OTHER;
    }
}

} // namespace

// Owns the handle and the header list. libcurl does not copy that list, so it has to live as long
// as a transfer may use it.
struct UrlConnection::Transfer {
    explicit Transfer(const platform::CurlFunctions& curl) : curl(curl) {}

    const platform::CurlFunctions& curl;
    CURL* handle = nullptr;
    curl_slist* headers = nullptr;
    platform::CurlWatch watch;

    ~Transfer() {
        curl.curl_slist_free_all(headers);
        if (handle) curl.curl_easy_cleanup(handle);
    }
};

UrlConnection::UrlConnection(const CreationSettings& settings) : settings_(settings) {}

UrlConnection::~UrlConnection() {
    // The thread goes first, because it uses the file, the request and the transfer that are let
    // go after it.
    thread_.reset(); // waits for a transfer still finishing
    if (output_) std::fclose(output_);
    if (request_) request_->Release();
}

// Refuses a second request until the first has been let go. That also holds inside a callback made
// by Finish, where the old request is still attached. The previous response is destroyed here, so
// pointers to it end with this call.
bool UrlConnection::AttachRequest(UrlRequest* request, UrlConnectionObserver* observer) {
    if (!request || request_ || state_ == STATE_RUNNING) return false;
    request->AddRef();
    request_ = request;
    observer_ = observer;
    response_.reset();
    lastError_ = ERROR_NONE;
    state_ = STATE_READY;
    return true;
}

// Ends an attempt that got no as far as a transfer, and returns false so that StartRequest can
// return its result directly. The observer is called on the caller's thread, and its response
// pointer is null if the attempt ended before a response was made.
bool UrlConnection::Fail() {
    if (request_) {
        request_->SetState(UrlRequest::STATE_FAILED);
        request_->Release();
        request_ = nullptr;
    }
    lastError_ = ERROR_NOT_STARTED;
    state_ = STATE_ERROR;
    if (observer_) observer_->OnError(response_.get(), ERROR_NOT_STARTED);
    return false;
}

bool UrlConnection::StartRequest() {
    const platform::CurlFunctions* curl = platform::curlFunctions();
    if (!transfer_ && curl) {
        // Made once and kept, so later requests can use the connections libcurl holds open in the
        // handle.
        transfer_ = std::make_unique<Transfer>(*curl);
        transfer_->handle = curl->curl_easy_init();
    }
    // A request that has failed is not ready; SetUrl has to be called on it before it can run
    // again.
    if (state_ != STATE_READY || !request_ || !transfer_ || !transfer_->handle ||
        request_->GetState() != UrlRequest::STATE_READY)
        return Fail();
    // Replacing the old Thread object waits for its thread to end, so the fields reset below are
    // no longer in use by it.
    thread_ = std::make_unique<Thread>(&UrlConnection::RunTransfer, this, nullptr, "UrlConnectionThread");
    cancel_ = false;
    received_ = 0;
    tooLarge_ = false;
    headerLines_.clear();
    if (!response_) response_ = std::make_unique<UrlResponse>();
    response_->body_.SetSize(0);
    response_->fields_.clear();
    response_->success_ = false;
    const std::string& path = request_->GetOutputPath();
    if (!path.empty()) {
        // Opening the file empties it before anything has been received, so the earlier content is
        // gone even if the transfer fails.
        output_ = std::fopen(path.c_str(), "wb");
        if (!output_) {
            Log(LOG_MINOR, "Could not open file %s for UrlRequest, request cancelled", path.c_str());
            return Fail();
        }
    }

    CURL* handle = transfer_->handle;
    // Clears the options of the previous request but keeps open connections. It also drops the
    // handle's pointer to the old header list, which is why that list can be freed further down.
    curl->curl_easy_reset(handle);
    const int32_t method = request_->GetMethod();
    const std::string& data = request_->GetData();
    std::string url = request_->GetUrl();
    if ((method == UrlRequest::METHOD_GET || method == UrlRequest::METHOD_HEAD) && !data.empty()) {
        // The query may carry an access token: the line names the address alone.
        Log(LOG_VERBOSE, "Setting url resquest : %s", url.c_str());
        // GET and HEAD carry their data in the query: address "/a" with data "k=v" asks for
        // "/a?k=v".
        url += "?" + data;
    }
    curl->curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // Port 0 leaves the choice to the address and its scheme.
    if (request_->GetPort() != 0) curl->curl_easy_setopt(handle, CURLOPT_PORT, long(request_->GetPort()));
    if (method == UrlRequest::METHOD_HEAD) curl->curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    if (method == UrlRequest::METHOD_GET) curl->curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    if (method == UrlRequest::METHOD_POST) {
        // The request keeps its data unchanged while it runs.
        curl->curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // The explicit size lets data with zero bytes in it go out whole. Unlike the address,
        // which libcurl copies, the data is used in place.
        curl->curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, long(data.size()));
        curl->curl_easy_setopt(handle, CURLOPT_POSTFIELDS, data.c_str());
    }
    curl->curl_slist_free_all(transfer_->headers);
    transfer_->headers = nullptr;
    for (const std::string& line : request_->GetHeaders())
        transfer_->headers = curl->curl_slist_append(transfer_->headers, line.c_str());
    // Without it the transfer library holds a large body back for a second, waiting for a "100
    // Continue" that servers need not send.
    if (method == UrlRequest::METHOD_POST)
        transfer_->headers = curl->curl_slist_append(transfer_->headers, "Expect:");
    if (transfer_->headers) curl->curl_easy_setopt(handle, CURLOPT_HTTPHEADER, transfer_->headers);
    curl->curl_easy_setopt(handle, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    // Its progress call back is what lets a cancel, the stall or the low-speed limit end a transfer
    // that receives nothing.
    transfer_->watch.Install(*curl, handle, &cancel_, settings_.lowSpeed, settings_.stallTime);
    // Keeps libcurl from using signals for its timeouts, which does not work with several threads.
    curl->curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    if (settings_.followRedirects) curl->curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl->curl_easy_setopt(handle, CURLOPT_MAXREDIRS, long(settings_.maxRedirects));
    // An address with another scheme ends with the unsupported protocol result, which errorOf
    // turns into 2.
    curl->curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request made over TLS is never redirected to plain HTTP.
    curl->curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR,
                           isSecure(request_->GetUrl()) ? "https" : "http,https");
    curl->curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &UrlConnection::OnBody);
    curl->curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl->curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &UrlConnection::OnHeader);
    curl->curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    if (settings_.useAcceptEncoding)
        curl->curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, settings_.acceptEncoding.c_str());
    curl->curl_easy_setopt(handle, CURLOPT_MAXCONNECTS, long(settings_.maxConnections));
    curl->curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, long(settings_.connectTimeout));
    // This limit covers the whole transfer in seconds, connecting included.
    curl->curl_easy_setopt(handle, CURLOPT_TIMEOUT, long(settings_.deadline));
    // A body kept in memory that says it is longer than the limit is refused before it comes; a HEAD
    // request asks for that length and gets no body.
    if (!output_ && method != UrlRequest::METHOD_HEAD)
        curl->curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(settings_.bodyLimit));
    const std::string& trusted = TwWebTools::GetTrustedCertificatesFile();
    if (!trusted.empty()) curl->curl_easy_setopt(handle, CURLOPT_CAINFO, trusted.c_str());

    // Both states are set before the start because Finish, on the new thread, writes the final
    // ones. Set afterwards, they could overwrite the result of a quick transfer.
    request_->SetState(UrlRequest::STATE_RUNNING);
    state_ = STATE_RUNNING;
    thread_->Start(settings_.threadPriority);
    if (thread_->GetState() == Thread::STATE_FAILED) {
        // No thread will call Finish, so it is called here: the observer gets ERROR_OTHER and the
        // request is let go as after any failed transfer.
        Finish(CURLE_FAILED_INIT);
        return false;
    }
    return true;
}

// Returns at once. The state stays running until the transfer has noticed the flag and Finish is
// through.
void UrlConnection::CancelRequest() {
    if (state_ == STATE_RUNNING) cancel_ = true;
}

void UrlConnection::EndTransfer() {
    CancelRequest();
    if (thread_) thread_->Join();
}

// Gives null while the transfer thread may still write the response. This includes callbacks from
// Finish, so an observer has to use the pointer it is handed.
const UrlResponse* UrlConnection::GetUrlResponse() const {
    return state_ == STATE_RUNNING ? nullptr : response_.get();
}

void UrlConnection::RunTransfer(void* connection, void*) {
    auto* self = static_cast<UrlConnection*>(connection);
    self->Finish(self->transfer_->curl.curl_easy_perform(self->transfer_->handle));
}

void UrlConnection::Finish(int result) {
    // Closed before the observer is called, so that buffered bytes are in the file when it looks.
    if (output_) {
        std::fclose(output_);
        output_ = nullptr;
    }
    if (tooLarge_)
        Log(LOG_MINOR, "An answer longer than %lld bytes was refused", (long long)settings_.bodyLimit);
    if (result == CURLE_OK && !transfer_->watch.HeaderEnded()) {
        // The peer closed before the blank line that ends the header: nothing of it can be trusted.
        Log(LOG_MINOR, "The answer ended inside its header");
        result = CURLE_RECV_ERROR;
    }
    bool failed = result != CURLE_OK;
    // A cancelled request reports to nobody. If the cancel comes after the last byte, the result
    // is still recorded as a success, just without the call.
    UrlConnectionObserver* observer = cancel_ ? nullptr : observer_;
    if (!failed) {
        long code = 0;
        transfer_->curl.curl_easy_getinfo(transfer_->handle, CURLINFO_RESPONSE_CODE, &code);
        response_->code_ = int32_t(code);
        CollectHeaderFields();
        // With failOnHttpError set, a 404 is reported through OnError with ERROR_NONE, and the
        // request is marked failed while the connection goes idle. Without it, the same 404
        // reaches OnSuccess.
        failed = settings_.failOnHttpError && code >= kFirstHttpError;
        response_->success_ = !failed;
        lastError_ = ERROR_NONE;
        if (observer && failed) observer->OnError(response_.get(), ERROR_NONE);
        if (observer && !failed) observer->OnSuccess(response_.get());
    } else {
        response_->success_ = false;
        // A transfer ended by the watch would come back as an abort, so it is reported as a
        // timeout, 7.
        lastError_ = errorOf(transfer_->watch.TooSlow() ? CURLE_OPERATION_TIMEDOUT : result);
        if (observer) observer->OnError(response_.get(), lastError_);
    }
    request_->SetState(failed ? UrlRequest::STATE_FAILED : UrlRequest::STATE_READY);
    // Gives back the reference from AttachRequest. The request may be deleted from here on, so its
    // state is set before.
    request_->Release();
    request_ = nullptr;
    state_ = result != CURLE_OK ? STATE_ERROR : STATE_IDLE;
}

// Splits each line at its first colon: "Content-Type: text/html" gives the value "text/html".
// Lines without a colon, such as the status line, and fields without a value are left out; a
// repeated name keeps its last value.
void UrlConnection::CollectHeaderFields() {
    for (const std::string& line : headerLines_) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        size_t valueStart = colon;
        while (valueStart < line.size() && (line[valueStart] == ':' || !isVisible(line[valueStart])))
            ++valueStart;
        if (valueStart >= line.size()) continue;
        const std::string name = trimmed(line.data(), colon);
        const std::string value = line.substr(valueStart);
        Log(LOG_VERBOSE, "Adding Header %s = %s", name.c_str(), value.c_str());
        response_->fields_[name] = value;
    }
}

size_t UrlConnection::OnHeader(char* bytes, size_t size, size_t count, void* connection) {
    auto* self = static_cast<UrlConnection*>(connection);
    // Returning fewer bytes than were offered makes libcurl end the transfer.
    if (self->cancel_) return 0;
    // The watch gets the raw bytes, because trimming would remove the line end.
    self->transfer_->watch.SawHeaderLine(bytes, size * count);
    const std::string line = trimmed(bytes, size * count);
    if (line.compare(0, 4, "HTTP") == 0)
        self->headerLines_.clear(); // a new status line, also after a redirect
    self->headerLines_.push_back(line);
    return size * count;
}

size_t UrlConnection::OnBody(char* bytes, size_t size, size_t count, void* connection) {
    auto* self = static_cast<UrlConnection*>(connection);
    if (self->cancel_) return 0;
    size_t taken = size * count;
    if (self->output_) {
        taken = std::fwrite(bytes, 1, taken, self->output_);
    } else if (self->received_ + int64_t(taken) > self->settings_.bodyLimit) {
        self->tooLarge_ = true; // decoded bytes count: a small compressed answer may unpack to a huge one
        taken = 0;
    } else {
        // If the buffer cannot take the piece, 0 goes back and the transfer fails.
        taken = self->response_->body_.AppendData(bytes, taken) ? taken : 0;
    }
    self->received_ += int64_t(taken);
    self->transfer_->watch.Took(int64_t(taken));
    return taken;
}

} // namespace twwt
