/*
 * Checks how TWXPlayerWebComponent turns a PlayerRecord into a request and the reply into one call
 * on its observer. The fixture points the configured script address at a loopback server, and
 * Exchange sends a record and pumps Update until the component is free again. The observer keeps
 * its calls as short texts such as "success 20 one|", which the tests compare whole. Refused
 * records are reported during the send call itself, without any request reaching the server.
 */
#include "TWXPlayer/src/Online/PlayerRecord.h"
#include "TWXPlayer/src/Online/TWXPlayerHttp.h"
#include "TWXPlayer/src/Online/TWXPlayerWebComponent.h"

#include "ServicesFixture.h"
#include "support/LogCapture.h"
#include "support/ScopedSetting.h"

namespace {

using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;
using testsupport::PlayerServicesServer;

// Reads the configured address and creates its HTTP client in the constructor, so Configure has to
// run before one is made. It also opens the host and path to the tests.
class PlainComponent : public TWXPlayerWebComponent {
public:
    PlainComponent() : TWXPlayerWebComponent(false) {
        InitServer();
        CreateHttp();
    }
    const std::string& Host() const { return host_; }
    const std::string& Path() const { return path_; }
};

// For function 9 and the default text this is written as f|9|i|7|u|bob|.
PlayerRecord record(int functionId, const std::string& text = "bob") {
    PlayerRecord r(functionId);
    r.Number("i", 7).Text("u", text);
    return r;
}

class WebComponentTest : public ServicesTest {
protected:
    // The services are attached to the server and so have to be built after it, which the order of
    // the fields below ensures.
    WebComponentTest() : server_(LoopbackHttpServer::Scheme::HTTP), services_(server_) {
        Configure("http://" + server_.Address() + "/svc/x.php");
        component_.reset(new PlainComponent);
        component_->SetObserver(&observer_);
    }

    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on.
    void Exchange(const PlayerRecord& sent) {
        ASSERT_TRUE(component_->SendByGet(sent, false, true));
        ASSERT_TRUE(PumpUntil([&] { component_->Update(); }, [&] { return !component_->IsBusy(); }));
    }

    LoopbackHttpServer server_;
    PlayerServicesServer services_;
    RecordingObserver observer_;
    // Declared after the observer it points to, so the component is destroyed first.
    std::unique_ptr<PlainComponent> component_;
};

TEST_F(WebComponentTest, TheScriptAddressSplitsIntoHostAndPath) {
    EXPECT_EQ(component_->Host(), server_.Address());
    EXPECT_EQ(component_->Path(), "/svc/x.php");
    EXPECT_EQ(component_->GetGameId(), 7);
}

TEST_F(WebComponentTest, RepliesAreReadByTheirHead) {
    struct Case {
        int function;
        const char* reply;
        const char* call; // none: ""
    };
    // The first letter selects the reply id: f keeps the number and g adds 500, so g|3 is reported
    // as 503. After r, s is a success with the rest as its data and e a failure with its code;
    // another letter there gives no call at all. A reply whose head does not fit counts as a
    // network error.
    const Case cases[] = {
        {3, "g|3|r|s|x|", "success 503 x|"},
        {15, "f|15|r|x", ""},
        {4, "ok", "network"},
        {5, "", "network"},
        {6, "f|6|q|s|", "network"},
        {8, "f|8|r|e|49|", "failure 8 49"},
        {10, "g|2147483647|r|s|", "network"}, // no reply id past the int range
        {9, "f|9|r|s|", "success 9 "},
    };
    for (const Case& c : cases) {
        // Without this each case would also see the calls of the cases before it.
        observer_.calls.clear();
        services_.Answer(c.function, c.reply);
        Exchange(record(c.function));
        const std::vector<std::string> expected =
            *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{};
        EXPECT_EQ(observer_.calls, expected) << c.reply;
    }
    ASSERT_FALSE(services_.Records().empty());
    EXPECT_EQ(services_.Records().back(), "f|9|i|7|u|bob|");
    // The script version comes last in the query, after the encoded record.
    EXPECT_EQ(server_.Requests().back().path.substr(server_.Requests().back().path.size() - 4), "&v=4");
}

TEST_F(WebComponentTest, ASecondSendWhileBusyIsRefusedAndTheFirstCompletes) {
    services_.Answer(20, "f|20|r|s|one|");
    ASSERT_TRUE(component_->SendByGet(record(20), false, true));
    EXPECT_FALSE(component_->SendByGet(record(21), false, true));
    ASSERT_TRUE(PumpUntil([&] { component_->Update(); }, [&] { return !component_->IsBusy(); }));
    // The refused send makes no call on the observer either: the only one belongs to function 20.
    EXPECT_EQ(observer_.calls, std::vector<std::string>{"success 20 one|"});
    EXPECT_EQ(services_.CountOf(21), 0u);
}

TEST_F(WebComponentTest, AGetWithoutAReplyTimesOutAt180001Milliseconds) {
    // The low-speed limit would end it sooner.
    testsupport::ScopedSetting noLowSpeed("FABLEMOOR_LOW_SPEED_BYTES", "0");
    HttpReply stalled = HttpReply::With(200, "f|30|r|s|late|");
    stalled.stallAfter = 0;
    services_.Answer(30, stalled);
    ASSERT_TRUE(component_->SendByGet(record(30), false, true));
    // The clock may move only once the server holds the request, so that the wait for a reply is
    // what runs out.
    ASSERT_TRUE(PumpUntil([&] { component_->Update(); }, [&] { return server_.WaitForStall(1); }));
    clock_.advance(180000);
    // Exactly 180000 ms is still within the limit; the time-out needs one millisecond more.
    component_->Update();
    EXPECT_TRUE(observer_.calls.empty());
    clock_.advance(1);
    component_->Update();
    EXPECT_EQ(observer_.calls, std::vector<std::string>{"timeout 30"});
    EXPECT_FALSE(component_->IsBusy());
    server_.ReleaseStalls();
}

// A POST has no time-out of the component's: the exchange's own deadline ends it.
TEST_F(WebComponentTest, APostIsTimedOutOnlyByTheExchangesDeadline) {
    testsupport::ScopedSetting noLowSpeed("FABLEMOOR_LOW_SPEED_BYTES", "0");
    HttpReply stalled = HttpReply::With(200, "f|31|r|s|late|");
    stalled.stallAfter = 0;
    services_.Answer(31, stalled);
    ASSERT_TRUE(component_->SendByPost(record(31), false));
    ASSERT_TRUE(PumpUntil([&] { component_->Update(); }, [&] { return server_.WaitForStall(1); }));
    clock_.advance(TWXPlayerHttp::kDeadlineMs - 1);
    // Repeated updates without any movement of the clock must not end the exchange.
    for (int i = 0; i < 20; ++i)
        component_->Update();
    EXPECT_TRUE(observer_.calls.empty());
    EXPECT_TRUE(component_->IsBusy());
    // This limit is reached at kDeadlineMs itself, unlike that of the GET, which has to be passed.
    // The observer still hears of a time-out, not of a network error.
    clock_.advance(1);
    component_->Update();
    EXPECT_EQ(observer_.calls, std::vector<std::string>{"timeout 31"});
    EXPECT_FALSE(component_->IsBusy());
    server_.ReleaseStalls();
}

TEST_F(WebComponentTest, AValueHoldingTheSeparatorIsRefusedAndNothingIsSent) {
    // Written out, this value would read as the text bob followed by a further field p holding x.
    EXPECT_FALSE(component_->SendByGet(record(40, "bob|p|x"), false, true));
    EXPECT_EQ(observer_.calls, std::vector<std::string>{"failure 40 -100"});
    EXPECT_FALSE(component_->IsBusy());
    // Its encoded query would pass 4095 characters.
    EXPECT_FALSE(component_->SendByGet(record(41, std::string(3100, 'a')), false, true));
    EXPECT_EQ(observer_.calls.back(), "failure 41 -100");
    // Short enough for a record, too long for the request line.
    EXPECT_FALSE(component_->SendByGet(record(42, std::string(1000, 'a')), false, true));
    EXPECT_EQ(observer_.calls.back(), "failure 42 -100");
    EXPECT_FALSE(component_->IsBusy());
    // Holds for all three refusals above, as the server has been the same throughout.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(WebComponentTest, APasswordIsNeverSentOverPlainTcpNorLogged) {
    testsupport::LogCapture log;
    PlayerRecord secret(50);
    secret.Number("i", 7).Text("u", "bob").Secret("p", "hunter2");
    // The component was made without TLS, and a record holding a Secret is refused there with the
    // same -100 as a malformed one.
    EXPECT_FALSE(component_->SendByGet(secret, false, true));
    EXPECT_EQ(observer_.calls, std::vector<std::string>{"failure 50 -100"});
    EXPECT_TRUE(server_.Requests().empty());
    // The logged form keeps the name of the secret field and leaves its value empty.
    EXPECT_EQ(secret.Logged(), "f|50|i|7|u|bob|p||");
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("hunter2"), std::string::npos) << line.text;
}

TEST_F(WebComponentTest, RequestLogLinesNameTheFunctionNotTheQuery) {
    testsupport::LogCapture log;
    services_.Answer(60, "f|60|r|s|");
    Exchange(record(60, "carol"));
    // The check for the query would also pass on an empty log, so at least one line has to name
    // the function.
    bool named = false;
    for (const auto& line : log.lines()) {
        named = named || line.text.find("SendByGet function 60") != std::string::npos;
        EXPECT_EQ(line.text.find("b="), std::string::npos) << line.text;
    }
    EXPECT_TRUE(named);
}

} // namespace
