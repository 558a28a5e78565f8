/*
 * Runs Lottery over a game with a shop, a profile and a bag to check what a draw gives, when the
 * free pick returns and what is saved. PickGift takes its numbers from draws_ and the time from
 * now_, and reports into tracked_, so a test fills the queue, draws, then reads the bag, the
 * records and the countdown. A gift's id names a shop item, whose content and tracking id the draw
 * uses. An owned gift leads to a redraw, so what a test puts in the bag or among the monsters
 * beforehand changes how many numbers are taken.
 */
#include "support/game/EconomyFixture.h"

#include "engine/save/SaveArchive.h"
#include "engine/ui/SwfAnimContainer.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/economy/Lottery.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr time_t kStart = 1000000;
constexpr int32_t kInterval = 600;
constexpr char kCards[] = "lottery_cards";
constexpr char kXpGift[] = "xp_card";
constexpr char kSpecial[] = "special_prize";

// The bell's clip shows its icon.
bool ringing(const MonsterInfoWidget& bell) {
    return bell.GetAnim() && bell.GetAnim()->IsVisible() && bell.GetAnim()->IsIconVisible();
}

int32_t scale(const MonsterInfoWidget& bell) {
    return bell.GetAnim() ? int32_t(bell.GetAnim()->GetClip().getMember(plume::String("_xscale")).toNumber())
                          : 0;
}

// A lottery on scripted draws, a clock the test moves and a record of what it tracks, over a Game with
// a shop and a player.
class LotteryTest : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The HUD with the world clip the bell's widget shows itself on.
        delete game_->hud;
        game_->hud = contractHud_.Make(gametest::worldClipHudClips());
        setInt(ConstantId::FreePickIntervalSeconds, kInterval);
        setInt(ConstantId::SilverDrawPrice, 5);
        setInt(ConstantId::GoldDrawPrice, 15);
        setString(ConstantId::LotteryCardCategory, kCards);
        setString(ConstantId::CurrencyGift0, kXpGift);
        setInt(ConstantId::CurrencyGift0PerLevel, 7);
        setString(ConstantId::SpecialGift, kSpecial);
        makeProfile();
        // An empty queue draws 0, a point the first gift's sum reaches at once, so a test that
        // doesn't care about the number can leave draws_ empty. drawsTaken_ counts these draws
        // too.
        lottery_.SetRandom([this] {
            const uint32_t next = draws_.empty() ? 0 : draws_.front();
            if (!draws_.empty()) draws_.pop_front();
            ++drawsTaken_;
            return next;
        });
        lottery_.SetClock([this] { return now_; });
        lottery_.SetTracker([this](const Lottery::GiftRecord& record) { tracked_.push_back(record); });
        game_->SetTimeScale(1.0f);
    }
    void TearDown() override {
        // The bell's clip goes back to the HUD before the HUD goes.
        lottery_.ReleaseBellWidget();
        game_->GetManagers().ClearInstances();
        EconomyFixture::TearDown();
    }

    // A shop item of the id that gives the content; a card is filed under the lottery's cards.
    void addShopItem(const std::string& id, const std::string& content, int32_t trackingId,
                     bool card = false) {
        // An empty content adds no entry at all, and the draw treats such an item differently from
        // one that holds something: the monsters are not searched for it.
        ShopItem item(id);
        if (!content.empty()) item.AddContent(content);
        item.SetTrackingId(trackingId);
        game_->shop->AddItem(item);
        if (!card) return;
        game_->shop->AddSubcategory(ShopSubcategory(kCards));
        game_->shop->AddItemToSubcategory(ShopSubcategory(kCards), item);
    }
    void addGift(const std::string& id, float weight) {
        LotteryGift gift;
        gift.name = id + " card";
        gift.giftId = id;
        // The same weight goes to every draw level, so a test that uses addGift may pick at any
        // valid level.
        for (float& w : gift.weights)
            w = weight;
        lottery_.AddGift(gift);
    }
    // Two monster eggs of even weights: a draw below 0.5 gives the drake's, above it the wyrm's.
    void addTwoEggs() {
        addShopItem("egg_drake", "drake", 21);
        addShopItem("egg_wyrm", "wyrm", 22);
        addGift("egg_drake", 0.5f);
        addGift("egg_wyrm", 0.5f);
    }
    // A monster counts as owned through its template's name, so templateId must equal the content
    // given to addShopItem.
    void ownMonsterOf(const std::string& templateId) {
        auto kind = std::make_shared<MonsterTemplate>("monster");
        kind->SetName(templateId);
        game_->GetManagers().GetMonsterManager()->AddInstance(new MonsterInstance(kind));
    }
    int32_t bagCount(const std::string& id) { return game_->playerProfile->GetInventory().GetCount(id); }

    Lottery lottery_;
    std::deque<uint32_t> draws_;
    int drawsTaken_ = 0;
    time_t now_ = kStart;
    std::vector<Lottery::GiftRecord> tracked_;
};

TEST_F(LotteryTest, AFreePickComesBackAfterTheIntervalInGameTime) {
    addShopItem("egg", "", 11);
    addGift("egg", 1.0f);
    boost::intrusive_ptr<MonsterInfoWidget> bell(new MonsterInfoWidget());
    lottery_.SetBellWidget(bell);
    lottery_.RestartCountdown();
    ASSERT_TRUE(lottery_.HasFreePick());
    EXPECT_EQ(0, lottery_.GetSecondsToFreePick());

    EXPECT_EQ("egg", lottery_.PickGift(0));
    EXPECT_FALSE(lottery_.HasFreePick());
    EXPECT_EQ(kInterval, lottery_.GetSecondsToFreePick());
    game_->SetTimeScale(2.0f);
    // At a scale of 2, 50 seconds of Update pass 100 game seconds and leave 500 of the 600. The
    // 249.5 seconds below pass another 499 and leave 1, and the last half second brings the count
    // to 0.
    lottery_.Update(50.0f);
    EXPECT_EQ(kInterval - 100, lottery_.GetSecondsToFreePick()) << "game time passes at the time scale";
    EXPECT_FALSE(ringing(*bell));
    lottery_.Update(249.5f);
    EXPECT_FALSE(lottery_.HasFreePick());
    EXPECT_EQ(1, lottery_.GetSecondsToFreePick());
    lottery_.Update(0.5f);
    EXPECT_TRUE(lottery_.HasFreePick());
    EXPECT_EQ(0, lottery_.GetSecondsToFreePick());
    EXPECT_TRUE(ringing(*bell)) << "the bell rings";

    lottery_.SetBellIconHidden(true);
    lottery_.Update(0.1f);
    EXPECT_FALSE(ringing(*bell)) << "a hidden bell stays quiet";
    EXPECT_TRUE(lottery_.HasFreePick());

    lottery_.SetBellWidgetScale(131);
    EXPECT_EQ(131, scale(*bell));
    lottery_.ReleaseBellWidget();
    lottery_.SetBellWidgetScale(97);
    lottery_.Update(1.0f);
    EXPECT_EQ(131, scale(*bell)) << "a released bell is left alone";
}

TEST_F(LotteryTest, ASaveWithAnOldFreePickIsReadyAtTheFirstUpdate) {
    SaveArchive archive(true);
    // The saved start lies 601 seconds back, one more than the interval, with the flag false.
    // Loading restores that flag as it stands; the pick turns free in the first Update, even one
    // of 0 seconds.
    archive.Apply(SaveArchive::Stream1).WriteTime(kStart - kInterval - 1).WriteBool(false);
    archive.Reset();
    archive.Apply(SaveArchive::Stream1);
    lottery_.Load(archive);
    EXPECT_FALSE(lottery_.HasFreePick());
    boost::intrusive_ptr<MonsterInfoWidget> bell(new MonsterInfoWidget());
    lottery_.SetBellWidget(bell);
    lottery_.RestartCountdown();
    ASSERT_TRUE(bell->GetAnim()) << "the restart sets the bell's clip up";
    lottery_.Update(0.0f);
    EXPECT_TRUE(lottery_.HasFreePick());
    EXPECT_TRUE(ringing(*bell));
}

// Hand-worked: the start time as 4 little-endian bytes, then the flag.
TEST_F(LotteryTest, TheSavedBlockIsTheStartTimeAndTheFlagInFiveBytes) {
    addShopItem("egg", "", 11);
    addGift("egg", 1.0f);
    now_ = 0x01020304;
    lottery_.PickGift(0);
    SaveArchive archive(true);
    lottery_.Save(archive.Apply(SaveArchive::Stream1));
    const uint8_t* data = archive.GetStreamData(1);
    EXPECT_EQ((std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01, 0x00}),
              std::vector<uint8_t>(data, data + archive.GetStreamSize(1)));

    Lottery loaded;
    loaded.SetClock([this] { return now_; });
    archive.Reset();
    loaded.Load(archive.Apply(SaveArchive::Stream1));
    EXPECT_FALSE(loaded.HasFreePick());
    loaded.RestartCountdown();
    loaded.Update(0.0f);
    EXPECT_EQ(kInterval, loaded.GetSecondsToFreePick());

    SaveArchive late(true);
    // With the clock at 0, this start plus the 600 of the interval would pass the largest signed
    // 32-bit value, so the wait is held at 0x7FFFFFFF.
    late.Apply(SaveArchive::Stream1).WriteTime(0x7FFFFFFF).WriteBool(false);
    late.Reset();
    loaded.Load(late.Apply(SaveArchive::Stream1));
    now_ = 0;
    loaded.RestartCountdown();
    EXPECT_EQ(0x7FFFFFFF, loaded.GetSecondsToFreePick()) << "a start far ahead waits as long as it can";

    SaveArchive cut(true);
    // The time is written but the flag is not, so the read fails halfway and the new lottery's own
    // free pick has to stay.
    cut.Apply(SaveArchive::Stream1).WriteTime(5);
    cut.Reset();
    Lottery untouched;
    untouched.Load(cut.Apply(SaveArchive::Stream1));
    EXPECT_TRUE(untouched.HasFreePick()) << "a cut block changes nothing";
}

TEST_F(LotteryTest, APendingSpecialGiftIsGivenWithoutADraw) {
    addShopItem("egg", "", 11);
    addGift("egg", 1.0f);
    game_->playerProfile->GetInventory().Add(kSpecial, 1);
    const int32_t savesBefore = pendingSaves();
    // With the flag set, PickGift skips the random source, the tracker and the save request of an
    // ordinary draw, but it uses up the free pick as usual. The one added to the bag above shows
    // that a held special gift is given again.
    lottery_.SetSpecialGiftPending();
    EXPECT_EQ(kSpecial, lottery_.PickGift(0));
    EXPECT_EQ(2, bagCount(kSpecial));
    EXPECT_FALSE(lottery_.HasFreePick()) << "the free pick is still used";
    EXPECT_EQ(0, drawsTaken_);
    EXPECT_TRUE(tracked_.empty());
    EXPECT_EQ(savesBefore, pendingSaves());
    EXPECT_EQ("egg", lottery_.PickGift(1)) << "the flag lasts one draw";
}

TEST_F(LotteryTest, AnOwnedMonsterIsDrawnAgainAndBothDrawsAreTracked) {
    addTwoEggs();
    ownMonsterOf("drake");
    // 2000 is the point 0.2, which gives the drake's egg. Its monster is owned, so 7000 is drawn
    // next, the point 0.7, and gives the wyrm's.
    draws_ = {2000, 7000};
    EXPECT_EQ("egg_wyrm", lottery_.PickGift(2));
    EXPECT_EQ(1, bagCount("egg_wyrm"));
    EXPECT_EQ(0, bagCount("egg_drake"));
    // The redraw runs before the first draw reports, so the records arrive in reverse. Both carry
    // the draw level and its full price, 15 for level 2.
    ASSERT_EQ(2u, tracked_.size());
    EXPECT_EQ(22, tracked_[0].trackingId) << "the redraw's record comes first";
    EXPECT_EQ(21, tracked_[1].trackingId);
    for (const Lottery::GiftRecord& record : tracked_) {
        EXPECT_EQ(2, record.level);
        EXPECT_EQ(15, record.cost);
        EXPECT_EQ(0, record.soft + record.hard + record.friendAmount + record.experience);
    }
}

TEST_F(LotteryTest, AnItemInTheBagIsDrawnAgainButAGiftWithoutContentsOnlyChecksTheBag) {
    addShopItem("hat", "", 31);
    addShopItem("egg_wyrm", "wyrm", 22);
    addGift("hat", 0.5f);
    addGift("egg_wyrm", 0.5f);
    // A monster with an empty name could match an empty content, so this shows that a gift without
    // contents is checked against the bag alone.
    ownMonsterOf("");
    draws_ = {0};
    EXPECT_EQ("hat", lottery_.PickGift(1)) << "no contents: the monsters are not asked";
    // The hat won above is now held, so point 0 leads to a redraw; 9999 is 0.9999, within the
    // total of 1, and reaches the wyrm's egg.
    draws_ = {0, 9999};
    EXPECT_EQ("egg_wyrm", lottery_.PickGift(1)) << "the hat is in the bag now";
}

// Each redraw is a full draw: with every gift owned they would never end. The redraws stop at the
// number of gifts and the last draw is granted.
TEST_F(LotteryTest, WhenEveryGiftIsOwnedTheDrawsEndAndTheLastIsGranted) {
    addTwoEggs();
    ownMonsterOf("drake");
    ownMonsterOf("wyrm");
    // Drake, wyrm, then drake again: two gifts allow two redraws, so the third draw is granted
    // although its monster is owned.
    draws_ = {0, 9999, 0};
    EXPECT_EQ("egg_drake", lottery_.PickGift(0));
    EXPECT_EQ(3, drawsTaken_) << "one draw and one redraw per gift";
    EXPECT_EQ(3u, tracked_.size());
    EXPECT_EQ(1, bagCount("egg_drake"));
    EXPECT_EQ(0, bagCount("egg_wyrm"));
}

TEST_F(LotteryTest, AnXpCardAtLevelTenAddsTenTimesItsAmount) {
    PlayerProfile& player = *game_->playerProfile;
    // Record L holds the XP needed to leave level L, so the loop fills entries 0 to 9 and the one
    // after it belongs to level 10. Its million is far above what the card adds.
    for (int32_t level = 0; level < 10; ++level)
        player.AddLevelRecord({1, 0, 0, 1.0f, 0.0f, 0.0f});
    player.AddLevelRecord({1000000, 0, 0, 1.0f, 0.0f, 0.0f});
    while (player.GetLevel() < 10)
        player.GainLevel();
    ASSERT_EQ(10u, player.GetLevel());
    const uint32_t xpBefore = player.GetXp();
    addShopItem(kXpGift, "", 35218, true);
    addGift(kXpGift, 1.0f);
    const int32_t savesBefore = pendingSaves();

    EXPECT_EQ(kXpGift, lottery_.PickGift(1));
    EXPECT_EQ(xpBefore + 70, player.GetXp());
    EXPECT_EQ(70, lottery_.GetLastWonAmount());
    EXPECT_EQ(0, bagCount(kXpGift)) << "a card is granted, not bagged";
    ASSERT_EQ(1u, tracked_.size());
    EXPECT_EQ(70, tracked_[0].experience);
    EXPECT_EQ(35218, tracked_[0].trackingId);
    EXPECT_EQ(5, tracked_[0].cost);
    EXPECT_LT(savesBefore, pendingSaves()) << "a draw asks for a save";
}

TEST_F(LotteryTest, ADrawnSpecialGiftIsBaggedEvenWhenHeld) {
    addShopItem(kSpecial, kSpecial, 41);
    // An item already held would normally be drawn again, as the hat is above. The special gift is
    // exempt, so one draw is enough.
    addGift(kSpecial, 1.0f);
    game_->playerProfile->GetInventory().Add(kSpecial, 1);
    EXPECT_EQ(kSpecial, lottery_.PickGift(1));
    EXPECT_EQ(2, bagCount(kSpecial));
    EXPECT_EQ(1, drawsTaken_);
}

TEST_F(LotteryTest, ALevelWithoutWeightsOrALotteryWithoutGiftsGivesNothing) {
    EXPECT_EQ("", lottery_.PickGift(0)) << "no gifts";
    EXPECT_TRUE(lottery_.HasFreePick()) << "the free pick is kept";
    addShopItem("egg", "", 11);
    addGift("egg", 1.0f);
    // Weights exist for levels 0 to 2, so these are the nearest values outside on both sides.
    for (int32_t level : {-1, 3}) {
        EXPECT_EQ("", lottery_.PickGift(level)) << level;
        EXPECT_TRUE(lottery_.HasFreePick()) << level;
    }
    EXPECT_TRUE(tracked_.empty());
    EXPECT_EQ(0, bagCount("egg"));
}

TEST_F(LotteryTest, TheWeightsOfTheLevelPickTheFirstGiftTheirSumReaches) {
    addShopItem("a", "", 1);
    addShopItem("b", "", 2);
    LotteryGift a{"a card", "a", {0.0f, 0.3f, 0.9f}};
    LotteryGift b{"b card", "b", {1.0f, 0.5f, 0.05f}};
    lottery_.AddGift(a);
    lottery_.AddGift(b);
    struct Case {
        int32_t level;
        uint32_t drawn;
        const char* gift;
    };
    // Points drawn / 10000: 0.3 reaches a's 0.3, 0.3001 needs b, 0.9 is past level 1's total of 0.8.
    const Case cases[] = {{1, 3000, "a"}, {1, 13001, "b"}, {1, 9000, "a"}, {0, 1, "b"}, {2, 9400, "b"}};
    // At level 0 a weighs nothing, so even the point 0.0001 goes past it to b. At level 2, 0.94
    // lies between a's 0.9 and the sum of 0.95.
    for (const Case& c : cases) {
        // The bag is emptied before each case, because a gift won in an earlier one would lead to
        // a redraw and hide which gift the point picked.
        Inventory& bag = game_->playerProfile->GetInventory();
        for (const char* id : {"a", "b"})
            bag.Remove(id, bag.GetCount(id));
        draws_ = {c.drawn};
        EXPECT_EQ(c.gift, lottery_.PickGift(c.level)) << c.level << " " << c.drawn;
    }
}

} // namespace
