/*
 * Performs HTTP transfers with libcurl, reached through a table of functions. Both ways in use
 * perform: fetchUrl blocks and collects the body in a string, while a UrlConnection runs it on its
 * own thread and posts each chunk and the outcome to the main run loop. Posted calls look up the
 * delegate in the shared State when they run, so a cancel silences those already queued. Cookies
 * are common to all transfers.
 */
#include "platform/url/UrlConnection.h"

#include "platform/app/RunLoop.h"

#include "platform/dynamic/CurlFunctions.h"
#include "platform/net/CurlWatch.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace platform {
namespace {

constexpr char kConnectionCertificatesSetting[] = "FABLEMOOR_CA_FILE";
constexpr long kMillisecondsPerSecond = 1000;

// The one cookie store every request shares, with the locks curl asks for.
class CookieStore {
public:
    explicit CookieStore(const CurlFunctions& curl) : curl_(curl) {
        share_ = curl_.curl_share_init();
        curl_.curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        // Transfers on several threads use the store at once, so curl must be given locks; the
        // user data set below hands this object back to them.
        curl_.curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, lock);
        curl_.curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, unlock);
        curl_.curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    }
    ~CookieStore() { curl_.curl_share_cleanup(share_); }

    CURLSH* share() const { return share_; }
    void forget() {
        // Cookie commands need an easy handle; one attached to the share clears the common store,
        // not just its own cookies.
        CURL* easy = curl_.curl_easy_init();
        curl_.curl_easy_setopt(easy, CURLOPT_SHARE, share_);
        curl_.curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
        curl_.curl_easy_cleanup(easy);
    }

private:
    static void lock(CURL*, curl_lock_data, curl_lock_access, void* store) {
        static_cast<CookieStore*>(store)->mutex_.lock();
    }
    static void unlock(CURL*, curl_lock_data, void* store) {
        static_cast<CookieStore*>(store)->mutex_.unlock();
    }

    const CurlFunctions& curl_;
    CURLSH* share_;
    std::mutex mutex_;
};

CookieStore& cookies(const CurlFunctions& curl) {
    // Built at the first call, under the language's thread-safe initialisation. The table passed
    // then is kept by reference, and later arguments are not used.
    static CookieStore store(curl);
    return store;
}

using Sink = size_t (*)(char*, size_t, size_t, void*);

// What one transfer's body call back needs: the caller's sink and the body cap.
struct CappedSink {
    Sink sink;
    void* target;
    int64_t maxBody;
    CurlWatch watch;
    int64_t received = 0;
    bool tooLong = false;

    static size_t Header(char* bytes, size_t size, size_t count, void* capped) {
        static_cast<CappedSink*>(capped)->watch.SawHeaderLine(bytes, size * count);
        // Any other count would make curl end the transfer.
        return size * count;
    }
    static size_t Body(char* bytes, size_t size, size_t count, void* capped) {
        auto* self = static_cast<CappedSink*>(capped);
        // Counted before the test, so the chunk that crosses the cap is dropped whole. With a cap
        // of 100 and chunks of 60, the sink gets the first; the second makes 120 and ends the
        // transfer.
        self->received += int64_t(size * count);
        self->watch.Took(int64_t(size * count));
        if (self->received > self->maxBody) {
            self->tooLong = true;
            return 0; // ends the transfer
        }
        return self->sink(bytes, size, count, self->target);
    }
};

// Runs the request; the sink gets the body as it comes, `stop` ends it early.
UrlReply perform(const UrlRequest& request, Sink sink, void* target, const std::atomic<bool>* stop) {
    UrlReply reply;
    const CurlFunctions* curl = curlFunctions();
    if (!curl) {
        reply.error = std::string(kCurlLibrary) + " cannot be loaded";
        return reply;
    }
    CURL* easy = curl->curl_easy_init();
    if (!easy) {
        reply.error = "no connection could be made";
        return reply;
    }
    CappedSink capped{sink, target, request.maxBodyBytes, CurlWatch()};
    char message[CURL_ERROR_SIZE] = {};
    curl->curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl->curl_easy_setopt(easy, CURLOPT_SHARE, cookies(*curl).share());
    curl->curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    // Transfers run on worker threads, where curl's use of signals for timeouts would affect the
    // whole process.
    curl->curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, message);
    curl->curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                           long(request.connectTimeoutSeconds * kMillisecondsPerSecond));
    curl->curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(request.timeoutSeconds * kMillisecondsPerSecond));
    // Refuses a length announced beforehand; CappedSink::Body counts what really comes, for
    // answers that announce none.
    curl->curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
    curl->curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // When set, this file takes the place of curl's default certificate bundle.
    if (const char* file = std::getenv(kConnectionCertificatesSetting))
        curl->curl_easy_setopt(easy, CURLOPT_CAINFO, file);
    curl_slist* headers = nullptr;
    if (request.method == "POST") {
        curl->curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying, so the request must outlive the transfer. The
        // explicit size lets the body contain zero bytes.
        curl->curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
        curl->curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
        headers = curl->curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
        curl->curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }
    curl->curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CappedSink::Body);
    curl->curl_easy_setopt(easy, CURLOPT_WRITEDATA, &capped);
    curl->curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CappedSink::Header);
    curl->curl_easy_setopt(easy, CURLOPT_HEADERDATA, &capped);
    capped.watch.Install(*curl, easy, stop, lowSpeedLimit());
    const CURLcode result = curl->curl_easy_perform(easy);
    curl->curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.status);
    // The HTTP status plays no part: a complete 404 answer is ok, and callers must look at the
    // status themselves.
    reply.ok = result == CURLE_OK && capped.watch.HeaderEnded();
    // The messages go from general to specific, later ones replacing earlier. A body over the cap
    // is first reported by curl as a write error, then named by its length.
    if (!reply.ok) reply.error = message[0] ? message : curl->curl_easy_strerror(result);
    if (result == CURLE_OK && !reply.ok) reply.error = "the answer ended inside its header";
    if (capped.watch.TooSlow()) reply.error = "the answer comes too slowly";
    if (capped.tooLong)
        reply.error = "the answer is longer than " + std::to_string(request.maxBodyBytes) + " bytes";
    // curl does not copy the header list, so it is freed only after the transfer. It is null for
    // anything but POST, which this call accepts.
    curl->curl_slist_free_all(headers);
    curl->curl_easy_cleanup(easy);
    return reply;
}

size_t appendTo(char* bytes, size_t size, size_t count, void* text) {
    static_cast<std::string*>(text)->append(bytes, size * count);
    return size * count;
}

} // namespace

// What the connection's thread and the callbacks it posts share. The delegate is cleared under the
// lock by cancel, so a posted callback never reaches a delegate that has gone.
struct UrlConnection::State {
    std::mutex lock;
    UrlConnectionDelegate* delegate;
    UrlConnection* owner;
    std::atomic<bool> stop{false};
    std::atomic<long> status{0};
    std::thread worker;

    template <typename Call> void post(Call call) {
        // Holds State weakly, so a queued call neither keeps it alive nor touches it after the
        // connection is gone.
        RunLoop::main().performOnMainThread([weak = self, call] {
            std::shared_ptr<State> state = weak.lock();
            if (!state) return;
            UrlConnectionDelegate* delegate = nullptr;
            UrlConnection* owner = nullptr;
            {
                // The lock is released before the delegate is called. The delegate may cancel or
                // destroy the connection from its callback, and cancel takes this same
                // non-recursive mutex.
                std::lock_guard<std::mutex> hold(state->lock);
                delegate = state->delegate;
                owner = state->owner;
            }
            if (delegate && owner) call(*delegate, *owner);
        });
    }

    static size_t postChunk(char* bytes, size_t size, size_t count, void* target) {
        // Copied because curl's buffer is valid only during this callback, while the delegate runs
        // later.
        const std::string chunk(bytes, size * count);
        static_cast<State*>(target)->post(
            [chunk](UrlConnectionDelegate& delegate, UrlConnection& connection) {
                delegate.connectionDidReceiveData(connection, chunk);
            });
        return size * count;
    }

    std::weak_ptr<State> self;
};

UrlConnection::UrlConnection(const UrlRequest& request, UrlConnectionDelegate* delegate)
    : request_(request), state_(std::make_shared<State>()) {
    state_->delegate = delegate;
    state_->owner = this;
    // Set before the thread starts, as post needs it from the first chunk on.
    state_->self = state_;
    // A plain pointer, so that the worker can never be the last owner and destroy its own
    // std::thread. It stays valid because the destructor joins before releasing state_.
    State* state = state_.get();
    // The request is copied, since the caller's may be gone while the thread still runs.
    state_->worker = std::thread([state, request] {
        const UrlReply reply = perform(request, State::postChunk, state, &state->stop);
        // Stored before the final post, so statusCode() is ready in the finish and failure
        // callbacks; until the transfer ends it is 0.
        state->status = reply.status;
        // A cancel that comes after this test is still caught when the posted call finds no
        // delegate.
        if (state->stop) return;
        if (reply.ok)
            state->post([](UrlConnectionDelegate& delegate, UrlConnection& connection) {
                delegate.connectionDidFinishLoading(connection);
            });
        else
            state->post([error = reply.error](UrlConnectionDelegate& delegate, UrlConnection& connection) {
                delegate.connectionDidFailWithError(connection, error);
            });
    });
}

UrlConnection::~UrlConnection() {
    cancel();
    // Destroying a joinable std::thread would end the process. The cancel before it lets the
    // transfer stop early, but this still waits for it.
    state_->worker.join();
}

long UrlConnection::statusCode() const {
    return state_->status;
}

void UrlConnection::cancel() {
    // The flag ends the transfer, and the cleared pointers silence callbacks already queued.
    // Calling this again does no harm.
    state_->stop = true;
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->delegate = nullptr;
    state_->owner = nullptr;
}

UrlReply fetchUrl(const UrlRequest& request, const std::atomic<bool>* stop) {
    std::string body;
    UrlReply reply = perform(request, appendTo, &body, stop);
    // Set on failure too, so the body may hold the part that came before the error; callers check
    // ok first.
    reply.body = std::move(body);
    return reply;
}

void resetCookies() {
    if (const CurlFunctions* curl = curlFunctions()) cookies(*curl).forget();
}

} // namespace platform
