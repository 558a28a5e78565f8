/*
 * Exercises the free-cash answers of AdsRedirect and the showing, waiting and forcing of AdBanner.
 * Both are singletons that keep their state between tests, so the banner fixture hides the banner
 * before and after each test and replaces the network probe rather than relying on a real
 * connection. Besides the banner's flags, the tests count log lines to tell a repeated show from
 * one that did nothing.
 */
#include "game/social/NetworkStatus.h"
#include "platform/apple/AdBanner.h"
#include "platform/apple/AdsRedirect.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

TEST(AdsRedirectTest, AFreeCashOfferNeedsAFinishedRequestWithANonZeroAnswer) {
    AdsRedirect* redirect = AdsRedirect::GetInstance();
    ASSERT_NE(redirect, nullptr);
    struct Case {
        const char* answer;
        bool offer;
    };
    // The same instance runs through the cases, so each new check must also clear the offer the
    // previous answer left.
    for (const Case& test : {Case{"3", true}, Case{"0", false}, Case{"", false}}) {
        redirect->CheckFreeCash();
        EXPECT_FALSE(redirect->HasFreeCash()) << "running";
        redirect->FreeCashAnswered(test.answer);
        EXPECT_EQ(redirect->HasFreeCash(), test.offer) << test.answer;
    }
    redirect->CheckFreeCash();
    EXPECT_FALSE(redirect->HasFreeCash()) << "a new request drops the last answer";
    // The first answer ends the request, so the "0" after it must not take the offer away.
    redirect->FreeCashAnswered("2");
    redirect->FreeCashAnswered("0");
    EXPECT_TRUE(redirect->HasFreeCash()) << "an answer nobody asked for";
}

class AdBannerTest : public ::testing::Test {
protected:
    void SetUp() override { AdBanner::GetInstance()->HideBanner(); }
    void TearDown() override {
        AdBanner::GetInstance()->HideBanner();
        SetNetwork(std::nullopt);
    }
    static void SetNetwork(std::optional<bool> reachable) {
        NetworkStatus* network = NetworkStatus::GetInstance();
        // No value removes the probe; otherwise the lambda keeps its own copy, as the argument is
        // gone when it is called.
        if (reachable)
            network->SetProbe([up = *reachable] { return up; });
        else
            network->SetProbe(nullptr);
        network->IsReachable(true);
    }
    static size_t Lines(const testsupport::LogCapture& log, const std::string& text) {
        const std::vector<std::string> texts = log.textsOf(twf::kStandardOutput);
        // Compares whole texts, so the expected ones need their line feed.
        return std::count(texts.begin(), texts.end(), text);
    }
};

TEST_F(AdBannerTest, WithoutNetworkTheBannerWaitsAsARequest) {
    SetNetwork(false);
    testsupport::LogCapture log;
    AdBanner& banner = *AdBanner::GetInstance();
    banner.ShowBanner(false);
    EXPECT_FALSE(banner.IsShown());
    EXPECT_TRUE(banner.HasPendingRequest());
    EXPECT_EQ(Lines(log, "ShowBanner: no network\n"), 1u);

    SetNetwork(true);
    banner.ShowBanner(false);
    EXPECT_TRUE(banner.IsShown());
    EXPECT_FALSE(banner.HasPendingRequest());
    EXPECT_EQ(Lines(log, "ShowBanner: Proceeding to show\n"), 1u);
}

TEST_F(AdBannerTest, AShownBannerShowsAgainOnlyWhenForcedOrRestarted) {
    SetNetwork(true);
    AdBanner& banner = *AdBanner::GetInstance();
    testsupport::LogCapture log;
    banner.ShowBanner(false);
    // The banner is already up, so this call adds no line; forcing and restarting below add one
    // each.
    banner.ShowBanner(false);
    EXPECT_EQ(Lines(log, "ShowBanner: Proceeding to show\n"), 1u);
    banner.ShowBanner(true);
    EXPECT_EQ(Lines(log, "ShowBanner: Proceeding to show\n"), 2u);
    banner.RestartBanner();
    EXPECT_EQ(Lines(log, "ShowBanner: Proceeding to show\n"), 3u);
    EXPECT_TRUE(banner.IsShown());
    banner.HideBanner();
    EXPECT_FALSE(banner.IsShown());
}

} // namespace
