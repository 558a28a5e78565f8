// The gift lottery's screen on the shipped HUD: its message, its card from the shop catalogue and its
// quit button, and the home island's switch to the lottery mode; with the movies' natives and texts,
// what the card, the quit button and the chest prompt show.
#include "TextTables.h"
#include "support/game/GameFixture.h"
#include "support/game/SampleMovies.h"

#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/MenuManager.h"
#include "game/economy/Lottery.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/economy/ShopCategories.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/ui/combat/CombatPause.h"
#include "game/ui/hud/LotteryHud.h"
#include "game/ui/shop/ShopMenus.h"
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

// The sample texts the lottery's screens show (tools/sampledata/texts), at their places in the tables.
constexpr int32_t kLotteryMenusTable = 1;
constexpr int32_t kLotteryItemNamesTable = 2;
constexpr char kLotteryXpGift[] = "lottery_xp_small"; // constant 385 of the sample data
constexpr char kLotteryXpGiftName[] = "LOTTERY_XP_SMALL";
constexpr int32_t kLotteryXpPerLevel = 10; // constant 393 of the sample data

class LotteryScreensTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Texts(menusTexts_, "Quit", "OK");
        game_->SetLocalizationService(menusTexts_.Get());
        movies_ = std::make_unique<gametest::SampleMovies>(*game_, true);
        game_->shop = new Shop();
        ShopItem card(kLotteryXpGift);
        card.SetNameKey(kLotteryXpGiftName);
        game_->shop->AddItem(card);
        const std::string cards =
            ConstantsTable::GetInstance().Get(ConstantId::LotteryCardCategory).GetString();
        ShopSubcategory filed(cards);
        game_->shop->AddSubcategory(filed);
        game_->shop->AddItemToSubcategory(filed, card);
        game_->shop->AddSubcategoryToCategory(ShopCategory(cards), filed);
        delete game_->playerProfile;
        game_->playerProfile = new PlayerProfile();
    }
    void TearDown() override {
        game_->SetLocalizationService(nullptr);
        GameFixture::TearDown();
        movies_.reset();
    }
    // The texts, with the quit button's and the card button's labels as given.
    static void Texts(gametest::TextTables& texts, const std::string& quit, const std::string& ok) {
        texts.Name(kLotteryMenusTable, "Menus");
        texts.Add(kLotteryMenusTable, 158, ok, "BUTTON_OK");
        texts.Add(kLotteryMenusTable, 192, "Free", "LOTTERY_FREE_PRICE");
        texts.Add(kLotteryMenusTable, 410, quit, "BTN_QUIT");
        texts.Add(kLotteryMenusTable, 518, "in", "CHEST_WAIT");
        texts.Name(kLotteryItemNamesTable, "ShopItems");
        texts.Add(kLotteryItemNamesTable, 20, "Experience", kLotteryXpGiftName);
        texts.Load();
    }
    std::string HudText(const char* path) const { return Text(game_->GetHud()->GetMovie(), path); }
    std::string MenuText(const char* path) const { return Text(game_->GetMenuManager()->GetMovie(), path); }
    static std::string Text(plume::FlashFX* movie, const char* path) {
        const plume::CharacterHandle field = movie->find(path);
        return field.isValid() ? field.getText().c_str() : std::string("no clip ") + path;
    }

    gametest::TextTables menusTexts_;
    std::unique_ptr<gametest::SampleMovies> movies_;
};

// The experience card of a draw shows its picture, its name from the language files and the amount
// the draw granted.
TEST_F(LotteryScreensTest, TheExperienceCardShowsItsPictureNameAndAmount) {
    LotteryGift gift;
    gift.giftId = kLotteryXpGift;
    gift.weights[1] = 1.0f;
    game_->lottery.AddGift(gift);
    ASSERT_EQ(kLotteryXpGift, game_->lottery.PickGift(1));
    const int32_t amount = kLotteryXpPerLevel * int32_t(game_->playerProfile->GetLevel());
    ASSERT_EQ(amount, game_->lottery.GetLastWonAmount());
    ShowLotteryCard(kLotteryXpGift);
    EXPECT_EQ("Experience", HudText("lottery.giftCard.tf_name"));
    EXPECT_EQ("+" + std::to_string(amount), HudText("lottery.giftCard.tf_detail"));
    const std::vector<std::string>& asked = movies_->Host().textureRequests;
    const std::string icon = std::string("icons/") + kLotteryXpGiftName + ".tga";
    EXPECT_NE(std::find(asked.begin(), asked.end(), icon), asked.end()) << icon;
    EXPECT_TRUE(game_->GetHud()->GetMovie()->find("lottery.giftCard.icon").isVisible());
}

// The quit button and the card's button read their labels from the language files as the HUD's other
// buttons do: when the loading labels the HUD, and again when the language changes.
TEST_F(LotteryScreensTest, TheLotterysButtonsAreLabelledInTheLanguageOfTheTexts) {
    game_->GetHud()->RefreshStrings();
    EXPECT_EQ("Quit", HudText("lottery.btn_quit.label"));
    EXPECT_EQ("OK", HudText("lottery.giftCard.btn_ok.label"));
    gametest::TextTables french;
    Texts(french, "Quitter", "D'accord");
    game_->SetLocalizationService(french.Get());
    game_->GetHud()->RefreshStrings();
    EXPECT_EQ("Quitter", HudText("lottery.btn_quit.label"));
    EXPECT_EQ("D'accord", HudText("lottery.giftCard.btn_ok.label"));
    game_->SetLocalizationService(menusTexts_.Get());
}

// A free chest still waiting shows when it is free again as a countdown and takes no tap; a due one
// shows its price.
TEST_F(LotteryScreensTest, AWaitingFreeChestShowsItsTimeAsACountdownAndTakesNoTap) {
    const plume::CharacterHandle free =
        game_->GetMenuManager()->GetMovie()->find("menus_Prompt.chest_prompt.free");
    FillChestPrompt(86377);
    EXPECT_EQ("in 23:59:37", MenuText("menus_Prompt.chest_prompt.free.tf_price"));
    EXPECT_FALSE(free.getMember("enabled").toBool());
    FillChestPrompt(0);
    EXPECT_EQ("Free", MenuText("menus_Prompt.chest_prompt.free.tf_price"));
    EXPECT_TRUE(free.getMember("enabled").toBool());
}

} // namespace
