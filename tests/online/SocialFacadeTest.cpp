/*
 * Checks that one shared facade passes opened URLs and resume notices on to the network wrappers
 * installed in it by id. The tests reach the facade through its singleton accessor, hand it
 * CountingNetwork objects, and compare what those wrote into the fixture's log_, both text and
 * order. TearDown releases the singleton, so a wrapper installed by one test cannot answer in the
 * next.
 */
#include "online/tw_social_lib/ClientSNSInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CountingNetwork : public SNSWrapperBase {
public:
    // The log is kept by reference and the facade owns the wrapper, so the log has to outlive the
    // facade. It does, because TearDown releases the facade before the fixture's members are
    // destroyed.
    CountingNetwork(std::vector<std::string>& log, std::string name, bool answer)
        : log_(log), name_(std::move(name)), answer_(answer) {}
    void init() override {}
    void onResume() override { log_.push_back(name_ + " resumed"); }
    bool handleOpenUrl(const std::string& url) override {
        log_.push_back(name_ + " " + url);
        return answer_;
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool answer_;
};

class SocialFacadeTest : public ::testing::Test {
protected:
    void TearDown() override { socialLib::CSingleton<ClientSNSInterface>::releaseInstance(); }
    ClientSNSInterface* Facade() { return socialLib::CSingleton<ClientSNSInterface>::getInstance(); }
    std::vector<std::string> log_;
};

TEST_F(SocialFacadeTest, TheFacadeIsMadeOnceOnFirstUse) {
    ClientSNSInterface* facade = Facade();
    EXPECT_EQ(Facade(), facade);
    EXPECT_FALSE(facade->isSNSSupported(CLIENT_SNS_FACEBOOK));
}

TEST_F(SocialFacadeTest, AUrlForANetworkWithoutWrapperAnswersNo) {
    EXPECT_FALSE(Facade()->handleOpenUrl(CLIENT_SNS_FACEBOOK, "fb1://authorize"));
    Facade()->installWrapper(CLIENT_SNS_TWITTER, std::make_unique<CountingNetwork>(log_, "twitter", true));
    EXPECT_FALSE(Facade()->handleOpenUrl(CLIENT_SNS_FACEBOOK, "fb1://authorize"));
    EXPECT_TRUE(Facade()->handleOpenUrl(CLIENT_SNS_TWITTER, "tw://callback"));
    // An id below the valid ones is answered with false and reaches no wrapper, as the single log
    // entry below confirms.
    EXPECT_FALSE(Facade()->handleOpenUrl(-1, "x:y"));
    EXPECT_EQ(log_, std::vector<std::string>{"twitter tw://callback"});
}

TEST_F(SocialFacadeTest, ResumingTellsEveryNetworkThatIsSetUpInIdOrder) {
    // Twitter is installed before Facebook on purpose: a facade that notified in order of
    // installation would log them the other way round and fail.
    Facade()->installWrapper(CLIENT_SNS_TWITTER, std::make_unique<CountingNetwork>(log_, "twitter", false));
    Facade()->installWrapper(CLIENT_SNS_FACEBOOK, std::make_unique<CountingNetwork>(log_, "facebook", false));
    Facade()->onResume();
    EXPECT_EQ(log_, (std::vector<std::string>{"facebook resumed", "twitter resumed"}));
    EXPECT_TRUE(Facade()->isSNSSupported(CLIENT_SNS_TWITTER));
}

} // namespace
