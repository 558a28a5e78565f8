// The gift lottery's screen on the shipped HUD: its message, its card from the shop catalogue and its
// quit button, and the home island's switch to the lottery mode.
#include "support/game/GameFixture.h"
#include "support/game/SampleMovies.h"

#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/MenuManager.h"
#include "game/economy/Lottery.h"
#include "game/economy/Shop.h"
#include "game/economy/ShopCategories.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/ui/combat/CombatPause.h"
#include "game/ui/hud/LotteryHud.h"
#include "plume/script/ASObject.h"
#include "twf/app/App.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char kCardCategory[] = "lottery_cards"; // constant 276 of the sample data
constexpr char kCardItem[] = "gift_gold";
constexpr char kOtherItem[] = "deco_tree";

// The Flash commands the lottery's script would hear.
struct LotteryCommandsHeard : twf::EventReceiver {
    bool onEvent(twf::CoreEvent& event) override {
        commands.push_back(static_cast<const engine::swf::FlashScriptCommandEvent&>(event).GetCommand());
        return false;
    }
    std::vector<std::string> commands;
};

class LotteryHudTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        movies_ = std::make_unique<gametest::SampleMovies>(*game_);
        ConstantsTable::GetInstance().GetMutable(ConstantId::LotteryCardCategory)->SetString(kCardCategory);
        game_->shop = new Shop();
        ShopItem card(kCardItem);
        card.SetNameKey("GIFT_GOLD");
        card.SetSoftPrice(120);
        ShopItem other(kOtherItem);
        other.SetHardPrice(7);
        game_->shop->AddItem(card);
        game_->shop->AddItem(other);
        ShopSubcategory gifts("gifts");
        game_->shop->AddSubcategory(gifts);
        game_->shop->AddItemToSubcategory(gifts, card);
        game_->shop->AddSubcategoryToCategory(ShopCategory(kCardCategory), gifts);
    }
    void TearDown() override {
        GameFixture::TearDown();
        movies_.reset();
    }
    plume::CharacterHandle lottery() const { return game_->GetHud()->GetMovie()->find("lottery"); }
    bool Flag(const char* member) const { return lottery().getMember(member).toBool(); }
    // The card object the clip was handed last; null before any.
    plume::ASObject* Card() const { return lottery().getMember("card").toObject(); }
    static plume::ASValue Member(plume::ASObject* object, const char* name) {
        plume::ASValue value;
        if (object) object->getMemberByName(name, &value);
        return value;
    }

    std::unique_ptr<gametest::SampleMovies> movies_;
};

TEST_F(LotteryHudTest, TheMessageShowsTheLotteryEvenWhenItWasHidden) {
    ASSERT_FALSE(lottery().isVisible());
    ShowLotteryMessage("Ring the bell!");
    EXPECT_TRUE(lottery().isVisible());
    EXPECT_TRUE(Flag("messageShown"));
    plume::CharacterHandle text = game_->GetHud()->GetMovie()->find("lottery.lotteryMsg.box.tf_description");
    EXPECT_STREQ("Ring the bell!", text.getText().c_str());
    HideLotteryMessage();
    EXPECT_FALSE(Flag("messageShown"));
}

TEST_F(LotteryHudTest, ACardOfTheCardCategoryCarriesTheLastGiftsAmount) {
    ShowLotteryCard(kCardItem);
    ASSERT_TRUE(Card());
    EXPECT_TRUE(Flag("cardShown"));
    EXPECT_STREQ(kCardItem, Member(Card(), "uid").toString());
    EXPECT_STREQ("120", Member(Card(), "price").toString());
    EXPECT_DOUBLE_EQ(1, Member(Card(), "currency").toNumber()) << "no hard price: soft currency";
    // The picture of its name key in the sample data's icon folder beside the movies (constant 268).
    EXPECT_STREQ("icons/GIFT_GOLD.tga", Member(Card(), "icon").toString());
    EXPECT_DOUBLE_EQ(game_->lottery.GetLastWonAmount(), Member(Card(), "detail").toNumber());
    EXPECT_FALSE(Member(Card(), "detail").isUndefined());
    HideLotteryCard();
    EXPECT_FALSE(Flag("cardShown"));
}

TEST_F(LotteryHudTest, ACardOutsideTheCategoryHasNoDetail) {
    ShowLotteryCard(kOtherItem);
    ASSERT_TRUE(Card());
    EXPECT_STREQ("7", Member(Card(), "price").toString());
    EXPECT_DOUBLE_EQ(0, Member(Card(), "currency").toNumber());
    EXPECT_TRUE(Member(Card(), "detail").isUndefined());
}

TEST_F(LotteryHudTest, AnItemTheCatalogueLacksGetsTheDefaultItemsCard) {
    ShowLotteryCard("no_such_item");
    ASSERT_TRUE(Card());
    EXPECT_STREQ("", Member(Card(), "uid").toString());
    EXPECT_STREQ("0", Member(Card(), "price").toString());
    EXPECT_TRUE(Member(Card(), "detail").isUndefined());
}

TEST_F(LotteryHudTest, TheHomeIslandEntersTheLotteryOnlyWhileItsLotteryIsEnabled) {
    auto* home = new MainWorldGameMode(*game_);
    game_->SetGameMode(home);
    home->CreateModes();
    const int32_t before = home->GetActiveInteractionModeId();
    home->SetIslandLotteryEnabled(false);
    EnterLotteryMode();
    EXPECT_EQ(before, home->GetActiveInteractionModeId());
    home->SetIslandLotteryEnabled(true);
    EnterLotteryMode();
    EXPECT_EQ(7, home->GetActiveInteractionModeId());
    game_->SetGameMode(nullptr);
}

// The map opened from the lottery ends the visit as the lottery's quit button does: its script hears
// "LotteryQuit", and the lottery's screen is gone from the HUD.
TEST_F(LotteryHudTest, TheMapOpenedFromTheLotteryEndsTheVisit) {
    auto* home = new MainWorldGameMode(*game_);
    game_->SetGameMode(home);
    home->CreateModes();
    home->SetIslandLotteryEnabled(true);
    EnterLotteryMode();
    ASSERT_EQ(7, home->GetActiveInteractionModeId());
    ASSERT_TRUE(lottery().isVisible());
    twf::EventManager& events = twf::App::getInstance()->getEventManager();
    LotteryCommandsHeard heard;
    events.addEventReceiver(&heard, 1, {engine::swf::FlashScriptCommandEvent::GetType(events)});
    const bool opened = OpenCampaignMapFromHud();
    events.dispatchQueuedEvents();
    events.removeEventReceiver(&heard);
    EXPECT_TRUE(opened);
    EXPECT_EQ(5, home->GetActiveInteractionModeId());
    EXPECT_EQ(std::count(heard.commands.begin(), heard.commands.end(), "LotteryQuit"), 1);
    EXPECT_FALSE(lottery().isVisible());
    game_->SetGameMode(nullptr);
}

TEST_F(LotteryHudTest, TheQuitButtonShowsAndHides) {
    plume::CharacterHandle quit = game_->GetHud()->GetMovie()->find("lottery.btn_quit");
    SetLotteryQuitButtonVisible(false);
    EXPECT_FALSE(quit.isVisible());
    SetLotteryQuitButtonVisible(true);
    EXPECT_TRUE(quit.isVisible());
}

} // namespace
