/*
 * Runs a small HTTP or HTTPS server inside the test process. One acceptor thread gives each
 * connection a worker, whose Serve reads one request, records it, looks for a route, then for a
 * handler, and sends the reply with whatever misbehaviour it asks for. mutex_ guards the routes,
 * handlers, records, sockets and stall counters, and is not held while a handler runs or bytes go
 * out. stallChanged_ wakes stalled, pausing and waiting threads alike. Where handlerCalls_ is
 * needed too, it is taken before mutex_. Destruction sets stopping_, shuts the open sockets down,
 * then joins the acceptor and after it the workers.
 */
#include "support/LoopbackHttpServer.h"

#include "support/LoopbackListener.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fnmatch.h>
#include <limits>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace testsupport {
namespace {

// The acceptor wakes at this interval to look at stopping_, since the destructor does not
// interrupt its poll.
constexpr int kHttpAcceptPollMs = 50;
constexpr int kSocketTimeoutSeconds = 30;
// Checked before each read of up to 4096 bytes, so a head can end up to 4095 bytes past it. One
// that reaches the limit without its blank line gets no answer.
constexpr size_t kMaxRequestHead = 64 * 1024;
constexpr size_t kMaxRequestBody = 8 * 1024 * 1024;
constexpr long kCertificateLifeSeconds = 24 * 3600;
constexpr long kCertificateBackdateSeconds = 3600;

const char* reasonOf(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// The certificate stands as both issuer and subject, which suits a self-signed one and lets "hash"
// find its public key. X509_add_ext stores a copy, so the extension made here is freed here.
void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("certificate extension refused");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

} // namespace

// The server's key, its self-signed certificate and the TLS context made from them.
struct LoopbackHttpServer::Tls {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    SSL_CTX* context = nullptr;

    // The order matters: the subject key identifier is a hash of the public key, so the key is set
    // before the extensions, and the signature covers all the fields, so signing comes last. The
    // file receives the certificate alone; the private key stays in memory.
    explicit Tls(const std::string& certificateFile) {
        key = EVP_EC_gen("P-256");
        certificate = X509_new();
        if (!key || !certificate) throw std::runtime_error("no key or certificate");
        // X.509 counts versions from 0, so 2 means version 3, the one that allows extensions.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), long(std::time(nullptr)));
        X509_gmtime_adj(X509_getm_notBefore(certificate), -kCertificateBackdateSeconds);
        X509_gmtime_adj(X509_getm_notAfter(certificate), kCertificateLifeSeconds);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
        addExtension(certificate, NID_subject_key_identifier, "hash");
        addExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        if (!X509_sign(certificate, key, EVP_sha256())) throw std::runtime_error("certificate not signed");
        std::FILE* file = std::fopen(certificateFile.c_str(), "w");
        if (!file) throw std::runtime_error("certificate file not written");
        PEM_write_X509(file, certificate);
        std::fclose(file);
        context = SSL_CTX_new(TLS_server_method());
        if (!context || SSL_CTX_use_certificate(context, certificate) != 1 ||
            SSL_CTX_use_PrivateKey(context, key) != 1)
            throw std::runtime_error("no TLS context");
    }
    ~Tls() {
        SSL_CTX_free(context);
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

// One accepted connection, plain or TLS.
class LoopbackHttpServer::Channel {
public:
    // A null context makes a plain channel. With TLS the handshake runs here, on the connection's
    // own thread, so a slow client holds up no other. A failed handshake makes Serve skip its
    // reads and the destructor skip SSL_shutdown, which OpenSSL does not allow after a fatal
    // error.
    Channel(int socket, SSL_CTX* context) : socket_(socket) {
        if (!context) return;
        ssl_ = SSL_new(context);
        SSL_set_fd(ssl_, socket);
        if (SSL_accept(ssl_) != 1) failed_ = true;
    }
    ~Channel() {
        if (ssl_) {
            if (!failed_) SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
    }
    bool Failed() const { return failed_; }

    long Read(char* buffer, size_t size) {
        if (ssl_) return SSL_read(ssl_, buffer, int(size));
        return ::recv(socket_, buffer, size, 0);
    }
    bool Write(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const long n = ssl_ ? SSL_write(ssl_, bytes.data() + sent, int(bytes.size() - sent))
                                : ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += size_t(n);
        }
        return true;
    }
    // The bytes as they go on the wire: TLS records for a TLS channel, so that they can be sent a
    // few at a time, a record cut in pieces.
    std::string Seal(const std::string& bytes) {
        if (!ssl_ || bytes.empty()) return bytes;
        BIO* wire = SSL_get_rbio(ssl_);
        // SSL_set_fd put one socket BIO on both sides, and SSL_set0_wbio drops the session's
        // reference to the write side it replaces. The extra reference taken here is the one
        // handed back when the socket BIO is restored below.
        BIO_up_ref(wire);
        SSL_set0_wbio(ssl_, BIO_new(BIO_s_mem()));
        SSL_write(ssl_, bytes.data(), int(bytes.size()));
        char* sealed = nullptr;
        const long size = BIO_get_mem_data(SSL_get_wbio(ssl_), &sealed);
        // Copied before the socket BIO returns, because that frees the memory BIO owning these
        // bytes.
        std::string records(sealed, size_t(size > 0 ? size : 0));
        SSL_set0_wbio(ssl_, wire);
        return records;
    }
    bool WriteWire(const std::string& bytes) {
        return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == long(bytes.size());
    }

private:
    int socket_;
    SSL* ssl_ = nullptr;
    bool failed_ = false;
};

// Certificate, TLS context and port are ready before the acceptor starts, because the threads read
// them without a lock. The thread starts in the body, not the initialiser list, because acceptor_
// is declared before mutex_ and other members it uses.
LoopbackHttpServer::LoopbackHttpServer(Scheme scheme) : scheme_(scheme) {
    std::signal(SIGPIPE, SIG_IGN); // a client that hangs up must not end the test program
    if (scheme_ == Scheme::HTTPS) {
        certificateFile_ = dir_.file("loopback-ca.pem");
        tls_ = std::make_unique<Tls>(certificateFile_);
    }
    listener_ = ListenOnLoopback(SOMAXCONN, port_);
    if (listener_ < 0) throw std::runtime_error("the loopback server cannot listen");
    acceptor_ = std::thread(&LoopbackHttpServer::Accept, this);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Setting stopping_ under the mutex keeps a waiter from testing it and then missing the
        // notification. The shutdown wakes workers blocked on a socket.
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
        for (int socket : openSockets_)
            ::shutdown(socket, SHUT_RDWR);
    }
    stallChanged_.notify_all();
    // The acceptor goes first because it alone adds to workers_. The workers are joined without
    // the mutex, since each takes it on its way out.
    acceptor_.join();
    ::close(listener_);
    for (std::thread& worker : workers_)
        worker.join();
}

std::string LoopbackHttpServer::Address() const {
    return "127.0.0.1:" + std::to_string(port_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return std::string(scheme_ == Scheme::HTTPS ? "https://" : "http://") + Address() + path;
}

void LoopbackHttpServer::Route(const std::string& method, const std::string& path, const HttpReply& reply) {
    std::lock_guard<std::mutex> hold(mutex_);
    routes_[{method, path}] = reply;
}

void LoopbackHttpServer::RemoveRoute(const std::string& method, const std::string& path) {
    std::lock_guard<std::mutex> hold(mutex_);
    routes_.erase({method, path});
}

void LoopbackHttpServer::Handle(const std::string& pattern, Handler handler) {
    std::lock_guard<std::mutex> hold(mutex_);
    handlers_.emplace_back(pattern, std::move(handler));
}

void LoopbackHttpServer::RemoveHandler(const std::string& pattern) {
    // Waits for running handler calls and, taken first as in Serve, holds off new ones until the
    // entries are gone. A handler that called this would wait for itself.
    std::unique_lock<std::shared_mutex> noCalls(handlerCalls_);
    std::lock_guard<std::mutex> hold(mutex_);
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [&pattern](const auto& handler) { return handler.first == pattern; }),
                    handlers_.end());
}

// The handler added first wins when several patterns match. A copy is returned, so the call can
// run after mutex_ is released.
LoopbackHttpServer::Handler LoopbackHttpServer::FindHandler(const std::string& path) const {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const auto& handler : handlers_)
        if (fnmatch(handler.first.c_str(), path.c_str(), 0) == 0) return handler.second;
    return nullptr;
}

std::vector<HttpRequestRecord> LoopbackHttpServer::Requests() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return requests_;
}

size_t LoopbackHttpServer::CountRequests(const std::string& method, const std::string& path) const {
    std::lock_guard<std::mutex> hold(mutex_);
    size_t count = 0;
    for (const HttpRequestRecord& request : requests_)
        if (request.method == method && request.path == path) ++count;
    return count;
}

void LoopbackHttpServer::ReleaseStalls() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // A count rather than a flag: one call frees the answers stalled at that moment and none
        // that stalls later.
        ++releases_;
    }
    stallChanged_.notify_all();
}

bool LoopbackHttpServer::WaitForStall(int milliseconds) {
    std::unique_lock<std::mutex> hold(mutex_);
    return stallChanged_.wait_for(hold, std::chrono::milliseconds(milliseconds),
                                  [this] { return stalled_ > 0; });
}

void LoopbackHttpServer::Accept() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, kHttpAcceptPollMs) <= 0) continue;
        const int socket = ::accept(listener_, nullptr, nullptr);
        if (socket < 0) continue;
        timeval timeout{kSocketTimeoutSeconds, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        std::lock_guard<std::mutex> hold(mutex_);
        // Checked again under the mutex: a socket accepted while the destructor runs would
        // otherwise miss its shutdown. Either the destructor finds the socket in the list or this
        // sees stopping_.
        if (stopping_) {
            ::close(socket);
            break;
        }
        openSockets_.push_back(socket);
        workers_.emplace_back(&LoopbackHttpServer::Serve, this, socket);
    }
}

// Tries the exact method and path, then the exact path under the empty method, then patterns.
// Patterns go in map order, by method and then path, so those for every method come before those
// naming one.
bool LoopbackHttpServer::FindReply(const std::string& method, const std::string& path,
                                   HttpReply& reply) const {
    std::lock_guard<std::mutex> hold(mutex_);
    auto it = routes_.find({method, path});
    if (it == routes_.end()) it = routes_.find({"", path});
    if (it != routes_.end()) {
        reply = it->second;
        return true;
    }
    for (const auto& route : routes_) {
        const std::string& routeMethod = route.first.first;
        if ((routeMethod.empty() || routeMethod == method) &&
            fnmatch(route.first.second.c_str(), path.c_str(), 0) == 0) {
            reply = route.second;
            return true;
        }
    }
    return false;
}

void LoopbackHttpServer::Serve(int socket) {
    {
        // The enclosing scope destroys the channel, and so ends TLS, while the socket is still
        // open.
        Channel channel(socket, tls_ ? tls_->context : nullptr);
        std::string head;
        char buffer[4096];
        while (!channel.Failed() && head.find("\r\n\r\n") == std::string::npos &&
               head.size() < kMaxRequestHead) {
            const long n = channel.Read(buffer, sizeof(buffer));
            if (n <= 0) break;
            head.append(buffer, size_t(n));
        }
        const size_t end = head.find("\r\n\r\n");
        if (end != std::string::npos) {
            HttpRequestRecord record;
            const size_t lineEnd = head.find("\r\n");
            const std::string line = head.substr(0, lineEnd);
            const size_t space = line.find(' ');
            record.method = line.substr(0, space);
            // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so 6 characters from 4 give
            // "/a?x=1".
            record.path = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
            // The last field ends at the blank line's first "\r\n", so the next step passes end.
            // Without fields, lineEnd equals end and the loop does not run.
            for (size_t at = lineEnd + 2; at < end;) {
                const size_t next = head.find("\r\n", at);
                const std::string field = head.substr(at, next - at);
                const size_t colon = field.find(':');
                if (colon != std::string::npos)
                    record.headers[field.substr(0, colon)] =
                        field.substr(field.find_first_not_of(' ', colon + 1));
                at = next + 2;
            }
            const auto length = record.headers.find("Content-Length");
            const size_t bodySize = length == record.headers.end()
                                        ? 0
                                        : size_t(std::strtoul(length->second.c_str(), nullptr, 10));
            // Reads may already have brought part of the body along with the head; the loop
            // fetches the rest. If the client stops early, the request is still recorded and
            // answered with what came.
            record.body = head.substr(end + 4);
            while (!channel.Failed() && record.body.size() < bodySize &&
                   record.body.size() < kMaxRequestBody) {
                const long n = channel.Read(buffer, sizeof(buffer));
                if (n <= 0) break;
                record.body.append(buffer, size_t(n));
            }
            {
                std::lock_guard<std::mutex> hold(mutex_);
                // Recorded before any reply is chosen, so tests also see requests that are then
                // reset or left in silence.
                requests_.push_back(record);
            }
            HttpReply reply;
            if (!FindReply(record.method, record.path, reply)) {
                // Taken before the lookup and held through the call, so RemoveHandler cannot
                // return between the two while the handler's owner is about to be used.
                std::shared_lock<std::shared_mutex> calling(handlerCalls_);
                const Handler handler = FindHandler(record.path);
                if (handler)
                    reply = handler(record);
                else
                    reply.status = 404;
            }
            if (reply.resetAtOnce) {
                const linger reset{1, 0}; // closing now sends a reset
                ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            } else if (reply.silent) {
                Pause(std::numeric_limits<int>::max());
            } else if (!reply.closeAtOnce) {
                Answer(channel, record.method, reply);
            }
        }
    }
    // Unlisting and closing share one lock; otherwise the destructor could shut down a descriptor
    // number the system had already given to something else.
    std::lock_guard<std::mutex> hold(mutex_);
    for (auto it = openSockets_.begin(); it != openSockets_.end(); ++it) {
        if (*it == socket) {
            openSockets_.erase(it);
            break;
        }
    }
    ::close(socket);
}

void LoopbackHttpServer::Answer(Channel& channel, const std::string& method, const HttpReply& reply) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
    for (const auto& field : reply.headers)
        head += field.first + ": " + field.second + "\r\n";
    if (reply.chunked) {
        head += "Transfer-Encoding: chunked\r\n";
    } else {
        // Taken from reply.body, so a HEAD answer still declares the length of the body it leaves
        // out.
        const int64_t length = reply.declaredLength >= 0 ? reply.declaredLength : int64_t(reply.body.size());
        head += "Content-Length: " + std::to_string(length) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    if (!reply.rawHead.empty()) head = reply.rawHead;
    std::string body = method == "HEAD" ? std::string() : reply.body;
    if (reply.chunked) {
        char size[32];
        std::snprintf(size, sizeof(size), "%zx\r\n", body.size());
        // "hello" becomes "5\r\nhello\r\n", then "0\r\n\r\n" to end. An empty body gets no chunk
        // of its own, because a chunk of size 0 would mean the end.
        const std::string chunk = body.empty() ? std::string() : size + body + "\r\n";
        body = reply.endless ? chunk : chunk + "0\r\n\r\n"; // an endless body never ends its chunks
    }
    // Takes precedence over endless and stallAfter. A cutAfter of 10 with the usual head and
    // status 200 sends just "HTTP/1.1 2".
    if (reply.cutAfter != HttpReply::kWhole) {
        const std::string whole = head + body;
        Send(channel, whole.substr(0, std::min(reply.cutAfter, whole.size())), reply.trickleMs);
        return;
    }
    if (!Send(channel, head, reply.trickleMs) || method == "HEAD") return;
    if (reply.endless) {
        while (Send(channel, body, reply.trickleMs)) {
        }
        return;
    }
    // The offset counts the body as framed, chunk size lines included. One beyond its end is
    // ignored; one equal to its size stalls after the last byte.
    if (reply.stallAfter != HttpReply::kNoStall && reply.stallAfter <= body.size()) {
        if (!channel.Write(body.substr(0, reply.stallAfter))) return;
        std::unique_lock<std::mutex> hold(mutex_);
        // Read under the same lock that announces the stall, so a ReleaseStalls following a
        // successful WaitForStall is not missed, and an earlier one does not count.
        const uint64_t releases = releases_;
        ++stalled_;
        stallChanged_.notify_all();
        stallChanged_.wait(hold, [&] { return stopping_ || releases_ != releases; });
        --stalled_;
        if (stopping_) return;
        hold.unlock();
        channel.Write(body.substr(reply.stallAfter));
        return;
    }
    Send(channel, body, reply.trickleMs);
}

bool LoopbackHttpServer::Send(Channel& channel, const std::string& bytes, int trickleMs) {
    if (trickleMs <= 0) return !stopping_ && channel.Write(bytes);
    // Seals everything once, then waits before each wire byte, the first included: 100 plain bytes
    // at 20 ms take about 2 seconds.
    for (char byte : channel.Seal(bytes))
        if (!Pause(trickleMs) || !channel.WriteWire(std::string(1, byte))) return false;
    return true;
}

bool LoopbackHttpServer::Pause(int milliseconds) {
    std::unique_lock<std::mutex> hold(mutex_);
    // The predicate keeps notifications meant for stalls from cutting the pause short.
    return !stallChanged_.wait_for(hold, std::chrono::milliseconds(milliseconds),
                                   [this] { return stopping_.load(); });
}

} // namespace testsupport
