/*
 * Runs an ItemManager through creating, filing, finding and removing items. The fixture registers
 * one template per case, and each created item goes into the list of its category and adds its
 * decoration bonuses to the totals; removing it takes both back. Templates are addressed by id,
 * instances by their own names.
 */
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemTemplate.h"
#include "lumora/EngineEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Item = ItemManager::ItemPtr;

class ItemManagerTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        add("hut", IC_HABITAT, {});
        add("mill", IC_COIN_MAKER, {});
        add("statue", IC_DECORATION, {{"happy", 5}, {"calm", 1}});
        add("fountain", IC_DECORATION, {{"happy", 3}});
        add("bowl", IC_NEED_ITEM, {});
        add("plain", IC_NONE, {});
    }
    void TearDown() override {
        // items_ is a member and would be destroyed only after TearDown, so its items and
        // templates are released here while the engine is still up.
        items_.Clear();
        items_.templates.clear();
        EngineTest::TearDown();
    }
    void add(const std::string& id, int32_t category,
             const std::vector<std::pair<std::string, int32_t>>& bonuses) {
        std::shared_ptr<ItemTemplate> made = ItemTemplate::Create(id);
        made->SetCategory(category);
        for (const auto& [name, value] : bonuses)
            made->AddDecorationBonus(name, value);
        // emplace keeps an existing entry, so adding the same id twice would leave the first
        // template in place.
        items_.templates.emplace(id, made);
    }
    // Places the item with an identity transform; the result is null when the id has no template.
    Item create(const std::string& id) { return items_.CreateInstance(id, lumora::core::matrix4()); }
    // Copied into a vector so that one comparison covers both the contents and their order.
    static std::vector<Item> listed(const ItemManager::ItemList& list) { return {list.begin(), list.end()}; }

    ItemManager items_{"ItemManager"};
};

TEST_F(ItemManagerTest, DecorationBonusesAddUpAndGoWithTheirDecorations) {
    const Item statue = create("statue");
    const Item fountain = create("fountain");
    // 5 from the statue and 3 from the fountain make 8; removing the statue takes its 5 back and
    // leaves 3.
    EXPECT_EQ(8, items_.GetDecorationBonus("happy"));
    EXPECT_EQ(1, items_.GetDecorationBonus("calm"));
    EXPECT_EQ(1, items_.RemoveInstance(statue->GetName()));
    EXPECT_EQ(3, items_.GetDecorationBonus("happy"));
    EXPECT_EQ(1, items_.RemoveInstance(fountain->GetName()));
    EXPECT_EQ(0, items_.GetDecorationBonus("happy"));
    EXPECT_EQ(0, items_.GetDecorationBonus("brave")) << "a bonus no decoration grants";
    EXPECT_EQ(0u, items_.decorationBonus.count("brave")) << "the lookup adds nothing";
}

TEST_F(ItemManagerTest, EachItemIsFiledInTheListOfItsCategoryInOrder) {
    const Item hut = create("hut");
    const Item mill = create("mill");
    const Item statue = create("statue");
    const Item secondHut = create("hut");
    const Item bowl = create("bowl");
    const Item plain = create("plain");
    EXPECT_EQ(6u, items_.instances.size());
    // Both huts come from one template, and the items created between them do not disturb their
    // order.
    EXPECT_EQ((std::vector<Item>{hut, secondHut}), listed(items_.GetHabitats()));
    EXPECT_EQ((std::vector<Item>{mill}), listed(items_.GetCoinMakers()));
    EXPECT_EQ((std::vector<Item>{statue}), listed(items_.GetDecorations()));
    EXPECT_EQ(bowl, items_.FindInstance(bowl->GetName())) << "found, though in no list";
    EXPECT_EQ(plain, items_.FindInstance(plain->GetName()));
    EXPECT_NE(hut->GetName(), secondHut->GetName()) << "every item has its own id";
}

TEST_F(ItemManagerTest, RemovingAHabitatLeavesTheOtherListsAlone) {
    const Item hut = create("hut");
    const Item mill = create("mill");
    const Item statue = create("statue");
    EXPECT_EQ(1, items_.RemoveInstance(hut->GetName()));
    EXPECT_TRUE(items_.GetHabitats().empty());
    EXPECT_EQ((std::vector<Item>{mill}), listed(items_.GetCoinMakers()));
    EXPECT_EQ((std::vector<Item>{statue}), listed(items_.GetDecorations()));
    // The local pointer keeps the removed hut alive, so its name can still be used to show that
    // the manager no longer knows it.
    EXPECT_EQ(nullptr, items_.FindInstance(hut->GetName()));
    EXPECT_EQ(0, items_.RemoveInstance(hut->GetName())) << "already gone";
}

TEST_F(ItemManagerTest, UnknownIdsAreRefused) {
    EXPECT_EQ(nullptr, create("castle"));
    EXPECT_TRUE(items_.instances.empty());
    EXPECT_FALSE(items_.FindTemplate("castle"));
    EXPECT_EQ(nullptr, items_.GetTemplate("castle"));
    EXPECT_TRUE(items_.FindTemplate("hut"));
    EXPECT_EQ(items_.templates.at("hut"), items_.GetTemplate("hut"));
    EXPECT_EQ(0, items_.RemoveInstance("no such item"));
    EXPECT_EQ(nullptr, items_.FindInstance("no such item"));
}

TEST_F(ItemManagerTest, ALoadedItemIsFiledWithItsBonuses) {
    // Built directly and not through CreateInstance, so the list entry and the bonus of 5 can come
    // only from FileInstance.
    const Item loaded(new ItemInstance(items_.GetTemplate("statue")));
    items_.FileInstance(loaded);
    EXPECT_EQ((std::vector<Item>{loaded}), listed(items_.GetDecorations()));
    EXPECT_EQ(5, items_.GetDecorationBonus("happy"));
    // Clear has to drop the lists and the bonus totals together, even though the test still holds
    // the item.
    items_.Clear();
    EXPECT_TRUE(items_.GetDecorations().empty());
    EXPECT_EQ(0, items_.GetDecorationBonus("happy"));
}

} // namespace
