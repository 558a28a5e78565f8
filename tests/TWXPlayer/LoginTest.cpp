#include "TWXPlayer/src/Online/PlayerRecord.h"
#include "TWXPlayer/src/Online/String2Blob.h"
#include "TWXPlayer/src/Online/TWXPlayerLogin.h"

#include "ServicesFixture.h"
#include "support/LogCapture.h"

#include <functional>

namespace {

using testsupport::FieldOf;
using testsupport::PlayerServicesServer;
using testsupport::RecordFields;

const char kLoginReply[] = "f|15|r|s|u|123|t|7|un|456|n|bob|tke|5|";

// The login component over TLS to a trusted HTTPS stand-in of the scripts.
class LoginTest : public ServicesTest {
protected:
    LoginTest() : services_(trusted_.server()) {
        Configure("https://" + trusted_.server().Address() + "/p.php");
        login_.reset(new TWXPlayerLogin(true));
        login_->SetObserver(&observer_);
    }

    void Pump() {
        ASSERT_TRUE(PumpUntil([&] { login_->Update(); }, [&] { return !login_->IsBusy(); }));
    }
    bool LogIn(const char* reply = kLoginReply) {
        services_.Answer(TWXPlayerLogin::TW_XPLAYER_FUNCTION_LOGIN, reply);
        if (!login_->Login("bob", "s3cret-word", "dev-1", 0, nullptr, "EN", false, nullptr)) return false;
        Pump();
        return login_->IsLoggedIn();
    }

    testsupport::TrustedLoopbackServer trusted_;
    PlayerServicesServer services_;
    RecordingObserver observer_;
    std::unique_ptr<TWXPlayerLogin> login_;
};

TEST_F(LoginTest, ALoginOverTlsTakesTheRepliesUserAndToken) {
    testsupport::LogCapture log;
    ASSERT_TRUE(LogIn());
    const RecordFields sent = services_.LastFields();
    EXPECT_EQ(FieldOf(sent, "u"), "bob");
    EXPECT_EQ(FieldOf(sent, "p"), "s3cret-word");
    EXPECT_EQ(FieldOf(sent, "l"), "EN");
    EXPECT_EQ(FieldOf(sent, "t"), "<none>");
    EXPECT_EQ(FieldOf(sent, "ver"), "1.2.3");
    EXPECT_EQ(std::string(login_->GetUser()), "123");
    EXPECT_EQ(login_->GetServerValue(), 7);
    EXPECT_EQ(login_->getUserNumber(), "456");
    EXPECT_EQ(login_->getUserName(), "bob");
    EXPECT_EQ(login_->GetTokenLifetime(), 300);
    ASSERT_EQ(observer_.calls.size(), 1u);
    EXPECT_EQ(observer_.calls[0].rfind("success 15 ", 0), 0u);

    const std::string encoded = String2Blob(services_.Records().back().c_str());
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("s3cret-word"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(encoded.substr(0, 40)), std::string::npos) << line.text;
    }
}

// A hostile server's lifetime in minutes keeps to the seconds an int holds.
TEST_F(LoginTest, ATokenLifetimePastAnIntKeepsToItsLimit) {
    ASSERT_TRUE(LogIn("f|15|r|s|u|123|t|7|tke|99999999|"));
    EXPECT_EQ(login_->GetTokenLifetime(), 2147483640);
    ASSERT_TRUE(LogIn("f|15|r|s|u|123|t|7|tke|-99999999999999999999|"));
    EXPECT_EQ(login_->GetTokenLifetime(), -2147483640);
}

TEST_F(LoginTest, TheKeepAliveGoesNinetySecondsAfterTheLoginAndNotAgainSoon) {
    ASSERT_TRUE(LogIn());
    services_.Answer(TWXPlayerLogin::FUNCTION_KEEP_ALIVE, "f|16|r|s|x|9|");
    clock_.advance(90000);
    login_->Update();
    EXPECT_FALSE(login_->IsBusy());
    clock_.advance(1);
    login_->Update();
    EXPECT_TRUE(login_->IsBusy());
    Pump();
    EXPECT_EQ(services_.CountOf(TWXPlayerLogin::FUNCTION_KEEP_ALIVE), 1u);
    EXPECT_EQ(FieldOf(services_.LastFields(), "u"), "123");
    EXPECT_EQ(login_->GetServerValue(), 9);
    clock_.advance(90);
    login_->Update();
    EXPECT_FALSE(login_->IsBusy());
    EXPECT_EQ(services_.CountOf(TWXPlayerLogin::FUNCTION_KEEP_ALIVE), 1u);
}

TEST_F(LoginTest, TheNextLoginCarriesTheServerValue) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(FieldOf(services_.LastFields(), "t"), "7");
}

TEST_F(LoginTest, AReplyWithoutTheServerValueFailsButKeepsTheUser) {
    services_.Answer(TWXPlayerLogin::TW_XPLAYER_FUNCTION_LOGIN, "f|15|r|s|u|123|");
    ASSERT_TRUE(login_->Login("bob", "pw", nullptr, 0, nullptr, nullptr, false, nullptr));
    Pump();
    EXPECT_EQ(observer_.calls, std::vector<std::string>{"failure 15 40"});
    EXPECT_FALSE(login_->IsLoggedIn());
    EXPECT_EQ(std::string(login_->GetUser()), "123");
}

TEST_F(LoginTest, MissingNamesAndPasswordsAreRefusedBeforeSending) {
    EXPECT_FALSE(login_->Login("", "pw", nullptr, 0, nullptr, nullptr, false, nullptr));
    EXPECT_FALSE(login_->Login("bob", nullptr, nullptr, 0, nullptr, nullptr, false, nullptr));
    EXPECT_FALSE(login_->sendRegister("bob", "pw", nullptr, "c", false, nullptr, false, nullptr, false));
    EXPECT_EQ(observer_.calls,
              (std::vector<std::string>{"failure 15 46", "failure 15 47", "failure 11 -100"}));
    EXPECT_TRUE(services_.Records().empty());
}

TEST_F(LoginTest, RegistrationGoesOverTlsAndARefusalKeepsTheRegisteredId) {
    services_.Answer(TWXPlayerLogin::TW_XPLAYER_FUNCTION_REGISTER, "f|11|r|e|48|u|555|");
    ASSERT_TRUE(login_->sendRegister("bob", "pw", "e@x", "c", true, "dev", false, nullptr, true));
    Pump();
    // The stand-in speaks only TLS: the record reached it.
    const RecordFields sent = services_.LastFields();
    EXPECT_EQ(FieldOf(sent, "f"), "11");
    EXPECT_EQ(FieldOf(sent, "p"), "pw");
    EXPECT_EQ(FieldOf(sent, "ef"), "1");
    EXPECT_EQ(FieldOf(sent, "twlive"), "1");
    EXPECT_EQ(observer_.calls, std::vector<std::string>{"failure 11 48"});
    EXPECT_EQ(login_->GetRegisteredUserId(), "555");
}

TEST_F(LoginTest, WithoutTheTlsFlagNoPasswordLeaves) {
    TWXPlayerLogin plain(false);
    plain.SetObserver(&observer_);
    EXPECT_FALSE(plain.sendRegister("bob", "pw", "e", "c", false, nullptr, false, nullptr, false));
    EXPECT_FALSE(plain.Login("bob", "pw", nullptr, 0, nullptr, nullptr, false, nullptr));
    EXPECT_EQ(observer_.calls, (std::vector<std::string>{"failure 11 -100", "failure 15 -100"}));
    EXPECT_TRUE(services_.Records().empty());
}

// A script address without a port: the records that carry a password go out only on the TLS port,
// which the secure flag of the registration and of the login chooses; on the plain one they would be
// refused before sending.
class DefaultPortLoginTest : public ServicesTest {
protected:
    DefaultPortLoginTest() { Configure("https://127.0.0.1/p.php"); }
};

TEST_F(DefaultPortLoginTest, TheRegistrationAndTheLoginTakeTheTlsPort) {
    testsupport::LogCapture log;
    RecordingObserver observer;
    const std::function<bool(TWXPlayerLogin&)> sends[] = {
        [](TWXPlayerLogin& login) {
            return login.sendRegister("bob", "pw", "e", "c", false, nullptr, false, nullptr, false);
        },
        [](TWXPlayerLogin& login) {
            return login.Login("bob", "pw", nullptr, 0, nullptr, nullptr, false, nullptr);
        },
    };
    for (const auto& send : sends) {
        TWXPlayerLogin login(true);
        login.SetObserver(&observer);
        EXPECT_TRUE(send(login));
        EXPECT_TRUE(login.IsBusy());
    }
    EXPECT_TRUE(observer.calls.empty()) << observer.calls.front();
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("refused"), std::string::npos) << line.text;
}

TEST_F(LoginTest, LogoutEndsTheLoginAtOnceEvenWhenRefused) {
    ASSERT_TRUE(LogIn());
    services_.Answer(TWXPlayerLogin::FUNCTION_APPLE_PUSH_NOTIFICATION_SERVER, "f|83|r|s|h|1|n|2|a|b|c|");
    ASSERT_TRUE(login_->SendGetAPNSInfo(0));
    EXPECT_FALSE(login_->Logout());
    EXPECT_FALSE(login_->IsLoggedIn());
    Pump();
    EXPECT_EQ(login_->GetPushServer().host, "h");
    EXPECT_EQ(login_->GetPushServer().number, 2);
    EXPECT_EQ(login_->GetPushServer().third, "c");
}

TEST_F(LoginTest, TheListReplyCountsItsSeparators) {
    services_.Answer(TWXPlayerLogin::FUNCTION_LIST, "f|95|r|s|1^2^a|3^4^b|");
    PlayerRecord ask(TWXPlayerLogin::FUNCTION_LIST);
    ASSERT_TRUE(login_->SendByGet(ask, false, true));
    Pump();
    const auto& list = login_->GetList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].second, 4);
    EXPECT_EQ(list[1].text, "b");
    EXPECT_EQ(list[2].text, "");
}

} // namespace
