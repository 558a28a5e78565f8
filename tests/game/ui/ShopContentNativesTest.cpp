// The shop movie's content and item cards, as the movie asks for them, over a small catalogue: the
// whole content against a dump written by hand, then the orders and failures one by one.
#include "ShopNativesFixture.h"

#include "game/ui/shop/ShopContentNatives.h"
#include "game/ui/shop/ShopItemCard.h"
#include "plume/base/SmartPtr.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"
#include "support/ScriptValueJson.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using gametest::ShopNativesFixture;

// An object that keeps the names of its members in the order they are set.
class RecordingObject : public plume::ASObject {
public:
    RecordingObject() : plume::ASObject(nullptr) {}
    // Records the name, then lets the base class store the value, so the card still behaves as a
    // normal object. A member set twice is listed twice. The using declaration below keeps the
    // base's other setMember overloads visible, which this override would hide.
    bool setMember(const plume::String& name, const plume::ASValue& value) override {
        names.push_back(name.c_str());
        return plume::ASObject::setMember(name, value);
    }
    using plume::ASObject::setMember;
    std::vector<std::string> names;
};

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty text, which then fails the comparison instead of stopping the test.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShopContentNativesTest : public ShopNativesFixture {
protected:
    void SetUp() override {
        ShopNativesFixture::SetUp();
        setInt(ConstantId::DamageRatioScale, 60);
        setInt(ConstantId::HealthRatioScale, 200);
        // This is the value the LOTTERY item of fileCatalogue names as its kind. The two must stay
        // equal, since no template of that name is filed.
        setString(ConstantId::LotteryShopItem, "LOTTERY_TICKET");
        Texts texts;
        texts.menus = {{92, {"Q_COIN", "coins every"}},
                       {93, {"Q_BONUS", "bonus"}},
                       {94, {"W_HOURS", "hours"}},
                       {95, {"W_MINUTES", "minutes"}},
                       {96, {"LEVEL", "Level #nb#"}},
                       {97, {"DRAW", "Draw"}},
                       {100, {"MSTR_FIRE", "Fire"}},
                       {101, {"MSTR_WATER", "Water"}},
                       {104, {"MSTRNFO_SPEED", "Speed"}},
                       {105, {"MSTRNFO_DAMAGE", "Damage"}},
                       {106, {"MSTRNFO_HEALTH", "Health"}},
                       {107, {"BAG_PLACE", "Place"}},
                       {108, {"BDG_SET_ASIAN", "Asian garden"}}};
        // Names are found by the item's id with _NAME after it. MON_OWNED, MON_BAGGED and HIDDEN
        // have no entry here.
        texts.items = {
            {"EMPTY_NAME", "Empty crate"}, {"MON_DRAKE_NAME", "Drake egg"}, {"MINE_59_NAME", "Well"},
            {"MINE_3660_NAME", "Mill"},    {"MINE_7200_NAME", "Mine"},      {"HAB_POND_NAME", "Pond"},
            {"DECO_BATH_NAME", "Bath"},    {"PROMO_STATUE_NAME", "Statue"}, {"LOTTERY_NAME", "Lucky draw"}};
        texts.categories = {{"SHPCAT_MONSTERS", "Monsters"},
                            {"SHPCAT_COINMAKERS", "Coin makers"},
                            {"SHPCAT_DECORATIONS", "Decorations"}};
        UseTexts(texts);
    }

    // Files four categories with display orders 1, 2, 2 and 0. CAT_B and CAT_A tie on 2, and CAT_D
    // alone passes false where the others pass true. The hand-written dump depends on these
    // values, so a change here needs the same change in shop_content.json.
    void fileCatalogue() {
        addMonsterTemplate("drake", 0, 12, 18, 50);
        // Besides its template this kind gets a monster, so MON_OWNED sells a kind the player
        // already has.
        addMonster(addMonsterTemplate("owned_kind", 1, 1, 2, 3), {2, 0, 2});
        addMonsterTemplate("bag_kind", 2, 1, 2, 3);
        // The inventory holds one MON_BAGGED and two DECO_BATH, which gives the catalogue items
        // the player has but has not placed.
        makeProfile().GetInventory().Add("MON_BAGGED", 1);
        game_->playerProfile->GetInventory().Add("DECO_BATH", 2);
        // The empty kind gives this item no template, which leaves its card with the common
        // members alone. Its order 1 is lower than the drake's 2 although it is filed after it.
        ShopItem empty = ordered(shopItem("EMPTY", "", 1250, 0), 1);
        empty.SetLevel(3);
        ShopItem drake = ordered(shopItem("MON_DRAKE", "drake", 0, 5), 2);
        drake.SetLocked(false);
        addCategory("CAT_C", "SHPCAT_MONSTERS", 1, true,
                    {drake, shopItem("MON_OWNED", "owned_kind", 10, 0), empty,
                     shopItem("MON_BAGGED", "bag_kind", 10, 0)});
        // The items are filed in the orders 3, 1, 2, 4, so filing order cannot pass for sorted
        // order. The times cover the wordings of a duration: 59 seconds is under a minute, 3660 is
        // one hour and one minute, 7200 is two whole hours.
        addCategory("CAT_B", "SHPCAT_COINMAKERS", 2, true,
                    {ordered(coinMaker("MINE_7200", 7200, 30, 300), 3),
                     ordered(coinMaker("MINE_59", 59, 10, 100), 1),
                     ordered(coinMaker("MINE_3660", 3660, 20, 200), 2), ordered(habitat(), 4)});
        ShopItem statue = ordered(decoration("PROMO_STATUE", "eat", 3, 400), 2);
        // The rebate is applied to this item alone, and of the cards checked member by member it
        // is the one with promo_price and promo_percent.
        statue.ApplyRebate(20);
        addCategory("CAT_A", "SHPCAT_DECORATIONS", 2, true,
                    {ordered(shopItem("LOTTERY", "LOTTERY_TICKET", 10, 0), 3), statue,
                     ordered(decoration("DECO_BATH", "clean", 15, 50), 1)});
        addCategory("CAT_D", "SHPCAT_HIDDEN", 0, false, {shopItem("HIDDEN", "drake", 1, 0)});
    }
    // Takes the item by value and returns it, so that an order can be given inside the list passed
    // to addCategory.
    static ShopItem ordered(ShopItem item, int32_t order) {
        item.SetOrder(order);
        return item;
    }
    // Makes a template named after the item and an item selling it: MINE_59 gets the template
    // MINE_59_kind, producing 10 coins in 59 seconds, at a price of 100. The parameters are filled
    // before the move, as the pointer is empty after it.
    ShopItem coinMaker(const std::string& id, int32_t seconds, int32_t coins, int32_t price) {
        auto production = std::make_unique<GeneratorParams>();
        production->amount = coins;
        production->productionSeconds = seconds;
        addTemplate(id + "_kind", IC_COIN_MAKER, 1, 1)->SetGeneratorParams(std::move(production));
        return shopItem(id, id + "_kind", price, 0);
    }
    // The set name is a text key, not a text: BDG_SET_ASIAN is the menu text "Asian garden" filed
    // in SetUp.
    ShopItem habitat() {
        const auto pond = addTemplate("pond", IC_HABITAT, 1, 1);
        pond->AddHabitatElement(1);
        pond->SetHabitatExperienceBonus(7);
        pond->SetSetName("BDG_SET_ASIAN");
        return shopItem("HAB_POND", "pond", 0, 2);
    }
    // The bonus sits on the template and the price on the item, so PROMO_STATUE gives 3 for "eat"
    // and costs 400 before its rebate.
    ShopItem decoration(const std::string& id, const std::string& need, int32_t value, int32_t price) {
        addTemplate(id + "_kind", IC_DECORATION, 1, 1)->AddDecorationBonus(need, value);
        return shopItem(id, id + "_kind", price, 0);
    }

    plume::ASValue content(const std::vector<plume::ASValue>& arguments) {
        NativeGetContent(Call(arguments));
        return Call.result;
    }
    // Fills a fresh card, so the names belong to this one item, in the order of the calls and with
    // repeats kept.
    std::vector<std::string> cardMembers(const ShopItem& item) {
        RecordingObject card;
        FillShopItemCard(item, card, false);
        return card.names;
    }
};

TEST_F(ShopContentNativesTest, TheContentOfTheCatalogueIsTheOneWrittenByHand) {
    fileCatalogue();
    plume::smart_ptr<plume::ASArray> array = plume::ASArray::create(nullptr);
    const plume::ASValue result = content({plume::ASValue(array.get())});
    // The native has to fill the array it was given and answer that same object, hence the
    // comparison of pointers.
    ASSERT_EQ(result.toObject(), array.get());
    EXPECT_EQ(testsupport::ScriptValueJson(result), readFile(SHOP_GOLDEN_DIR "/shop_content.json"));
}

TEST_F(ShopContentNativesTest, CardMembersAreSetInTheirOrderAndTheConditionalOnesOnlyWhenTheyHold) {
    fileCatalogue();
    // currency_visible stands twice on purpose: it is set once before the price and once after it,
    // and the recording object keeps both.
    const std::vector<std::string> common = {"name",
                                             "uid",
                                             "locked",
                                             "highlight",
                                             "info_highlight",
                                             "levelReq",
                                             "currency_visible",
                                             "price",
                                             "currency_visible",
                                             "currency",
                                             "number",
                                             "inventory",
                                             "icon"};
    // Appends to a copy, so the common list stays unchanged for the next case.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> names = common;
        names.insert(names.end(), more.begin(), more.end());
        return names;
    };
    const std::vector<std::string> tail = {"isMonster", "place_label", "has_promo"};
    struct Case {
        const char* id;
        std::vector<std::string> expected;
    };
    // One item for each shape of card. EMPTY has no template and stops at the common members.
    // LOTTERY has none either, but its kind equals the lottery constant and adds four more. The
    // monster, the coin maker, the habitat and the decoration each add their own members, and the
    // order within a list matters as much as its content.
    const Case cases[] = {
        {"EMPTY", common},
        {"MON_DRAKE", with({"info", "type", "type_name", "type_icon", "attack_rate_label", "attack_rate",
                            "attack_ratio", "damage_label", "damage", "damage_ratio", "health_label",
                            "health", "health_ratio", "placeable", "isMonster", "place_label", "has_promo"})},
        {"MINE_59", with({"info", "card", "amount", "back_icon", "increment", "qualifier", "placeable",
                          "style_name", "isMonster", "place_label", "has_promo"})},
        {"HAB_POND", with({"info", "card", "back_icon", "qualifier", "increment", "placeable", "style_type",
                           "style_name", "isMonster", "place_label", "has_promo"})},
        {"PROMO_STATUE",
         with({"info", "card", "back_icon", "qualifier", "increment", "placeable", "style_name", "isMonster",
               "place_label", "has_promo", "promo_price", "promo_percent"})},
        {"LOTTERY", with({"placeable", "isMonster", "place_label", "has_promo"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cardMembers(game_->shop->GetItem(c.id)), c.expected) << c.id;
}

TEST_F(ShopContentNativesTest, EqualDisplayOrdersKeepTheShopsListingOrder) {
    // The shop lists a subcategory's items with the last filed first.
    addCategory("CAT", "SHPCAT_DECORATIONS", 0, true,
                {ordered(shopItem("FIRST_FIVE", "", 1, 0), 5), ordered(shopItem("ONE", "", 1, 0), 1),
                 ordered(shopItem("SECOND_FIVE", "", 1, 0), 5)});
    // Filed as FIRST_FIVE, ONE, SECOND_FIVE, the items are listed as SECOND_FIVE, ONE, FIRST_FIVE.
    // Sorting by order moves ONE to the front and must leave the two fives as listed, so the sort
    // has to be stable.
    plume::smart_ptr<plume::ASArray> array = plume::ASArray::create(nullptr);
    content({plume::ASValue(array.get())});
    ASSERT_EQ(array->size(), 1);
    plume::ASValue list;
    array->elements()[0].toObject()->getMember(plume::ASValue("productList"), &list);
    std::vector<std::string> uids;
    // The cast relies on productList being an array, which is how the native hands over a
    // category's cards.
    for (const plume::ASValue& card : static_cast<plume::ASArray*>(list.toObject())->elements()) {
        plume::ASValue uid;
        card.toObject()->getMember(plume::ASValue("uid"), &uid);
        uids.push_back(uid.toString());
    }
    EXPECT_EQ(uids, (std::vector<std::string>{"ONE", "SECOND_FIVE", "FIRST_FIVE"}));
}

TEST_F(ShopContentNativesTest, RecordsFollowWhatTheArrayHeldAndAnythingButAnArrayAnswersNull) {
    // A category without items still gets its record, which is the third element expected below.
    addCategory("CAT", "SHPCAT_DECORATIONS", 0, true, {});
    plume::smart_ptr<plume::ASArray> array = plume::ASArray::create(nullptr);
    array->push(plume::ASValue(1));
    array->push(plume::ASValue("two"));
    content({plume::ASValue(array.get())});
    ASSERT_EQ(array->size(), 3);
    EXPECT_EQ(array->elements()[0].toNumber(), 1);
    EXPECT_STREQ(array->elements()[1].toString(), "two");
    EXPECT_TRUE(array->elements()[2].isObject());

    plume::smart_ptr<plume::ASObject> object = new plume::ASObject(nullptr);
    // No argument, a plain object, a string and a number. The plain object is the closest miss: it
    // is an object, but not an array.
    const std::vector<std::vector<plume::ASValue>> refused = {
        {}, {plume::ASValue(object.get())}, {plume::ASValue("array")}, {plume::ASValue(3)}};
    for (const auto& arguments : refused) {
        const plume::ASValue result = content(arguments);
        EXPECT_TRUE(result.isNull()) << arguments.size();
    }
}

} // namespace
