/*
 * Covers URL connections, the web view with its page values, and the PNG decoder. Loopback servers
 * give the replies, and RunUntil turns the main run loop so that the delegate calls arrive.
 * Recorder is the delegate of both connections and web views and puts what it hears into one
 * ordered list, which the tests compare as a whole. Cut scripts and damaged images go straight to
 * the parsing functions, without a server.
 */
#include "platform/ui/WebView.h"
#include "platform/app/RunLoop.h"
#include "platform/image/PngDecoder.h"
#include "platform/url/UrlConnection.h"
#include "support/PngWriter.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

// Runs the main run loop until the predicate holds (a real-time bound of 20 s).
template <typename Predicate> bool RunUntil(Predicate predicate) {
    // The loop turns before the predicate is asked, so even a condition that already holds costs
    // one turn.
    return testsupport::WaitUntil([&] {
        platform::RunLoop::main().runOnce();
        return predicate();
    });
}

class Recorder : public platform::UrlConnectionDelegate, public platform::WebViewDelegate {
public:
    void connectionDidReceiveData(platform::UrlConnection&, const std::string& bytes) override {
        // Appended, because a body may arrive in several pieces.
        data += bytes;
    }
    void connectionDidFinishLoading(platform::UrlConnection&) override { heard.push_back("finished"); }
    void connectionDidFailWithError(platform::UrlConnection&, const std::string&) override {
        heard.push_back("failed");
    }
    bool webViewShouldStartLoad(platform::WebView&, const platform::UrlRequest& request,
                                platform::NavigationType type) override {
        // The question is noted before the answer is given, so a refused navigation shows up in
        // the list too.
        heard.push_back("ask " + std::to_string(int(type)) + " " + request.method + " " + request.url);
        // Searching backwards from position 0 can match only at the start, so this refuses URLs
        // that begin with "exit:" and not those that merely contain it.
        return request.url.rfind("exit:", 0) != 0;
    }
    void webViewDidFinishLoad(platform::WebView&) override { heard.push_back("loaded"); }
    void webViewDidFailLoad(platform::WebView&, const std::string&) override {
        heard.push_back("load failed");
    }

    std::string data;
    std::vector<std::string> heard;
};

TEST(UrlConnectionTest, GetsAndPostsOverVerifiedHttpsAndSharesCookies) {
    testsupport::TrustedLoopbackServer trusted;
    LoopbackHttpServer& server = trusted.server();
    HttpReply login = HttpReply::With(200, "welcome");
    login.headers.push_back({"Set-Cookie", "session=s1; Path=/"});
    server.Route("POST", "/login", login);
    server.Route("GET", "/page", HttpReply::With(200, "page"));
    // Cookies outlive a single connection, so the jar is emptied here and again at the end;
    // otherwise one test's session could reach another's requests.
    platform::resetCookies();

    Recorder recorder;
    platform::UrlRequest post;
    post.url = server.Url("/login");
    post.method = "POST";
    post.body = "username=bob&password=a%26b";
    auto connection = std::make_unique<platform::UrlConnection>(post, &recorder);
    ASSERT_TRUE(RunUntil([&] { return !recorder.heard.empty(); }));
    EXPECT_EQ(recorder.heard, std::vector<std::string>{"finished"});
    EXPECT_EQ(recorder.data, "welcome");
    EXPECT_EQ(connection->statusCode(), 200);

    platform::UrlRequest get;
    get.url = server.Url("/page");
    // This call hands back the whole reply itself, so no delegate or RunUntil is needed. It must
    // still send the cookie that the asynchronous connection above received.
    const platform::UrlReply reply = platform::fetchUrl(get);
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.body, "page");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The body goes out as written: %26 is neither decoded nor encoded a second time.
    EXPECT_EQ(requests[0].body, "username=bob&password=a%26b");
    // The test sets no content type, so the connection has to add this one to the POST.
    EXPECT_EQ(requests[0].headers.at("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].headers.at("Cookie"), "session=s1");
    platform::resetCookies();
}

TEST(UrlConnectionTest, AnUntrustedCertificateFailsAndACancelledConnectionIsSilent) {
    // Started without the trusted wrapper of the test above, so the same kind of HTTPS request
    // must now fail.
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTPS);
    server.Route("GET", "/", HttpReply::With(200, "x"));
    Recorder recorder;
    platform::UrlRequest request;
    request.url = server.Url("/");
    platform::UrlConnection failing(request, &recorder);
    ASSERT_TRUE(RunUntil([&] { return !recorder.heard.empty(); }));
    EXPECT_EQ(recorder.heard, std::vector<std::string>{"failed"});

    // The first connection's "failed" has to go, or the emptiness check below could not tell
    // whether the cancelled one spoke.
    recorder.heard.clear();
    {
        platform::UrlConnection cancelled(request, &recorder);
        cancelled.cancel();
    }
    // Silence gives no condition to wait for, so a fixed number of turns lets a stray callback
    // show itself.
    for (int turn = 0; turn < 50; ++turn)
        platform::RunLoop::main().runOnce();
    EXPECT_TRUE(recorder.heard.empty());
}

TEST(WebViewTest, AsksBeforeEveryNavigationAndAnswersFromThePage) {
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTP);
    // The page holds the awkward cases: an upper-case tag, an escaped quote inside a string, mixed
    // element types, and a comma inside a quoted element that must not split it.
    server.Route("GET", "/portal/home",
                 HttpReply::With(200,
                                 "<html><head><TITLE>Home</TITLE><script>var sUserName = \"ann\";\n"
                                 "var sPassword='p\\'w'; var isLoggedOut = 1; var ids = [3, 'b', \"c,d\"];"
                                 "</script></head></html>"));
    server.Route("POST", "/portal/form", HttpReply::With(200, "<title>Form</title>"));
    Recorder recorder;
    platform::WebView view;
    view.setDelegate(&recorder);
    platform::UrlRequest request;
    request.url = server.Url("/portal/home");
    view.loadRequest(request);
    ASSERT_TRUE(RunUntil([&] { return !view.isLoading(); }));
    EXPECT_EQ(view.evaluate("document.title"), "Home");
    EXPECT_EQ(view.evaluate("sUserName"), "ann");
    EXPECT_EQ(view.evaluate("sPassword"), "p'w");
    EXPECT_EQ(view.evaluate("isLoggedOut"), "1");
    EXPECT_EQ(view.evaluate("ids[0]"), "3");
    EXPECT_EQ(view.evaluate("ids[2]"), "c,d");
    // What can't be answered gives an empty string: an index past the end, a whole array, a mere
    // prefix of a variable's name, or a function call.
    EXPECT_EQ(view.evaluate("ids[3]"), "");
    EXPECT_EQ(view.evaluate("ids"), "");
    EXPECT_EQ(view.evaluate("sUser"), "");
    EXPECT_EQ(view.evaluate("alert(1)"), "");

    view.clickLink("exit:");
    // The relative target resolves against the current page, so "form" on /portal/home becomes
    // /portal/form.
    view.submitForm("form", "a=1");
    ASSERT_TRUE(RunUntil([&] { return !view.isLoading(); }));
    EXPECT_EQ(view.evaluate("document.title"), "Form");
    // The refused "exit:" link has its question but no "loaded" after it. The numbers are the
    // navigation types of a request (5), a clicked link (0) and a submitted form (1).
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{
                                  "ask 5 GET " + server.Url("/portal/home"), "loaded",
                                  "ask 0 GET exit:", "ask 1 POST " + server.Url("/portal/form"), "loaded"}));
}

TEST(WebViewTest, BrokenScriptsAnswerNothing) {
    // The array is never closed: element 0 can still be read, element 1 doesn't exist. An unclosed
    // string or title likewise yields what is there.
    EXPECT_EQ(platform::pageValue("var ids = [1;", "ids[1]"), "");
    EXPECT_EQ(platform::pageValue("var ids = [1;", "ids[0]"), "1");
    EXPECT_EQ(platform::pageValue("var sUserName = \"ann", "sUserName"), "ann");
    EXPECT_EQ(platform::pageValue("<title>cut", "document.title"), "cut");
    // The index doesn't fit in 32 bits and must not wrap round to an element.
    EXPECT_EQ(platform::pageValue("var a = 1;", "a[99999999999]"), "");
}

TEST(PngDecoderTest, DecodesRgbAndRefusesDamagedBytes) {
    std::string error;
    const platform::Image image =
        platform::decodePng(testsupport::encodeSolidRgbPng(3, 2, 10, 20, 30), error);
    ASSERT_FALSE(image.empty()) << error;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // RGB data has no alpha, so the decoder fills in 255.
    EXPECT_EQ(std::vector<uint8_t>(image.rgba.begin(), image.rgba.begin() + 4),
              (std::vector<uint8_t>{10, 20, 30, 255}));
    const std::string whole = testsupport::encodeSolidRgbPng(3, 2, 10, 20, 30);
    for (const std::string& damaged : {whole.substr(0, whole.size() / 2), std::string("not a png"),
                                       std::string(), testsupport::encodePngHeaderOnly(5000, 5000)}) {
        // Cleared each time, so that a message left from the previous input can't pass for this
        // one's.
        error.clear();
        EXPECT_TRUE(platform::decodePng(damaged, error).empty());
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
