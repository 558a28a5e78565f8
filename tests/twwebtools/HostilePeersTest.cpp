// The web tools' connection against peers that do not play fair: each ends in its error within its
// limit, with one request sent and no more kept in memory than the connection's cap.
#include "support/GzipBomb.h"
#include "support/WebToolsFixture.h"

#include "twwebtools/TwWebTools.h"
#include "twwebtools/UrlConnection.h"
#include "twwebtools/UrlRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::HttpReply;
using twwt::UrlConnection;

// 1 MiB. The endless, unpacked and declared bodies below all go beyond it.
constexpr int64_t kBodyCap = 1 << 20;
constexpr int32_t kRedirects = 3;
// Room for a slow machine, added to each case's own limit.
constexpr int64_t kSlackMs = 4000;

// One badly behaved peer with the limits set against it and the outcome required. An empty
// `limits` leaves the connection's other settings at their defaults.
struct HostileCase {
    const char* peer;
    HttpReply reply;
    std::function<void(UrlConnection::CreationSettings&)> limits;
    int32_t error;    // the connection's last error; 0: a good answer
    int64_t withinMs; // from the start, the slack not counted
    size_t requests;  // what the peer received: no attempt is made again
};

// Starts from a good ten-byte answer, so each case states only what is wrong with it. The edit
// runs before this returns, so a lambda may capture locals by reference.
HttpReply Hostile(std::function<void(HttpReply&)> edit) {
    HttpReply reply = HttpReply::With(200, "0123456789");
    edit(reply);
    return reply;
}

void SlowerThan256BytesASecond(UrlConnection::CreationSettings& settings) {
    // The stall limit is set to 0 so that the low-speed limit is the one that ends the transfer.
    settings.stallTime = 0;
    settings.lowSpeed = {256, 1};
}

std::vector<HostileCase> Cases() {
    const std::string closeDelimited = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    return {
        {"silent", Hostile([](HttpReply& r) { r.silent = true; }), SlowerThan256BytesASecond, 7, 1000, 1},
        {"trickling", Hostile([](HttpReply& r) {
             // At a byte every 100 ms this comes at about 10 bytes a second, far below 256, and
             // would need some 200 s to finish.
             r.body = std::string(2000, 't');
             r.trickleMs = 100;
         }),
         SlowerThan256BytesASecond, 7, 1000, 1},
        {"resetting", Hostile([](HttpReply& r) { r.resetAtOnce = true; }), nullptr, 9, 0, 1},
        {"cut inside the header", Hostile([](HttpReply& r) { r.cutAfter = 20; }), nullptr, 9, 0, 1},
        {"endless body", Hostile([&](HttpReply& r) {
             // With no length given, only the end of the connection would end this body, and it
             // never comes. The cap has to stop it.
             r.rawHead = closeDelimited;
             r.body = std::string(64 << 10, 'e');
             r.endless = true;
         }),
         nullptr, 9, 0, 1},
        {"huge gzip", Hostile([](HttpReply& r) {
             // 64 MiB of zeros pack to well under the 1 MiB cap, since deflate reaches about 1000
             // to 1. The error is therefore met only if the cap counts unpacked bytes.
             r.body = testsupport::GzipOfZeros(size_t(64) << 20);
             r.headers = {{"Content-Encoding", "gzip"}};
         }),
         nullptr, 9, 0, 1},
        {"declared huge length", Hostile([](HttpReply& r) { r.declaredLength = int64_t(10) << 30; }), nullptr,
         9, 0, 1},
        {"redirect loop", Hostile([](HttpReply& r) {
             // The answer points back at its own path. The first request and the 3 redirects
             // followed make 4 requests.
             r.status = 302;
             r.headers = {{"Location", "/peer"}};
         }),
         nullptr, 4, 0, kRedirects + 1},
        {"past the deadline", Hostile([](HttpReply& r) {
             // At 5 ms a byte the body would take about 500 s, but it never pauses for long, so a
             // limit on the whole transfer is needed.
             r.body = std::string(100000, 'd');
             r.trickleMs = 5;
         }),
         [](UrlConnection::CreationSettings& settings) {
             // Set to 0 because the body's 200 bytes a second might otherwise end the transfer
             // before the deadline does.
             settings.lowSpeed = {0, 0};
             settings.deadline = 2;
         },
         7, 2000, 1},
        // A header line that takes two seconds to come, a byte every 40 ms, is no stall of one second.
        {"slow header line", Hostile([](HttpReply& r) {
             // The slow line has 50 bytes with its line end, so 50 * 40 ms = 2 s. The whole head
             // has 89 bytes and takes about 3.6 s, which explains the 4 s allowed.
             r.rawHead =
                 "HTTP/1.1 200 OK\r\nX-Slow: " + std::string(40, 's') + "\r\nContent-Length: 10\r\n\r\n";
             r.trickleMs = 40;
         }),
         [](UrlConnection::CreationSettings& settings) {
             settings.stallTime = 1;
             settings.lowSpeed = {0, 0};
         },
         0, 4000, 1},
    };
}

class HostilePeersTest : public ::testing::Test {
protected:
    // Declared before `server_`, which is a reference taken from it; members are initialised in
    // this order.
    testsupport::TrustedLoopbackServer trusted_;
    testsupport::LoopbackHttpServer& server_ = trusted_.server();
    twwt::TwWebTools* tools_ = twwt::TwWebTools::GetInstance();
};

TEST_F(HostilePeersTest, EachEndsInItsErrorWithinItsLimitAndOneAttempt) {
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.peer);
        // Each case takes over the same path, so the redirect case can name it as its target.
        server_.Route("GET", "/peer", c.reply);
        UrlConnection::CreationSettings settings;
        settings.bodyLimit = kBodyCap;
        settings.maxRedirects = kRedirects;
        if (c.limits) c.limits(settings);
        UrlConnection* connection = tools_->CreateUrlConnection(settings);
        twwt::UrlRequest* request = tools_->CreateDefaultUrlRequest();
        request->SetUrl(server_.Url("/peer").c_str());
        request->SetMethod(twwt::UrlRequest::METHOD_GET);
        // The server's list grows over all the cases, so each one counts only what came after this
        // point.
        const size_t before = server_.Requests().size();
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(connection->AttachRequest(request) && connection->StartRequest());
        // The creator's hold can go while the transfer runs, because the attached connection holds
        // the request too.
        tools_->ReleaseUrlRequest(request);
        // 30 s is longer than the largest limit and the slack together (8 s), so a late end is
        // still measured and reported below.
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] { return connection->GetState() != UrlConnection::STATE_RUNNING; }, 30));
        const auto tookMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                .count();
        EXPECT_EQ(c.error, connection->GetLastError());
        EXPECT_EQ(c.error == 0 ? UrlConnection::STATE_IDLE : UrlConnection::STATE_ERROR,
                  connection->GetState());
        EXPECT_LT(tookMs, c.withinMs + kSlackMs);
        EXPECT_EQ(c.requests, server_.Requests().size() - before);
        EXPECT_LE(connection->GetReceivedSize(), kBodyCap);
        const twwt::UrlResponse* response = connection->GetUrlResponse();
        const void* data = nullptr;
        size_t size = 0;
        // Some cases fail before there is an answer, so the response may be null.
        if (response && response->GetData(data, size)) {
            EXPECT_LE(int64_t(size), kBodyCap);
        }
        // `data` stays null unless the call above filled it in.
        if (c.error == 0 && data) {
            EXPECT_EQ("0123456789", std::string(static_cast<const char*>(data), size));
        }
        // Each case gets a new connection, as the limits are handed over when it is created.
        tools_->ReleaseUrlConnection(connection);
    }
    server_.ReleaseStalls();
}

} // namespace
