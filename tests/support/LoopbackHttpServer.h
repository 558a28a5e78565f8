#pragma once

#include "support/TempDir.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// What the server answers to one route. It may lie (a Content-Length other than the body's, a
// chunked answer, a head of its own), stall (send part of the body, then wait until told to go on or
// stopped) or be hostile: say nothing, trickle, cut the answer short, reset the connection, or send
// its body without end.
struct HttpReply {
    static constexpr size_t kNoStall = size_t(-1);
    static constexpr size_t kWhole = size_t(-1);

    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    int64_t declaredLength = -1;  // the Content-Length sent; -1: the body's size
    bool chunked = false;         // "Transfer-Encoding: chunked" instead of a Content-Length
    size_t stallAfter = kNoStall; // body bytes sent before the stall
    bool closeAtOnce = false;     // the connection is closed without an answer
    bool resetAtOnce = false;     // the connection is reset without an answer
    bool silent = false;          // the connection is held without a byte until the server stops
    std::string rawHead;          // when set, the head sent instead of one made of the fields above
    size_t cutAfter = kWhole;     // bytes of the answer (head and body) sent before the close
    int trickleMs = 0;            // the answer goes out a byte at a time (of TLS records), this many ms apart
    bool endless = false;         // the body is sent again and again until the client goes (chunked:
                                  // as chunk after chunk, never the last)

    static HttpReply With(int status, std::string body) {
        HttpReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }
};

struct HttpRequestRecord {
    std::string method;
    std::string path; // with its query
    std::map<std::string, std::string> headers;
    std::string body; // as long as its Content-Length says
};

// An HTTP or HTTPS server on 127.0.0.1 and a port of the system's choice, for tests. The HTTPS form
// makes a key and a certificate for 127.0.0.1 and "localhost" when it starts; clients verify it
// through the certificate file. Each connection is served on a thread of its own and closed after
// one answer. Unknown routes answer 404.
class LoopbackHttpServer {
public:
    enum class Scheme { HTTP, HTTPS };

    explicit LoopbackHttpServer(Scheme scheme);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // An empty method answers every method; a route set again replaces the earlier one. A path with
    // "*" matches as a pattern (any characters, "/" too) when no route names the path exactly.
    void Route(const std::string& method, const std::string& path, const HttpReply& reply);
    void RemoveRoute(const std::string& method, const std::string& path);
    // Requests that no route answers and whose path matches the pattern ("*" as in routes) are
    // answered by the handler, on the connection's thread.
    using Handler = std::function<HttpReply(const HttpRequestRecord&)>;
    void Handle(const std::string& pattern, Handler handler);
    // Takes the pattern's handlers out once no call of theirs runs: their owner may go after it.
    void RemoveHandler(const std::string& pattern);

    int Port() const { return port_; }
    // "127.0.0.1:port".
    std::string Address() const;
    std::string Url(const std::string& path) const;
    // The PEM certificate to trust (HTTPS only).
    const std::string& CertificateFile() const { return certificateFile_; }

    std::vector<HttpRequestRecord> Requests() const;
    size_t CountRequests(const std::string& method, const std::string& path) const;
    // Stalled answers go on with the rest of their bodies.
    void ReleaseStalls();
    // Waits (at most the time) until some answer has reached its stall.
    bool WaitForStall(int milliseconds);

private:
    struct Tls;
    class Channel;

    void Accept();
    void Serve(int socket);
    bool FindReply(const std::string& method, const std::string& path, HttpReply& reply) const;
    Handler FindHandler(const std::string& path) const;
    void Answer(Channel& channel, const std::string& method, const HttpReply& reply);
    // False once the client has gone or the server stops.
    bool Send(Channel& channel, const std::string& bytes, int trickleMs);
    // Waits the time, or less when the server stops; false when it stops.
    bool Pause(int milliseconds);

    Scheme scheme_;
    TempDir dir_;
    std::string certificateFile_;
    std::unique_ptr<Tls> tls_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    // Held shared while a handler answers, alone while one is taken out.
    std::shared_mutex handlerCalls_;
    std::condition_variable stallChanged_;
    std::map<std::pair<std::string, std::string>, HttpReply> routes_;
    std::vector<std::pair<std::string, Handler>> handlers_;
    std::vector<HttpRequestRecord> requests_;
    std::vector<std::thread> workers_;
    std::vector<int> openSockets_;
    uint64_t releases_ = 0;
    int stalled_ = 0;
};

} // namespace testsupport
