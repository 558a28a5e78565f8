/*
 * These tests drive a currency account through credits, spends and pending amounts, and check what
 * it reports as well as what it holds. The fixture collects the events sent, the listener calls
 * and the save requests, while a second recorder collects sound names. Events and notifications
 * land in one log, which is how the tests pin their order. Other tests cover the limits: refused
 * changes, the largest 32-bit balance, and a balance edited or searched for in raw memory.
 */
#include "support/AudioEventRecorder.h"
#include "support/game/EconomyFixture.h"
#include "support/game/MemoryEditor.h"

#include "core/audio/AudioEvent.h"
#include "engine/ui/CurrencyAccount.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

namespace {

using gametest::EconomyFixture;

class CurrencyAccountTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        listener_ = MakeEventDelegate<const AccountChange&>(this, &CurrencyAccountTest::OnChange);
        account_.GetListeners().Insert(listener_);
        sounds_.emplace();
    }
    // The reverse of SetUp: the sound recorder needs the fixture's application, so it goes before
    // the base class tears down.
    void TearDown() override {
        sounds_.reset();
        EconomyFixture::TearDown();
    }
    // Writes down how many saves are pending at the moment of the call, so the log shows whether
    // the save was requested before or after the listeners ran.
    void OnChange(const AccountChange&) {
        log_.push_back("notified, saves " + std::to_string(pendingSaves()));
    }

    std::optional<testsupport::AudioEventRecorder> sounds_; // made once the fixture's application is
    CurrencyAccount account_{AccountKind::SoftCurrency,
                             {{CurrencyAccount::kAdded, "added"},
                              {CurrencyAccount::kSpent, "spent"},
                              {CurrencyAccount::kRefused, "refused"},
                              {CurrencyAccount::kLowBalance, "low"}}};
    CurrencyAccount::Listeners::ListenerPtr listener_;
};

// The account's own operations keep it intact; a counter edited in memory is found out.
TEST_F(CurrencyAccountTest, OnlyACounterEditedInMemoryBreaksTheGuard) {
    account_.SetBalance(40);
    account_.Add(5, false);
    account_.Spend(12);
    EXPECT_TRUE(account_.IsIntact());
    // 40 + 5 - 12 leaves 33, the balance that the checks below compare with.
    ASSERT_TRUE(gametest::EditCounterInMemory(account_, 9999, 33));
    EXPECT_NE(33, account_.GetBalance()) << "the edit changed what the account reads";
    EXPECT_FALSE(account_.IsIntact());
    account_.SetBalance(33);
    EXPECT_TRUE(account_.IsIntact()) << "a balance set again is whole again";
}

TEST_F(CurrencyAccountTest, AddSendsTheEventsNotifiesThenRequestsTheSave) {
    account_.Add(1, false);
    // The credit event comes first, then the balance event, and the listener still sees no pending
    // save; the save is counted only after Add returns.
    EXPECT_EQ((std::vector<std::string>{"requirement 29", "requirement 31", "notified, saves 0"}), log_);
    EXPECT_EQ(1, pendingSaves());
    ASSERT_EQ(2u, recorder_->events.size());
    EXPECT_EQ(1, recorder_->events[0].number1); // the soft account
    EXPECT_EQ(1, recorder_->events[0].number2); // the amount
    EXPECT_EQ(1, recorder_->events[1].number2); // the balance after it
    EXPECT_EQ(1, account_.GetBalance());
    EXPECT_EQ(1, account_.GetEarnedTotal());
    EXPECT_EQ(std::vector<std::string>{"added"}, sounds_->Names());
}

TEST_F(CurrencyAccountTest, SpendRequestsTheSaveThenNotifies) {
    // Neither setter leaves a trace in the log: the entries expected below all come from Spend.
    account_.SetBalance(12);
    account_.SetLowBalanceThreshold(10);
    EXPECT_TRUE(account_.Spend(5));
    // Unlike Add, Spend has already requested the save when the listener runs, hence "saves 1".
    EXPECT_EQ((std::vector<std::string>{"requirement 30", "requirement 31", "notified, saves 1"}), log_);
    EXPECT_EQ(7, recorder_->events[1].number2);
    EXPECT_EQ(7, account_.GetBalance());
    EXPECT_EQ(5, account_.GetSpentTotal());
    // 12 - 5 leaves 7, under the threshold of 10, so the low balance sound plays, and it plays
    // before the one for the spend.
    EXPECT_EQ((std::vector<std::string>{"low", "spent"}), sounds_->Names());
}

TEST_F(CurrencyAccountTest, IgnoredChangesSendAndSaveNothing) {
    account_.SetBalance(4);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases share one account holding 4, and the log and sounds are never reset between them,
    // so a stray effect of one case also shows in those after it. Spending 0 returns false like
    // spending 5, but without the refusal sound.
    const Case cases[] = {{"add 0", [&] { account_.Add(0, false); }},
                          {"add -5", [&] { account_.Add(-5, false); }},
                          {"spend 0", [&] { EXPECT_FALSE(account_.Spend(0)); }},
                          {"spend more than held", [&] { EXPECT_FALSE(account_.Spend(5)); }}};
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(log_.empty()) << c.what;
        EXPECT_EQ(0, pendingSaves()) << c.what;
        EXPECT_EQ(4, account_.GetBalance()) << c.what;
    }
    EXPECT_EQ(std::vector<std::string>{"refused"}, sounds_->Names()) << "only the unaffordable spend";
}

TEST_F(CurrencyAccountTest, SpendingTheWholeBalanceLeavesZero) {
    account_.SetBalance(9);
    EXPECT_TRUE(account_.Spend(9));
    EXPECT_EQ(0, account_.GetBalance());
}

TEST_F(CurrencyAccountTest, TheBalanceIsNotHeldInTheClear) {
    account_.SetBalance(123456);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&account_);
    const int32_t plain = 123456;
    // Tries each byte offset, aligned or not, and stops where four bytes no longer fit, so the
    // scan stays inside the object.
    for (size_t at = 0; at + sizeof(plain) <= sizeof(account_); ++at)
        EXPECT_NE(0, std::memcmp(bytes + at, &plain, sizeof(plain))) << "found at byte " << at;
    EXPECT_EQ(123456, account_.GetBalance());
}

TEST_F(CurrencyAccountTest, PendingFriendCurrencyIsCreditedOnce) {
    account_.AddPending(3);
    EXPECT_EQ(0, account_.GetBalance());
    account_.CreditPending();
    // The first call emptied the pending amount, so this one adds nothing and sends no events: the
    // kinds list holds a single credit and balance pair.
    account_.CreditPending();
    EXPECT_EQ(3, account_.GetBalance());
    EXPECT_EQ(0, account_.GetPending());
    EXPECT_EQ((std::vector<int32_t>{29, 31}), recorder_->kinds());
}

// A plain 32-bit sum of two such amounts would overflow. Balance, earned total, spent total and
// pending amount are each pushed past the limit and must stay at it.
TEST_F(CurrencyAccountTest, HugeCreditsStopAtTheLargestBalance) {
    constexpr int32_t kLargest = 2147483647; // 2^31 - 1
    account_.Add(kLargest, false);
    account_.Add(kLargest, false);
    EXPECT_EQ(kLargest, account_.GetBalance());
    EXPECT_EQ(kLargest, account_.GetEarnedTotal());
    // Each credit sends two events, so those of the second are at indexes 2 and 3.
    EXPECT_EQ(kLargest, recorder_->events[3].number2) << "the balance event of the second credit";
    EXPECT_TRUE(account_.Spend(kLargest));
    EXPECT_EQ(0, account_.GetBalance());
    // Refills the account so that a second full spend is affordable and drives the spent total
    // past the limit.
    account_.SetBalance(kLargest);
    EXPECT_TRUE(account_.Spend(kLargest));
    EXPECT_EQ(kLargest, account_.GetSpentTotal()) << "two spends of the largest amount";
    account_.AddPending(kLargest);
    account_.AddPending(kLargest);
    EXPECT_EQ(kLargest, account_.GetPending());
}

} // namespace
