// Locate actions: where a goal's locate button points the player, at home and on a visit.
#include "game/GoalsFixture.h"

#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/goals/GoalScreens.h"
#include "game/goals/LocateActions.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"

namespace {

using gametest::CountingOwner;

// A shop listing of the test's own: items by content id with their order, one monster subcategory.
class ListedShop : public ShopAccess {
public:
    explicit ListedShop(GameServices& game) : ShopAccess(game) {}

    // Only an entry's first content id is compared, and the first match in list order wins. On a
    // miss the caller's item is left untouched.
    bool FindItem(const std::string& contentId, ShopEntry& item) const override {
        for (const ShopEntry& entry : items)
            if (!entry.contents.empty() && entry.contents.front() == contentId) {
                item = entry;
                return true;
            }
        return false;
    }
    // The same answer for any item: these tests do not depend on the category.
    std::string FindCategoryOfItem(const std::string&) const override { return "CATEGORY"; }
    // Any subcategory other than the monster one is empty, so a lookup under a wrong key finds
    // nothing to list.
    std::vector<ShopEntry> GetItemsOfSubcategory(const std::string& subcategory) const override {
        return subcategory == locate::kMonsterSubcategory ? items : std::vector<ShopEntry>();
    }
    // Records only highlights being switched on; a call that switches one off leaves no trace in
    // the list.
    void SetItemHighlight(const std::string& itemId, bool on) override {
        if (on) highlighted.push_back(itemId);
    }
    void SetOpenedFrom(int32_t origin) override { openedFrom = origin; }

    std::vector<ShopEntry> items;
    std::vector<std::string> highlighted;
    int32_t openedFrom = 0;
};

// Replaces the Game's shop with the listed one, so a test can set what is for sale, what the
// player owns and which state the Game is in. Locate is then called directly on a requirement,
// without activating it, and the outcome is read from the HUD's calls and the shop's records.
class LocateActionsTest : public gametest::GoalsFixture {
protected:
    void SetUp() override {
        GoalsFixture::SetUp();
        auto shop = std::make_unique<ListedShop>(*game_);
        // The plain pointer is taken before the move, since the Game owns the shop afterwards and
        // the tests still need to read it.
        shop_ = shop.get();
        game_->shopAccess = std::move(shop);
    }
    // Makes a monster known to the manager and puts it on sale at the same time, so calls to this
    // method also decide the shop order.
    void AddMonsterTemplate(const std::string& id) {
        auto kind = std::make_shared<MonsterTemplate>("monster");
        kind->SetName(id);
        monsters()->templates[id] = kind;
        // The order is counted from 1 and taken from the size before the insertion: the first
        // template gets 0 + 1 = 1, the fourth 3 + 1 = 4.
        shop_->items.push_back(ShopEntry{"item_" + id, {id}, int32_t(shop_->items.size()) + 1});
    }
    // The template must have been added before, because at() throws for an unknown id.
    void AddMonster(const std::string& templateId, const std::string& instanceId) {
        boost::intrusive_ptr<MonsterInstance> monster = new MonsterInstance(
            std::dynamic_pointer_cast<MonsterTemplate>(monsters()->templates.at(templateId)));
        monster->SetName(instanceId);
        monsters()->AddInstance(monster);
    }
    std::shared_ptr<MonsterManager> monsters() { return game_->GetManagers().GetMonsterManager(); }
    // Matches any part of a recorded call, so a bare name such as shop_all finds every call made
    // on that clip, whatever its arguments.
    bool Called(const std::string& part) const {
        for (const std::string& call : gametest::ContractHud::Calls(*game_->GetHud()))
            if (call.find(part) != std::string::npos) return true;
        return false;
    }
    ListedShop* shop_ = nullptr;
};

// Five monsters in the shop; the player owns those of orders 1, 2 and 5. The wanted one (order 4)
// opens at 4 - 1 - 2: the two owned monsters listed before it are hidden from the listing.
TEST_F(LocateActionsTest, AMonsterNotOnTheIslandOpensTheShopPastTheOwnedOnesBeforeIt) {
    for (const char* id : {"m1", "m2", "m3", "m4", "m5"})
        AddMonsterTemplate(id);
    AddMonster("m1", "a");
    AddMonster("m2", "b");
    // Owned as well, but listed after the wanted monster, so it must not lower the index.
    AddMonster("m5", "c");
    CountingOwner owner(make("GoalStart_Monster_Petcare", "m4", "1"));
    owner.GetRequirement()->Locate();
    EXPECT_TRUE(Called("shop_all.indexToStartAtInShop(1)"))
        << testing::PrintToString(gametest::ContractHud::Calls(*game_->GetHud()));
    // Comparing the whole list also proves that no other item was highlighted.
    EXPECT_EQ(std::vector<std::string>{"item_m4"}, shop_->highlighted);
    EXPECT_EQ(ShopAccess::kOpenedByLocate, shop_->openedFrom);
}

TEST_F(LocateActionsTest, AMonsterOnTheIslandIsMarkedAtHomeOnly) {
    AddMonsterTemplate("m1");
    // An instance of the only template, so a search for ANY finds a monster on the island.
    AddMonster("m1", "a");
    CountingOwner owner(make("GoalStart_Monster_Petcare", "ANY", "1"));
    // In these tests 1 stands for a visit and 0 for the home island.
    game_->gameStateKind = 1;
    owner.GetRequirement()->Locate();
    EXPECT_TRUE(goalscreens::GetCareHighlights().empty()) << "no marks on a visit";
    game_->gameStateKind = 0;
    owner.GetRequirement()->Locate();
    // The HUD's calls cover both attempts, so neither the visit nor the home call may have opened
    // the shop.
    EXPECT_FALSE(Called("shop_all")) << "found on the island: no shop";
}

TEST_F(LocateActionsTest, OnAVisitTheMapLotteryAndZoomActionsDoNothingButTheShopFallbackOpens) {
    game_->gameStateKind = 1;
    for (const char* name :
         {"GoalStart_EncounterStart", "GoalStart_LotteryZoomIn", "GoalStart_MonsterName_CareMode",
          "GoalStart_VisitNPC", "GameStart_TerrainExtension"}) {
        CountingOwner owner(make(name, "ANY", "1"));
        owner.GetRequirement()->Locate();
    }
    // The calls are checked once after the loop, which covers all five actions together.
    EXPECT_FALSE(Called("changeMode")) << "no campaign map";
    EXPECT_FALSE(Called("menu_neighbours"));
    AddMonsterTemplate("m1");
    // The template is on sale but has no instance on the island, which is what leads to the shop.
    // With order 1 and nothing owned before it the index is 1 - 1 - 0 = 0.
    CountingOwner missing(make("GoalStart_MonsterName_CareMode", "m1"));
    missing.GetRequirement()->Locate();
    EXPECT_TRUE(Called("shop_all.indexToStartAtInShop(0)")) << "the shop still opens";
}

TEST_F(LocateActionsTest, TheHelpPageAndBottomBarActionsWorkAnywhere) {
    // The two entries become the arguments of setHelp. They differ, so swapped arguments would
    // fail the test.
    ConstantsTable::GetInstance().GetMutable(ConstantId(546))->SetInt(4);
    ConstantsTable::GetInstance().GetMutable(ConstantId(547))->SetInt(9);
    // Neither the home value 0 nor the visit value 1, to show that these actions do not depend on
    // the state.
    game_->gameStateKind = 2;
    CountingOwner gifts(make("GoalStart_Gift_Sent", "1"));
    gifts.GetRequirement()->Locate();
    EXPECT_TRUE(Called("menu_options.setHelp(4, 9)"))
        << testing::PrintToString(gametest::ContractHud::Calls(*game_->GetHud()));
    CountingOwner shop(make("Touch_Shopbutton"));
    shop.GetRequirement()->Locate();
    EXPECT_TRUE(Called("bottomBar.openingMenu"));
    EXPECT_TRUE(Called("bottomBar.menuHighlight(shop, true)"));
}

} // namespace
