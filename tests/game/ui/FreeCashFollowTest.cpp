// The free-cash prompt's like (Facebook) and follow (Twitter) of the maker's pages, and the follow
// reward that is paid once over every program run.
#include "game/SocialFixture.h"

#include "engine/ui/FriendProviders.h"
#include "game/ui/levelup/LevelUpSharing.h"
#include "game/ui/shop/HardCashNatives.h"
#include "support/AudioEventRecorder.h"
#include "support/NativeCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using gametest::SocialFixture;
using plume::ASValue;

// The argument Choose hands to NativeQuitFreeCash: 1 leads to "page 4", Facebook's provider bit,
// and 2 to "page 8", Twitter's.
constexpr double kLikeChoice = 1, kFollowChoice = 2;
constexpr char kFollowSound[] = "EVT_FREE_CASH_FOLLOW";

class FreeCashFollowTest : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        sounds_ = std::make_unique<testsupport::AudioEventRecorder>();
        UseMenuMovie({gametest::contractMethods("", {"PushMenu", "PopMenu"})});
        StartRun();
    }
    // A new friend manager, as a program run makes it, logged in on both networks.
    void StartRun() {
        // game_ holds the manager by raw pointer, so the old one is deleted before it is replaced.
        // rewarded_ is left as it is: a payment made in a second run would show up as a further
        // entry.
        delete game_->friendManager;
        game_->friendManager = new FriendManager(game_->socialConnection);
        friends().SetFollowReward([this](uint32_t provider) { rewarded_.push_back(provider); });
        friends().SetUserName(kFacebookProviderBit, "me");
        friends().SetUserName(kTwitterProviderBit, "bird");
        friends().LogInProvider(int32_t(kFacebookProviderBit | kTwitterProviderBit),
                                FriendManager::kNetworksLogin, nullptr);
        // The answer is only queued here; the Frame below delivers it. Both lists are cleared
        // afterwards so that a test sees just the entries its own choices cause.
        game_->GetSocialConnection().FinishLogin(true, kFacebookProviderBit | kTwitterProviderBit);
        Frame();
        logins_.started.clear();
        logins_.pages.clear();
    }
    FriendManager& friends() { return *game_->friendManager; }
    void Frame() { friends().Update(); }
    void Choose(double choice) { NativeQuitFreeCash(Call({ASValue(choice)})); }
    // Answers one open follow check, so two open checks need two calls; they are answered in the
    // order they were asked.
    void Confirm() {
        game_->GetSocialConnection().FinishFollowCheck(true);
        Frame();
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void TearDown() override {
        sounds_.reset();
        SocialFixture::TearDown();
    }

    std::unique_ptr<testsupport::AudioEventRecorder> sounds_;
    testsupport::NativeCalls Call;
    std::vector<uint32_t> rewarded_;
};

TEST_F(FreeCashFollowTest, TheLikeAndFollowChoicesOpenTheMakersPagesUntilEachIsRewarded) {
    Choose(kLikeChoice);
    EXPECT_EQ(logins_.pages, (std::vector<std::string>{"page 4", "check 4 me"}));
    Choose(kFollowChoice);
    EXPECT_EQ(logins_.pages, (std::vector<std::string>{"page 4", "check 4 me", "page 8", "check 8 bird"}));
    EXPECT_EQ(sounds_->Names(), (std::vector<std::string>{kFollowSound, kFollowSound}));
    // Two checks are open by now: the first Confirm pays provider 4, the second provider 8.
    Confirm();
    Confirm();
    EXPECT_EQ(rewarded_, (std::vector<uint32_t>{kFacebookProviderBit, kTwitterProviderBit}));

    logins_.pages.clear();
    Choose(kLikeChoice);
    Choose(kFollowChoice);
    EXPECT_TRUE(logins_.pages.empty()) << "both rewarded";
    EXPECT_EQ(sounds_->Names().size(), 2u);
    NativeBuyCash(Call({}));
    EXPECT_EQ(sounds_->Names().back(), "EVT_FREE_CASH_DEAL") << "the offers at once";
    const std::vector<std::string> calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PushMenu(freeCash_prompt)"), 0) << "no prompt";
}

TEST_F(FreeCashFollowTest, ARefusedFollowEarnsNothingAndMayBeTriedAgain) {
    Choose(kFollowChoice);
    game_->GetSocialConnection().FinishFollowCheck(false);
    Frame();
    EXPECT_TRUE(rewarded_.empty());
    // Emptied so that the comparison below proves a second page and a second check, not those of
    // the first attempt.
    logins_.pages.clear();
    Choose(kFollowChoice);
    EXPECT_EQ(logins_.pages, (std::vector<std::string>{"page 8", "check 8 bird"}));
}

TEST_F(FreeCashFollowTest, AFollowRewardIsKeptAcrossAReloadOfTheSavedTimes) {
    Choose(kFollowChoice);
    Confirm();
    ASSERT_EQ(rewarded_, std::vector<uint32_t>{kTwitterProviderBit});

    // The program ends and starts again: the times come back from their file only.
    TimestampStore& times = TimestampStore::GetInstance();
    // The bytes are kept in memory over Reset and written back, so Load finds the file as the
    // first run left it.
    const std::string saved = ReadFile(times.GetPath());
    ASSERT_FALSE(saved.empty());
    times.Reset();
    // Shows that the record is gone from memory, so IsFollowRewarded can only be true later on
    // through the file.
    ASSERT_FALSE(times.Has(FriendManager::FollowRecordKey(kTwitterProviderBit)));
    {
        // The inner block closes the stream, which flushes it; without that, Load could read a
        // file that is still empty or cut short.
        std::ofstream out(times.GetPath(), std::ios::binary);
        out << saved;
    }
    times.Load();
    StartRun();

    EXPECT_TRUE(friends().IsFollowRewarded(kTwitterProviderBit));
    EXPECT_FALSE(friends().IsFollowRewarded(kFacebookProviderBit));
    Choose(kFollowChoice);
    EXPECT_TRUE(logins_.pages.empty()) << "the prompt's follow is spent";
    // Asks for the follow without the prompt, whose choice is spent. The confirmed check then
    // meets the kept record, so rewarded_ still has its single entry from the first run.
    PostSocialRequest(kTwitterFollow, kTwitterProviderBit, 0);
    Confirm();
    EXPECT_EQ(rewarded_, std::vector<uint32_t>{kTwitterProviderBit}) << "not paid again";
}

} // namespace
