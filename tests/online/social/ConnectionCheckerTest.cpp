/*
 * Sets the reachability flags by script and checks what the connection checker and the facade's
 * isLoggedIn make of them. The flags are asked for anew at each call, so a change shows at once in
 * both.
 */
#include "SocialFixture.h"

#include "online/tw_social_lib/TWSocialLib_ConnectionChecker.h"
#include "platform/network/Reachability.h"

#include <gtest/gtest.h>

namespace {

using socialtest::SocialTest;

constexpr unsigned kConnectionRequired = 4; // another flag that is not looked at

TWSocialLib_ConnectionChecker& Checker() {
    return *socialLib::CSingleton<TWSocialLib_ConnectionChecker>::getInstance();
}

TEST_F(SocialTest, OnlyTheReachableFlagCountsAndEveryCallAsksAgain) {
    platform::scriptReachability(platform::kReachabilityReachable | kConnectionRequired);
    EXPECT_TRUE(Checker().isConnected());
    platform::scriptReachability(kConnectionRequired); // flight mode
    EXPECT_FALSE(Checker().isConnected());
    platform::scriptReachability(std::nullopt); // the query fails
    EXPECT_FALSE(Checker().isConnected());
    platform::scriptReachability(platform::kReachabilityReachable);
    EXPECT_TRUE(Checker().isConnected());
}

// One condition changes at a time: first initialisation is missing, then all hold, then a network
// that is not in the configuration is asked for.
TEST_F(SocialTest, LoggedInNeedsANetworkSupportInitialisationAndTheWrapper) {
    WriteConfig(socialtest::iphoneConfig({"Test"}));
    platform::scriptReachability(platform::kReachabilityReachable);
    EXPECT_FALSE(Facade().isLoggedIn(CLIENT_SNS_TEST)); // not initialised yet
    Facade().initSNS(CLIENT_SNS_TEST);
    EXPECT_TRUE(Facade().isLoggedIn(CLIENT_SNS_TEST));
    EXPECT_FALSE(Facade().isLoggedIn(CLIENT_SNS_FACEBOOK));
    // The network is still initialised here; losing the connection alone is enough to turn the
    // answer to false.
    platform::scriptReachability(0);
    EXPECT_FALSE(Facade().isLoggedIn(CLIENT_SNS_TEST));
}

} // namespace
