/*
 * Calls the currency functions, which take no profile and work on the one held by the fixture's
 * game. Each test compares balances, the events the fixture's recorder heard and the number of
 * pending saves, so a profile has to be made first.
 */
#include "support/game/EconomyFixture.h"

#include "engine/gameLoader/TrackingEvents.h"
#include "game/economy/CurrencyWrappers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using gametest::EconomyFixture;

constexpr int32_t kLargest = 2147483647; // 2^31 - 1

class CurrencyWrappersTest : public EconomyFixture {};

TEST_F(CurrencyWrappersTest, ASoftCreditSendsItsEventsAndSavesOnce) {
    PlayerProfile& profile = makeProfile();
    const int32_t before = profile.softAccount.GetBalance();
    AddSoftCurrency(1);
    EXPECT_EQ((std::vector<int32_t>{29, 31}), recorder_->kinds());
    // The second event carries the balance after the credit, not the amount added.
    EXPECT_EQ(before + 1, recorder_->events[1].number2) << "the new balance";
    EXPECT_EQ(before + 1, profile.softAccount.GetBalance());
    EXPECT_EQ(1, pendingSaves());
}

// Zero and negative amounts are refused before any effect: no event, no save, and a spend reports
// false.
TEST_F(CurrencyWrappersTest, AmountsBelowOneChangeNothing) {
    PlayerProfile& profile = makeProfile();
    const int32_t soft = profile.softAccount.GetBalance();
    const int32_t hard = profile.hardAccount.GetBalance();
    for (int32_t amount : {0, -5}) {
        AddSoftCurrency(amount);
        AddHardCurrency(amount);
        CreditAdNetworkBalance(amount);
        EXPECT_FALSE(SpendHardCurrency(amount)) << amount;
    }
    EXPECT_TRUE(recorder_->kinds().empty());
    EXPECT_EQ(0, pendingSaves());
    EXPECT_EQ(soft, profile.softAccount.GetBalance());
    EXPECT_EQ(hard, profile.hardAccount.GetBalance());
}

// Adding 2^31 - 1 twice would overflow 32 bits, so the balance stops at that limit. Spending it
// all leaves 0, and the next spend of 1 is refused.
TEST_F(CurrencyWrappersTest, TwoHugeAdNetworkCreditsEndAtTheLargestBalance) {
    PlayerProfile& profile = makeProfile();
    CreditAdNetworkBalance(kLargest);
    CreditAdNetworkBalance(kLargest);
    EXPECT_EQ(kLargest, profile.hardAccount.GetBalance());
    EXPECT_TRUE(SpendHardCurrency(kLargest));
    EXPECT_EQ(0, profile.hardAccount.GetBalance());
    EXPECT_FALSE(SpendHardCurrency(1));
}

// The observer lambda captures nothing, so it reaches the list through this function. The list
// outlives a test and is cleared before use.
std::vector<std::vector<int32_t>>& trackedEvents() {
    static std::vector<std::vector<int32_t>> events;
    return events;
}

TEST_F(CurrencyWrappersTest, ARewardedVideoGivesOneCrystalAndTracksTheFreeCashReward) {
    PlayerProfile& profile = makeProfile();
    const int32_t before = profile.hardAccount.GetBalance();
    trackedEvents().clear();
    TrackingEvents::SetEnabled(true); // as at start: an island left loading turns it off
    TrackingEvents::SetObserver([](int32_t id, const std::vector<int32_t>& values) {
        std::vector<int32_t> event = {id};
        event.insert(event.end(), values.begin(), values.end());
        trackedEvents().push_back(event);
    });
    GrantRewardedVideoCrystal();
    // Removed before the checks so that later tracking does not add to the list.
    TrackingEvents::SetObserver(nullptr);
    EXPECT_EQ(before + 1, profile.hardAccount.GetBalance());
    EXPECT_EQ((std::vector<int32_t>{29, 31}), recorder_->kinds());
    EXPECT_EQ(1, pendingSaves());
    // The event id comes first, then its values, in the layout the observer builds.
    const std::vector<int32_t> reward = {24859, 35213, 1};
    EXPECT_EQ(1, std::count(trackedEvents().begin(), trackedEvents().end(), reward));
}

TEST_F(CurrencyWrappersTest, WithoutAProfileNothingHappens) {
    delete game_->playerProfile;
    // Nulled after the delete so that nothing later reaches the freed profile.
    game_->playerProfile = nullptr;
    // The amounts here are valid, so only the absent profile can stop them.
    AddSoftCurrency(3);
    CreditAdNetworkBalance(3);
    EXPECT_FALSE(SpendHardCurrency(1));
    EXPECT_TRUE(recorder_->kinds().empty());
}

} // namespace
