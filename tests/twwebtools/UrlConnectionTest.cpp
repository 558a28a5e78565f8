/*
 * Drives the connection of the web tools against loopback servers and checks states, errors,
 * answers and observer calls. A test usually sets routes, then calls `Start`, which makes a
 * request, creates the connection if there is none, attaches and starts. `Finish` then waits until
 * the transfer has left its running state, and only after that are the response, the counters and
 * the recorded calls compared. The fixture holds the connection and the requests and releases them
 * in its tear-down, so a test that replaces the connection has to release the old one itself.
 */
#include "support/SilentHost.h"
#include "support/TempDir.h"
#include "support/WebToolsFixture.h"

#include "twwebtools/TwWebTools.h"
#include "twwebtools/UrlConnection.h"
#include "twwebtools/UrlConnectionObserver.h"
#include "twwebtools/UrlRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;
using twwt::UrlConnection;
using twwt::UrlRequest;

// A file that can't be opened reads as an empty string, so a missing file shows up as a difference
// in content.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Records the calls back, in order: "success 404", "error 0", "failure".
class RecordingObserver : public twwt::UrlConnectionObserver {
public:
    void OnSuccess(const twwt::UrlResponse* response) override {
        // A missing response is recorded as -1, which no HTTP status can be.
        calls.push_back("success " + std::to_string(response ? response->GetResponseCode() : -1));
    }
    void OnFailure(const twwt::UrlResponse*) override { calls.push_back("failure"); }
    void OnError(const twwt::UrlResponse* response, int32_t error) override {
        calls.push_back("error " + std::to_string(error));
        // The base class's handling still runs, so recording the error doesn't replace it.
        UrlConnectionObserver::OnError(response, error);
    }
    std::vector<std::string> calls;
};

// One connection of the tools at a time, released at the end of the test.
class UrlConnectionTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The connection is released before the requests, as it may still hold one of them.
        tools_->ReleaseUrlConnection(connection_);
        for (UrlRequest* request : requests_)
            tools_->ReleaseUrlRequest(request);
    }

    // Starts a request of the method on the URL, its body into the file when one is named.
    bool Start(const std::string& url, int32_t method = UrlRequest::METHOD_GET,
               const std::string& file = "") {
        return StartRequest(NewRequest(url, method, file));
    }

    UrlRequest* NewRequest(const std::string& url, int32_t method = UrlRequest::METHOD_GET,
                           const std::string& file = "") {
        // The file name is fixed when the request is created. The tests that look into memory pass
        // an empty one.
        UrlRequest* request = tools_->CreateUrlRequest(file);
        // Listed at once, so the tear-down releases the request even when a later step of the test
        // fails.
        requests_.push_back(request);
        request->SetUrl(url.c_str());
        request->SetMethod(method);
        return request;
    }

    bool StartRequest(UrlRequest* request) {
        // `settings_` is handed over only here. A change made later has no effect until the
        // connection is released and `connection_` is set to null. A test may also put in a
        // connection of its own beforehand.
        if (!connection_) connection_ = tools_->CreateUrlConnection(settings_);
        // A refused attach stops here and nothing is started. The observer is passed with each
        // request, so setting `observer_` applies from the next start.
        return connection_->AttachRequest(request, observer_) && connection_->StartRequest();
    }

    int32_t Finish() {
        // A wait that runs out is reported as a failure, but the state is still returned, so the
        // caller can go on to its own check.
        EXPECT_TRUE(testsupport::WaitUntil(
            [this] { return connection_->GetState() != UrlConnection::STATE_RUNNING; }));
        return connection_->GetState();
    }

    std::string Body() const {
        const void* data = nullptr;
        size_t size = 0;
        const twwt::UrlResponse* response = connection_->GetUrlResponse();
        // The marker tells a response without data apart from an empty body, which gives "".
        if (!response || !response->GetData(data, size)) return "<none>";
        return std::string(static_cast<const char*>(data), size);
    }

    // Declared first because `server_` refers into it.
    testsupport::TrustedLoopbackServer trusted_;
    LoopbackHttpServer& server_ = trusted_.server();
    UrlConnection::CreationSettings settings_;
    // Null in the tests that only look at the connection's state.
    twwt::UrlConnectionObserver* observer_ = nullptr;
    twwt::TwWebTools* tools_ = twwt::TwWebTools::GetInstance();
    UrlConnection* connection_ = nullptr;
    std::vector<UrlRequest*> requests_;
};

TEST_F(UrlConnectionTest, GetOverVerifiedTlsKeepsStatusBodyAndExactlyNamedFields) {
    HttpReply reply;
    reply.body = "ABCDEF0123";
    // Three rules are set up here. Of two fields with one name the last counts, so the result is
    // "two". Names are matched with their case, so "x-hash" finds nothing. A field with an empty
    // value reads as absent.
    reply.headers = {{"X-Hash", "one"}, {"X-Hash", "two"}, {"X-Empty", ""}};
    server_.Route("GET", "/assets/game/pack1/hash", reply);
    ASSERT_TRUE(Start(server_.Url("/assets/game/pack1/hash")));
    ASSERT_EQ(UrlConnection::STATE_IDLE, Finish());
    const twwt::UrlResponse* response = connection_->GetUrlResponse();
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(200, response->GetResponseCode());
    EXPECT_TRUE(response->IsSuccess());
    EXPECT_EQ("ABCDEF0123", Body());
    EXPECT_EQ(10, connection_->GetReceivedSize());
    EXPECT_STREQ("two", response->GetHeaderField("X-Hash"));
    EXPECT_EQ(nullptr, response->GetHeaderField("x-hash"));
    EXPECT_EQ(nullptr, response->GetHeaderField("X-Empty"));
    const auto requests = server_.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_NE(std::string::npos, requests[0].headers.at("User-Agent").find("TwWebTools/1.0 "));
}

TEST_F(UrlConnectionTest, APeerWhoseCertificateIsNotTrustedIsRefused) {
    // Without this variable the local server's certificate has no trusted issuer. It has to go
    // before the transfer starts.
    unsetenv("FABLEMOOR_CA_FILE");
    server_.Route("GET", "/x", HttpReply());
    ASSERT_TRUE(Start(server_.Url("/x")));
    EXPECT_EQ(UrlConnection::STATE_ERROR, Finish());
    EXPECT_NE(UrlConnection::ERROR_NONE, connection_->GetLastError());
    EXPECT_EQ(0u, server_.CountRequests("GET", "/x")) << "nothing is sent to an unverified peer";
}

TEST_F(UrlConnectionTest, AFourHundredAnswerIsASuccessByDefaultAndTheConnectionIsReused) {
    server_.Route("GET", "/missing", HttpReply::With(404, "gone"));
    ASSERT_TRUE(Start(server_.Url("/missing")));
    ASSERT_EQ(UrlConnection::STATE_IDLE, Finish());
    // A status of 400 or more does not make the connection fail: the state is idle, and the
    // response even counts as a success unless `failOnHttpError` is set.
    EXPECT_EQ(404, connection_->GetUrlResponse()->GetResponseCode());
    EXPECT_TRUE(connection_->GetUrlResponse()->IsSuccess());

    HttpReply head;
    // The answer to HEAD names this length but carries no body, so the header must say 1234 while
    // nothing is received. The count of the previous transfer, 4 bytes for "gone", must be gone as
    // well.
    head.body = std::string(1234, 'p');
    server_.Route("HEAD", "/pack", head);
    ASSERT_TRUE(Start(server_.Url("/pack"), UrlRequest::METHOD_HEAD));
    ASSERT_EQ(UrlConnection::STATE_IDLE, Finish());
    EXPECT_STREQ("1234", connection_->GetUrlResponse()->GetHeaderField("Content-Length"));
    EXPECT_EQ("", Body());
    EXPECT_EQ(0, connection_->GetReceivedSize()) << "every start counts from 0";
}

TEST_F(UrlConnectionTest, ABodyGoesIntoTheNamedFileAndNotIntoMemory) {
    testsupport::TempDir dir;
    HttpReply reply;
    reply.body = std::string(200000, 'z');
    server_.Route("GET", "/big", reply);
    ASSERT_TRUE(Start(server_.Url("/big"), UrlRequest::METHOD_GET, dir.file("big.tmp")));
    ASSERT_EQ(UrlConnection::STATE_IDLE, Finish());
    EXPECT_EQ(reply.body, readFile(dir.file("big.tmp")));
    EXPECT_EQ("", Body());
    // The bytes are counted although they went to the file, so the counter works for both targets.
    EXPECT_EQ(200000, connection_->GetReceivedSize());
}

TEST_F(UrlConnectionTest, AFileThatCannotBeOpenedCancelsTheStart) {
    // The start itself returns false, so there is no transfer to wait for, and the server must not
    // see a request.
    EXPECT_FALSE(Start(server_.Url("/x"), UrlRequest::METHOD_GET, "/nonexistent-folder/x.tmp"));
    EXPECT_EQ(UrlConnection::STATE_ERROR, connection_->GetState());
    EXPECT_EQ(UrlConnection::ERROR_NOT_STARTED, connection_->GetLastError());
    EXPECT_EQ(0u, server_.Requests().size());
}

TEST_F(UrlConnectionTest, StartingWithoutARequestFailsAndASecondAttachIsRefused) {
    // Created directly, as `StartRequest` of the fixture would attach a request first.
    connection_ = tools_->CreateDefaultUrlConnection();
    EXPECT_FALSE(connection_->StartRequest());
    EXPECT_EQ(UrlConnection::STATE_ERROR, connection_->GetState());
    EXPECT_EQ(UrlConnection::ERROR_NOT_STARTED, connection_->GetLastError());

    UrlRequest* first = tools_->CreateDefaultUrlRequest();
    UrlRequest* second = tools_->CreateDefaultUrlRequest();
    // These requests don't come from `NewRequest`, so they are listed here for the tear-down.
    requests_ = {first, second};
    first->SetUrl(server_.Url("/x").c_str());
    EXPECT_TRUE(connection_->AttachRequest(first));
    // The first request has not been started, so it still occupies the connection.
    EXPECT_FALSE(connection_->AttachRequest(second));
}

TEST_F(UrlConnectionTest, FailuresAreNamedByTheirCause) {
    connection_ = tools_->CreateDefaultUrlConnection();
    // A port nobody listens on: the listening socket of a server that has gone.
    std::string closed;
    {
        // The server lives only inside this block. Its port was really in use and is closed when
        // the block ends, so connecting to it is refused.
        LoopbackHttpServer gone(LoopbackHttpServer::Scheme::HTTP);
        closed = gone.Url("/x");
    }
    ASSERT_TRUE(Start(closed));
    EXPECT_EQ(UrlConnection::STATE_ERROR, Finish());
    EXPECT_EQ(6, connection_->GetLastError());
    // The second start uses the same connection after an error, so the new cause, 2, must replace
    // the 6 from before.
    ASSERT_TRUE(Start("notaprotocol://127.0.0.1/x"));
    EXPECT_EQ(UrlConnection::STATE_ERROR, Finish());
    EXPECT_EQ(2, connection_->GetLastError());
}

TEST_F(UrlConnectionTest, ACancelEndsAStalledTransferAndClosesItsFile) {
    testsupport::TempDir dir;
    HttpReply reply;
    reply.body = std::string(100000, 's');
    // The server sends 1000 of the 100000 bytes and then holds the connection open, so the
    // transfer can't end by itself.
    reply.stallAfter = 1000;
    server_.Route("GET", "/stall", reply);
    ASSERT_TRUE(Start(server_.Url("/stall"), UrlRequest::METHOD_GET, dir.file("stall.tmp")));
    ASSERT_TRUE(server_.WaitForStall(20000));
    // The server having sent the bytes doesn't mean that the client has them. Without this wait
    // the cancel could come first, and the file could be shorter than the 1000 bytes checked
    // below.
    ASSERT_TRUE(testsupport::WaitUntil([this] { return connection_->GetReceivedSize() == 1000; }));
    EXPECT_EQ(UrlConnection::STATE_RUNNING, connection_->GetState());
    connection_->CancelRequest();
    EXPECT_EQ(UrlConnection::STATE_ERROR, Finish());
    EXPECT_EQ(UrlConnection::ERROR_OTHER, connection_->GetLastError());
    // Reading all 1000 bytes back shows that what had arrived was written out when the transfer
    // ended.
    EXPECT_EQ(1000u, readFile(dir.file("stall.tmp")).size());
}

// The tools' end (at exit, among others) ends a transfer still running on a connection its owner holds,
// so no transfer thread outlives them.
TEST_F(UrlConnectionTest, TerminatingTheToolsEndsATransferStillRunning) {
    HttpReply reply;
    reply.body = std::string(100000, 's');
    reply.stallAfter = 1000;
    server_.Route("GET", "/stall", reply);
    ASSERT_TRUE(Start(server_.Url("/stall")));
    ASSERT_TRUE(server_.WaitForStall(20000));
    tools_->Terminate();
    // The state is read directly and not through `Finish`, because `Terminate` itself has to wait
    // for the end of the transfer.
    EXPECT_EQ(UrlConnection::STATE_ERROR, connection_->GetState()) << "returned before the transfer ended";
    testsupport::InitializeWebTools(); // for the tests after this one in the same program
}

TEST_F(UrlConnectionTest, AnHttpsRequestIsRedirectedOnlyToHttps) {
    LoopbackHttpServer plain(LoopbackHttpServer::Scheme::HTTP);
    plain.Route("GET", "/new", HttpReply::With(200, "in the clear"));
    // Both servers answer on the same path with different text, so the body shows which of them
    // was reached.
    server_.Route("GET", "/new", HttpReply::With(200, "still private"));
    HttpReply toPlain = HttpReply::With(302, "");
    toPlain.headers = {{"Location", plain.Url("/new")}};
    HttpReply toSecure = HttpReply::With(302, "");
    toSecure.headers = {{"Location", server_.Url("/new")}};
    server_.Route("GET", "/to-plain", toPlain);
    server_.Route("GET", "/to-secure", toSecure);

    ASSERT_TRUE(Start(server_.Url("/to-plain")));
    EXPECT_EQ(UrlConnection::STATE_ERROR, Finish());
    EXPECT_EQ(2, connection_->GetLastError()) << "the plain scheme is not allowed here";
    // The refusal has to come before a request goes out in plain text, so the error alone would
    // not be enough.
    EXPECT_EQ(0u, plain.Requests().size());

    ASSERT_TRUE(Start(server_.Url("/to-secure")));
    ASSERT_EQ(UrlConnection::STATE_IDLE, Finish());
    EXPECT_EQ("still private", Body());
}

// A body that stops after 750 KB ends by the stall limit (1 s without a byte), a host that never
// answers the TLS handshake by the deadline (3 s), each as timed out and long before the connect
// time-out.
TEST_F(UrlConnectionTest, StalledBodiesAndSilentHostsEndWithinTheirLimits) {
    // Allows for a slow machine on top of each limit.
    constexpr int kSlackSeconds = 5;
    testsupport::SilentHost silent;
    HttpReply stalled = HttpReply::With(200, std::string(2000000, 's'));
    // The body begins to arrive and then stops, so the limit has to look at the time since the
    // last byte and not at whether an answer came at all.
    stalled.stallAfter = 750000;
    server_.Route("GET", "/stall", stalled);
    struct Case {
        std::string url;
        int32_t stallTime;
        int32_t deadline;
    };
    // Each case sets one limit and leaves the other at 0, so the time-out can be put down to the
    // one under test.
    const Case cases[] = {{server_.Url("/stall"), 1, 0}, {"https://" + silent.Address() + "/x", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The limits are read when the connection is created, so each case needs a new one.
        // Setting the pointer to null makes `StartRequest` create it.
        tools_->ReleaseUrlConnection(connection_);
        connection_ = nullptr;
        settings_.stallTime = c.stallTime;
        settings_.deadline = c.deadline;
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(Start(c.url));
        EXPECT_EQ(UrlConnection::STATE_ERROR, Finish());
        EXPECT_EQ(7, connection_->GetLastError());
        // The larger of the two values is the limit in force: 1 + 5 = 6 s for the stalled body and
        // 3 + 5 = 8 s for the silent host.
        EXPECT_LT(std::chrono::steady_clock::now() - started,
                  std::chrono::seconds(std::max(c.stallTime, c.deadline) + kSlackSeconds));
    }
    server_.ReleaseStalls();
}

// GET and HEAD carry the data as the query, POST as the body; parameters join in key order, unescaped.
TEST_F(UrlConnectionTest, DataIsTheQueryOfGetAndHeadAndTheBodyOfPost) {
    // The empty method takes GET, HEAD and POST alike, and the star covers the query that follows
    // the path.
    server_.Route("", "/echo*", HttpReply::With(200, "ok"));
    struct Case {
        int32_t method;
        std::map<std::string, std::string> parameters;
        const char* data; // used when there are no parameters
        const char* path;
        const char* body;
    };
    // The map sorts its keys, so b and a go out as "a=1%201&b=2". The "%20" stays as it is;
    // escaping it again would give "%2520". One parameter with an empty name and value still
    // counts as a parameter and gives "?=".
    const Case cases[] = {
        {UrlRequest::METHOD_GET, {}, "a=1", "/echo?a=1", ""},
        {UrlRequest::METHOD_HEAD, {}, "a=1", "/echo?a=1", ""},
        {UrlRequest::METHOD_POST, {}, "a=1", "/echo", "a=1"},
        {UrlRequest::METHOD_GET, {{"b", "2"}, {"a", "1%201"}}, "", "/echo?a=1%201&b=2", ""},
        {UrlRequest::METHOD_POST, {{"b", "x"}, {"a", "y"}}, "", "/echo", "a=y&b=x"},
        {UrlRequest::METHOD_GET, {{"", ""}}, "", "/echo?=", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + std::string(" ") + c.body);
        UrlRequest* request = NewRequest(server_.Url("/echo"), c.method);
        // Cases without parameters test the raw data, the others the joined parameters.
        if (c.parameters.empty())
            ASSERT_TRUE(request->SetData(c.data));
        else
            ASSERT_TRUE(request->SetParameters(c.parameters));
        // The server's list covers the whole test, so each case checks that exactly one request
        // was added and looks at the last.
        const size_t before = server_.Requests().size();
        ASSERT_TRUE(StartRequest(request));
        ASSERT_EQ(UrlConnection::STATE_IDLE, Finish());
        const auto requests = server_.Requests();
        ASSERT_EQ(before + 1, requests.size());
        EXPECT_EQ(c.path, requests.back().path);
        EXPECT_EQ(c.body, requests.back().body);
    }
    UrlRequest* empty = NewRequest(server_.Url("/echo"));
    // An empty set of parameters must clear earlier data, not leave it in place. This request is
    // never started.
    empty->SetData("stale");
    ASSERT_TRUE(empty->SetParameters({}));
    EXPECT_EQ("", empty->GetData());
}

TEST_F(UrlConnectionTest, TheObserverHearsHowEachTransferEndsButACancel) {
    // The observer is a local of this test, so each transfer must have ended before the test
    // returns. The calls are compared right after `Finish`, which counts on them being made before
    // the state leaves running.
    RecordingObserver observer;
    observer_ = &observer;
    server_.Route("GET", "/missing", HttpReply::With(404, "gone"));
    ASSERT_TRUE(Start(server_.Url("/missing")));
    Finish();
    EXPECT_EQ(std::vector<std::string>{"success 404"}, observer.calls) << "a 404 is an answer by default";

    tools_->ReleaseUrlConnection(connection_);
    connection_ = nullptr;
    // Takes effect because the old connection was released above and the next `Start` creates one
    // with these settings.
    settings_.failOnHttpError = true;
    observer.calls.clear();
    ASSERT_TRUE(Start(server_.Url("/missing")));
    // The transfer itself went well, so the state is idle and the error is 0. Only the response is
    // marked as failed, and the observer hears an error and a failure.
    EXPECT_EQ(UrlConnection::STATE_IDLE, Finish());
    EXPECT_FALSE(connection_->GetUrlResponse()->IsSuccess());
    EXPECT_EQ((std::vector<std::string>{"error 0", "failure"}), observer.calls);

    observer.calls.clear();
    EXPECT_FALSE(Start(server_.Url("/x"), UrlRequest::METHOD_GET, "/nonexistent-folder/x.tmp"));
    // A start that fails at once also reaches the observer, here with error 1, although no
    // transfer ran.
    EXPECT_EQ((std::vector<std::string>{"error 1", "failure"}), observer.calls);

    testsupport::TempDir dir;
    HttpReply stalled = HttpReply::With(200, std::string(100000, 's'));
    stalled.stallAfter = 1000;
    server_.Route("GET", "/stall", stalled);
    observer.calls.clear();
    ASSERT_TRUE(Start(server_.Url("/stall"), UrlRequest::METHOD_GET, dir.file("stall.tmp")));
    // The cancel has to meet a transfer that is under way; otherwise it would not show that a
    // cancel is silent.
    ASSERT_TRUE(server_.WaitForStall(20000));
    connection_->CancelRequest();
    EXPECT_EQ(UrlConnection::STATE_ERROR, Finish());
    EXPECT_EQ(UrlConnection::ERROR_OTHER, connection_->GetLastError());
    EXPECT_TRUE(observer.calls.empty()) << "a cancel calls nothing";
    server_.ReleaseStalls();
}

TEST_F(UrlConnectionTest, AfterARedirectOnlyTheLastAnswersFieldsRemain) {
    HttpReply moved = HttpReply::With(302, "");
    // X-First is sent only with the redirect. Finding it after the transfer would mean that the
    // fields of the two answers had been mixed.
    moved.headers = {{"Location", server_.Url("/final")}, {"X-First", "1"}};
    HttpReply last = HttpReply::With(200, "here");
    last.headers = {{"X-Last", "2"}};
    server_.Route("GET", "/moved", moved);
    server_.Route("GET", "/final", last);
    ASSERT_TRUE(Start(server_.Url("/moved")));
    ASSERT_EQ(UrlConnection::STATE_IDLE, Finish());
    EXPECT_EQ(nullptr, connection_->GetUrlResponse()->GetHeaderField("X-First"));
    EXPECT_STREQ("2", connection_->GetUrlResponse()->GetHeaderField("X-Last"));
    EXPECT_EQ("here", Body());
}

TEST_F(UrlConnectionTest, ObjectsInUseAreNotDeletable) {
    server_.Route("GET", "/x", HttpReply::With(200, "x"));
    ASSERT_TRUE(Start(server_.Url("/x")));
    // The connection's reference from its creator is enough to prevent deletion, so the check
    // holds even if this short transfer has already ended.
    EXPECT_FALSE(connection_->CanBeDeleted()) << "running, and its creator holds it";
    EXPECT_FALSE(requests_[0]->CanBeDeleted()) << "held by its creator and the connection";
    // After the end only the creators' references are left, one for each object, so both counts
    // below are 1.
    Finish();
    EXPECT_EQ(1, connection_->GetReferenceCount());
    EXPECT_EQ(1, requests_[0]->GetReferenceCount()) << "the connection let it go when the transfer ended";
    // Released by the tear-down: the tools' worker deletes both, which the leak checker of the
    // instrumented builds watches.
}

} // namespace
