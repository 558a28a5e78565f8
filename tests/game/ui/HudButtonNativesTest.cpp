// The HUD's buttons that act on the island: the top bar's currency buttons and the close-up's mini
// shop serving one care item per opening.
#include "game/WorldModesFixture.h"
#include "support/game/TestTexts.h"

#include "engine/gameLoader/TrackingEvents.h"
#include "game/behaviors/NeedBehaviour.h"
#include "game/economy/Inventory.h"
#include "game/ui/hud/HudButtonNatives.h"
#include "game/ui/shop/ShopNatives.h"
#include "game/ui/social/SocialMenus.h"
#include "plume/script/ASArray.h"
#include "support/NativeCalls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kUiAction = 23030;
constexpr int32_t kShopTexts = 19;
constexpr int32_t kMissingSoft = 6;

// The actions tracked while a test runs; the tracking observer is a plain function.
std::vector<int32_t>& uiActions() {
    static std::vector<int32_t> actions;
    return actions;
}

std::vector<sampledata::LangTable> shortfallTexts(int32_t) {
    return gametest::NumberedTables(kShopTexts, kMissingSoft,
                                    {{"MISSING_SOFT", "%d coins short"}, {"MISSING_HARD", "%d gems short"}});
}

// A need that waits for its care item.
class WaitingNeed : public NeedBehaviour {
public:
    WaitingNeed() : NeedBehaviour("wash") {}
    const char* GetName() const override { return "WaitingNeed"; }
};

class HudButtonNativesTest : public gametest::WorldModesFixture {
protected:
    void SetUp() override {
        WorldModesFixture::SetUp();
        TrackingEvents::SetEnabled(true); // as at start: an island left loading turns it off
        uiActions().clear();
        TrackingEvents::SetObserver([](int32_t id, const std::vector<int32_t>& values) {
            if (id == kUiAction) uiActions().push_back(values.at(0));
        });
    }
    void TearDown() override {
        TrackingEvents::SetObserver(nullptr);
        game_->SetLocalizationService(nullptr);
        WorldModesFixture::TearDown();
    }

    // A monster of the factor 1.5 shown close up with a need waiting for a care item.
    NeedBehaviour& zoomOnNeedingMonster() {
        drake_->SetStageExperience(MonsterTemplate::ADULT_3, 15);
        setInt(ConstantId::MiniStorePriceDivisor, 10);
        monster_ = addMonster(drake_, vector3df(3, 0, 3));
        need_ = new WaitingNeed();
        monster_->AddBehaviour(need_);
        need_->OnAttach();
        zoom().SetCloseUpTarget(monster_);
        return *need_;
    }
    void sellCareItem(const std::string& id, int32_t soft, int32_t hard) {
        ShopItem item(id);
        item.AddContent(id + "_object");
        item.SetSoftPrice(soft);
        item.SetHardPrice(hard);
        item.SetLocked(false);
        game_->shop->AddItem(item);
    }
    void use(const char* item) { NativeActionShopOnUp(call({plume::ASValue(item)})); }
    PlayerProfile& player() { return *game_->playerProfile; }

    boost::intrusive_ptr<MonsterInstance> monster_;
    boost::intrusive_ptr<NeedBehaviour> need_;
    testsupport::NativeCalls call;
};

TEST_F(HudButtonNativesTest, TheTopBarsButtonsOpenTheCashShopOnTheirTabAndAreTracked) {
    struct Case {
        double button;
        int32_t tab;
        int32_t action;
    } const cases[] = {{0, 1, 24873}, {1, 0, 24874}, {2.7, 2, 35371}};
    for (const Case& c : cases) {
        game_->shop->requestedCurrency = -1;
        NativeGoToShop(call({plume::ASValue(c.button)}));
        EXPECT_EQ(game_->shop->requestedCurrency, c.tab) << c.button;
        EXPECT_EQ(uiActions().back(), c.action) << c.button;
    }
    game_->shop->requestedCurrency = -1;
    NativeGoToShop(call({plume::ASValue(3.0)}));
    NativeGoToShop(call({plume::ASValue(-1.0)}));
    EXPECT_EQ(game_->shop->requestedCurrency, -1) << "other buttons open nothing";
    EXPECT_EQ(uiActions().size(), 3u);
    EXPECT_EQ(soundsAmong({"EVT_TOP_BAR_BUTTON"}).size(), 5u);
}

// Soft 10 at a factor of 1.5 costs 15: a balance of 14 opens the cash shop's soft tab with the
// missing 1, spends nothing and lets the mini shop serve again.
TEST_F(HudButtonNativesTest, ACareItemThePlayerCannotPayOpensTheCashShopWithWhatIsMissing) {
    gametest::TestTexts texts(&shortfallTexts);
    ASSERT_TRUE(texts.service()->LoadLanguage(0));
    game_->SetLocalizationService(texts.service());
    NeedBehaviour& need = zoomOnNeedingMonster();
    sellCareItem("soap", 10, 0);
    sellCareItem("gem_soap", 10, 2);
    player().softAccount.SetBalance(14);
    player().hardAccount.SetBalance(0);

    use("soap");
    EXPECT_EQ(game_->shop->requestedCurrency, 0);
    EXPECT_EQ(game_->shop->hardCashShopDescription, "1 coins short");
    EXPECT_EQ(game_->shop->hardCashShopReturnState, 2);
    EXPECT_EQ(player().softAccount.GetBalance(), 14);
    EXPECT_FALSE(game_->shop->IsMiniShopBusy());
    EXPECT_EQ(need.GetShopItemId(), "");

    use("gem_soap");
    EXPECT_EQ(game_->shop->requestedCurrency, 1);
    EXPECT_EQ(game_->shop->hardCashShopDescription, "3 gems short");
    EXPECT_EQ(soundsAmong({"EVT_SPEND_OUTOFCASH", "EVT_SPEND_CONFIRM"}),
              (std::vector<std::string>{"EVT_SPEND_OUTOFCASH", "EVT_SPEND_OUTOFCASH"}));
}

// The sample constants have no price divisor: the factor is no finite number and the cost is held to
// the 32-bit range, never wrapped into a gift.
TEST_F(HudButtonNativesTest, WithoutAPriceDivisorACareItemCostsMoreThanAnyBalance) {
    zoomOnNeedingMonster();
    setInt(ConstantId::MiniStorePriceDivisor, 0);
    sellCareItem("soap", 10, 0);
    player().softAccount.SetBalance(100);
    use("soap");
    EXPECT_EQ(player().softAccount.GetBalance(), 100);
    EXPECT_EQ(game_->shop->requestedCurrency, 0);
    EXPECT_FALSE(game_->shop->IsMiniShopBusy());
}

// The mini store's price of a care item: its soft price by the monster's factor, 10 x 15 / 10; the
// sample's divisor of 0 makes the factor infinite, and the price the highest 32-bit number.
TEST_F(HudButtonNativesTest, TheMiniStoresPriceIsHeldTo32BitsWithoutAPriceDivisor) {
    zoomOnNeedingMonster();
    ShopItem soap("soap");
    soap.SetSoftPrice(10);
    soap.SetLocked(false);
    game_->shop->AddItem(soap);
    ShopSubcategory mini("MINI");
    game_->shop->AddSubcategory(mini);
    game_->shop->SetMiniShopSubcategory("MINI");
    game_->shop->AddItemToSubcategory(mini, soap);
    const auto price = [this] {
        plume::smart_ptr<plume::ASArray> entries(plume::ASArray::create(nullptr));
        NativeGetMiniStoreContent(call({plume::ASValue(static_cast<plume::ASObject*>(entries.get()))}));
        plume::ASValue text;
        if (entries->size() == 1)
            entries->elements()[0].toObject()->getMember(plume::ASValue("price"), &text);
        return std::string(text.toString());
    };
    EXPECT_EQ("15", price());
    setInt(ConstantId::MiniStorePriceDivisor, 0);
    EXPECT_EQ("2147483647", price());
}

TEST_F(HudButtonNativesTest, TheMiniShopServesOneItemPerOpeningFromTheBagFirst) {
    NeedBehaviour& need = zoomOnNeedingMonster();
    sellCareItem("soap", 10, 0);
    sellCareItem("brush", 4, 0);
    player().softAccount.SetBalance(100);

    EXPECT_FALSE(need.IsStarted());
    use("soap");
    EXPECT_EQ(player().softAccount.GetBalance(), 85);
    EXPECT_TRUE(need.IsStarted()) << "the chosen item starts the waiting need";
    EXPECT_EQ(need.GetShopItemId(), "soap");
    EXPECT_EQ(need.GetItemId(), "soap_object");
    use("brush");
    EXPECT_EQ(player().softAccount.GetBalance(), 85) << "a second use before reopening";
    EXPECT_EQ(need.GetShopItemId(), "soap");

    game_->shop->SetMiniShopBusy(false); // the mini shop reopened
    player().GetInventory().Add("brush", 1);
    use("brush");
    EXPECT_EQ(player().softAccount.GetBalance(), 85) << "a held item is not bought";
    EXPECT_EQ(player().GetInventory().GetCount("brush"), 0);
    EXPECT_EQ(need.GetShopItemId(), "brush");
    EXPECT_EQ(
        soundsAmong({"EVT_SPEND_CONFIRM", "EVT_CARE_ITEM_SELECTED"}),
        (std::vector<std::string>{"EVT_SPEND_CONFIRM", "EVT_CARE_ITEM_SELECTED", "EVT_CARE_ITEM_SELECTED"}));
}

TEST_F(HudButtonNativesTest, WithoutAMonsterInCloseUpOrWithALockedItemTheMiniShopDoesNothing) {
    sellCareItem("soap", 10, 0);
    player().softAccount.SetBalance(100);
    use("soap");
    EXPECT_FALSE(game_->shop->IsMiniShopBusy());

    zoomOnNeedingMonster();
    game_->shop->LockItem("soap");
    use("soap");
    EXPECT_EQ(player().softAccount.GetBalance(), 100);
    EXPECT_FALSE(game_->shop->IsMiniShopBusy());
}

TEST_F(HudButtonNativesTest, TheBagButtonOpensTheBagOnItsFirstTabAndCountsForTheGoals) {
    NativeMenuBagOnUp(call({}));
    EXPECT_EQ(GetBagTab(), 0);
    EXPECT_EQ(uiActions(), std::vector<int32_t>{24876});
    EXPECT_EQ(requirementsAmong({46}).size(), 1u);
}

// A monster's icon in the care view zooms on it; an unknown id, another kind or a visit do nothing.
TEST_F(HudButtonNativesTest, AMonstersCareIconZoomsOnItFromTheCareViewOnly) {
    const auto monster = addMonster(drake_, vector3df(3, 0, 3));
    home_->ChangeMode(1);
    const auto press = [this](const std::string& id, double kind) {
        NativeCareIconPressed(call({plume::ASValue(id.c_str()), plume::ASValue(kind)}));
    };
    press("nobody", 0);
    press(monster->GetName(), 9);
    press(monster->GetName(), 2);
    game_->gameStateKind = 1;
    press(monster->GetName(), 0);
    EXPECT_EQ(home_->GetCurrentModeId(), 1u);
    game_->gameStateKind = 0;
    press(monster->GetName(), 0.5);
    EXPECT_EQ(home_->GetCurrentModeId(), 2u);
    EXPECT_EQ(home_->GetZoomedMonster(), monster.get());
}

// The bell opens the lottery from the care view while the island allows it; never on a visit.
TEST_F(HudButtonNativesTest, TheLotteryBellOpensTheLotteryFromTheCareViewWhenAllowed) {
    home_->ChangeMode(1);
    const auto ring = [this] { NativeCareIconPressed(call({plume::ASValue("bell"), plume::ASValue(3.0)})); };
    home_->SetIslandLotteryEnabled(false);
    ring();
    home_->SetIslandLotteryEnabled(true);
    game_->gameStateKind = 1;
    ring();
    EXPECT_EQ(home_->GetCurrentModeId(), 1u);
    game_->gameStateKind = 0;
    ring();
    EXPECT_EQ(home_->GetCurrentModeId(), 7u);
    home_->ChangeMode(1);
}

} // namespace
