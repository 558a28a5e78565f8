/*
 * Checks the bytes TWXPlayerHttp sends and how it reads what comes back, over plain loopback
 * connections. A test starts one exchange with a send call, pumps UpdateRequest through Finish
 * until IsRequesting turns false, and then looks at the error flag, the content and the request
 * the server kept. LoopbackHttpServer serves where parsed requests are enough; RawServer serves
 * where the exact text of the request or the answer matters. One TWXPlayerHttp can run several
 * exchanges in turn, as long as each has finished before the next is sent.
 */
#include "TWXPlayer/src/Online/TWXPlayerHttp.h"

#include "PlayerNetFixture.h"
#include "support/ScriptedPeer.h"

#include <mutex>

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::ScriptedPeer;

// A peer that answers one fixed text to every request and keeps what it was sent.
class RawServer {
public:
    // The handler runs for each connection and answers once. With close set it ends its sending
    // side after the answer; otherwise the connection stays open, so the client has to find the
    // end of the response from the header alone.
    explicit RawServer(std::string answer, bool close = false)
        : peer_([this, answer, close](int connection) {
              const std::string request = ScriptedPeer::ReadUntil(connection, "\r\n\r\n");
              {
                  // The request is stored before the answer is written, so a test that has seen
                  // its exchange finish finds it in LastRequest. The lock covers the list alone
                  // and is not held during the network calls.
                  std::lock_guard<std::mutex> lock(mutex_);
                  requests_.push_back(request);
              }
              ScriptedPeer::Write(connection, answer);
              if (close) ScriptedPeer::EndWriting(connection);
              // Reads on until the client is done, which keeps the connection from being dropped
              // by this side while the client is still reading.
              ScriptedPeer::ReadAll(connection);
          }) {}

    std::string Server() const { return "127.0.0.1:" + std::to_string(peer_.Port()); }
    // Gives a copy made under the lock, or an empty text when no request has come yet.
    std::string LastRequest() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_.empty() ? "" : requests_.back();
    }

private:
    std::mutex mutex_;
    std::vector<std::string> requests_;
    // Declared last, so it is built after the mutex and the list its handler uses and is destroyed
    // before them.
    ScriptedPeer peer_;
};

class TransportTest : public PlayerNetTest {
protected:
    // True means only that the exchange has ended; it may have ended in failure, so callers check
    // HasError as well. False means the pump gave up while it was still running.
    bool Finish(TWXPlayerHttp& http) {
        return PumpUntil([&] { http.UpdateRequest(); }, [&] { return !http.IsRequesting(); });
    }
};

// The two forms differ in the Host line too: without the version it carries the address with its
// port, with the version the bare 127.0.0.1.
TEST_F(TransportTest, AGetNamesAnUnusualPortInItsHostLineAndTheVersionedGetAddsTheScriptVersion) {
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTP);
    server.Route("GET", "/s.php*", testsupport::HttpReply::With(200, "f|1|r|s|"));
    TWXPlayerHttp http(server.Address().c_str(), "2.0", "/s.php", false);
    ASSERT_TRUE(http.sendByGet("/s.php", "b=abc", false, TWXPlayerHttp::WITHOUT_VERSION));
    ASSERT_TRUE(Finish(http));
    ASSERT_FALSE(http.HasError());
    EXPECT_EQ(http.GetStatusCode(), 200);
    EXPECT_EQ(std::string(http.GetContent(), size_t(http.GetContentLength())), "f|1|r|s|");
    ASSERT_TRUE(http.sendByGet("/s.php", "b=abc", false, TWXPlayerHttp::WITH_VERSION));
    ASSERT_TRUE(Finish(http));
    const auto requests = server.Requests();
    // Both requests are kept in the order sent, so index 0 is the one without the version.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/s.php?b=abc");
    EXPECT_EQ(requests[0].headers.at("Host"), server.Address());
    EXPECT_EQ(requests[1].path, "/s.php?b=abc&v=2.0");
    EXPECT_EQ(requests[1].headers.at("Host"), "127.0.0.1");
}

TEST_F(TransportTest, AFormPostCarriesTheScriptVersionAndItsLength) {
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTP);
    server.Route("POST", "/s.php", testsupport::HttpReply::With(200, "ok"));
    TWXPlayerHttp http(server.Address().c_str(), "3", "/s.php", false);
    ASSERT_TRUE(http.sendByPost("/s.php", "b=xyz", false));
    EXPECT_TRUE(http.IsSendByPost());
    ASSERT_TRUE(Finish(http));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The version is appended to the form data itself, so b=xyz goes out as b=xyz&v=3.
    EXPECT_EQ(requests[0].body, "b=xyz&v=3");
    EXPECT_EQ(requests[0].headers.at("Content-type"), "application/x-www-form-urlencoded");
    // A null body, a null path and a query too long for the request line are refused by the send
    // call itself, before any exchange starts.
    EXPECT_FALSE(http.sendByPost("/s.php", nullptr, false));
    EXPECT_FALSE(http.sendByGet(nullptr, "q", false, TWXPlayerHttp::WITH_VERSION));
    EXPECT_FALSE(
        http.sendByGet("/s.php", std::string(1100, 'q').c_str(), false, TWXPlayerHttp::WITH_VERSION));
}

TEST_F(TransportTest, ResponsesEndByTheirLengthWhateverItsCase) {
    struct Case {
        const char* answer;
        bool failed;
        const char* body;
    };
    // Bytes past the announced length are dropped, so 3 with abcdef gives abc. No length at all
    // means a finished response without content. A length of 2147483647 fails at once instead of
    // waiting for the rest, as do a length that is no number and a first line that is no status
    // line.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, "hello"},
        {"HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\nhello", false, "hello"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", false, "abc"},
        {"HTTP/1.1 200 OK\r\nServer: x\r\n\r\n", false, nullptr},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2147483647\r\n\r\nabc", true, nullptr},
        {"HTTP/1.1 200 OK\r\nContent-Length: many\r\n\r\nabc", true, nullptr},
        {"garbage\r\nX: y\r\n\r\n", true, nullptr},
    };
    for (const Case& c : cases) {
        // A RawServer has one fixed answer, so each case gets its own server and client.
        RawServer server(c.answer);
        TWXPlayerHttp http(server.Server().c_str(), "1", "/", false);
        ASSERT_TRUE(http.sendByGet("/", "q", false, TWXPlayerHttp::WITH_VERSION));
        ASSERT_TRUE(Finish(http)) << c.answer;
        EXPECT_EQ(http.HasError(), c.failed) << c.answer;
        if (c.failed) continue;
        // A null body in the table stands for GetContent giving null, which differs from an empty
        // text.
        if (c.body)
            EXPECT_EQ(std::string(http.GetContent(), size_t(http.GetContentLength())), c.body) << c.answer;
        else
            EXPECT_EQ(http.GetContent(), nullptr) << c.answer;
    }
}

TEST_F(TransportTest, AResponseOverSeveralReceivesFillsItsBody) {
    const std::string body(30000, 'b');
    RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 30000\r\n\r\n" + body);
    TWXPlayerHttp http(server.Server().c_str(), "1", "/", false);
    ASSERT_TRUE(http.sendByGet("/", "q", false, TWXPlayerHttp::WITH_VERSION));
    ASSERT_TRUE(Finish(http));
    ASSERT_FALSE(http.HasError());
    EXPECT_EQ(std::string(http.GetContent(), size_t(http.GetContentLength())), body);
    std::string value;
    // The server wrote Content-Length; the lookup finds it in capitals because names are matched
    // whatever their case.
    EXPECT_TRUE(http.GetHeader("CONTENT-LENGTH", value));
    EXPECT_EQ(value, "30000");
}

TEST_F(TransportTest, AHeaderThatOutgrowsTheReceiveBufferFails) {
    // The value alone is as long as the receive buffer, so the blank line that ends the header can
    // never fit in it.
    RawServer server("HTTP/1.1 200 OK\r\nX: " + std::string(TWXPlayerHttp::kReceiveBuffer, 'x') + "\r\n\r\n");
    TWXPlayerHttp http(server.Server().c_str(), "1", "/", false);
    ASSERT_TRUE(http.sendByGet("/", "q", false, TWXPlayerHttp::WITH_VERSION));
    ASSERT_TRUE(Finish(http));
    EXPECT_TRUE(http.HasError());
}

TEST_F(TransportTest, ADownloadSendsItsCookieRefererAndRange) {
    RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    TWXPlayerHttp http(server.Server().c_str(), "1", "/", false);
    // The Host line takes the name given here while the connection still goes to the server of the
    // constructor. The range ends at 50, before its start at 100, so the end is left out and the
    // header reads bytes=100- instead.
    ASSERT_TRUE(http.downloadFile("files.example", "/f.bin", "id=5", "http://r/", 100, 50));
    ASSERT_TRUE(Finish(http));
    EXPECT_EQ(server.LastRequest(),
              "GET /f.bin HTTP/1.1\r\nHost:files.example\r\nReferer:http://r/\r\n"
              "Accept:*/*\r\nUser-Agent:Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\n"
              "Connection:Keep-Alive\r\nCookie: id=5\r\nRange: bytes=100-\r\n\r\n");
    // A negative start means no Range line at all, whatever the end is.
    ASSERT_TRUE(http.downloadFile("h", "/f", nullptr, nullptr, -1, 9));
    ASSERT_TRUE(Finish(http));
    EXPECT_EQ(server.LastRequest().find("Range"), std::string::npos);
    // With the end past the start both are sent, as 3-9.
    ASSERT_TRUE(http.downloadFile("h", "/f", nullptr, nullptr, 3, 9));
    ASSERT_TRUE(Finish(http));
    EXPECT_NE(server.LastRequest().find("Range: bytes=3-9\r\n"), std::string::npos);
}

TEST_F(TransportTest, AFileGoesAsOneMultipartPart) {
    RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    TWXPlayerHttp http(server.Server().c_str(), "5", "/", false);
    // The explicit size keeps the zero byte: 3 letters, the zero and 4 letters make 8. Without it
    // the text would stop after AVI.
    const std::string file("AVI\0data", 8);
    int length = int(file.size());
    const std::string url = "http://" + server.Server() + "/up.php";
    // The length goes in as the size of the file and comes back as the size of the whole request,
    // header and body.
    ASSERT_TRUE(http.sendFileByPost(url.c_str(), "b=x", file.data(), length, "clip.avi"));
    // The header names the boundary with four dashes; each use in the body puts two more in front,
    // and the closing one adds two at its end.
    const std::string body = "------TW_HTTP_POST_AVI\r\nContent-Disposition: form-data; name=\"file\"; "
                             "filename=\"clip.avi\"\r\nContent-Type: video/avi\r\n\r\n" +
                             file + "\r\n------TW_HTTP_POST_AVI--\r\n";
    const std::string header =
        "POST " + url + "?b=x&v=5 HTTP/1.1\r\nHost: " + server.Server() +
        "\r\nAccept: */*\r\nContent-Type: multipart/form-data; boundary=----TW_HTTP_POST_AVI"
        "\r\nContent-length: " +
        std::to_string(body.size()) + "\r\nProxy-Connection: Keep-Alive\r\nPragma: no-cache\r\n\r\n";
    EXPECT_EQ(length, int(header.size() + body.size()));
    // The buffer is compared before the first pump, so this is the request as built and not yet
    // sent.
    EXPECT_EQ(std::string(http.GetSendBuffer(), size_t(http.GetSendLength())), header + body);
    ASSERT_TRUE(Finish(http));
    EXPECT_FALSE(http.HasError());
    // Only the header is compared here, as the peer reads up to the blank line that ends it.
    EXPECT_EQ(server.LastRequest().substr(0, header.size()), header);
}

// A defaulted port of a secure client moves between 443 and 80 with the argument of PortFor. A
// plain client stays on 80 even when asked for a secure port, and a port written in the address
// wins in both cases.
TEST_F(TransportTest, ADefaultedPortFollowsTheSecureArgumentAndAnExplicitOneStays) {
    TWXPlayerHttp secure("example.invalid", "1", "/", true);
    EXPECT_EQ(secure.GetPort(), 443);
    EXPECT_EQ(secure.PortFor(false), 80);
    EXPECT_EQ(secure.PortFor(true), 443);
    TWXPlayerHttp plain("example.invalid", "1", "/", false);
    EXPECT_EQ(plain.GetPort(), 80);
    EXPECT_EQ(plain.PortFor(true), 80);
    TWXPlayerHttp explicitPort("example.invalid:8080", "1", "/", true);
    EXPECT_EQ(explicitPort.PortFor(false), 8080);
    EXPECT_EQ(explicitPort.GetServerAddress(), "example.invalid");
}

TEST_F(TransportTest, NoHostFailsTheExchange) {
    TWXPlayerHttp http("", "1", "/", false);
    // The send call accepts the request; the missing host shows up at the first UpdateRequest,
    // which ends the exchange as failed.
    ASSERT_TRUE(http.sendByGet("/", "q", false, TWXPlayerHttp::WITH_VERSION));
    http.UpdateRequest();
    EXPECT_TRUE(http.HasError());
    EXPECT_FALSE(http.IsRequesting());
}

} // namespace
