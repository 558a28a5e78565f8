// The shop movie's content of a 500-item catalogue (every card an object of the Flash player) against
// the same cards as JSON values, and whether it stays inside a 50 ms hitch of a frame.
#include "common/FloorRatio.h"
#include "core/constants/ConstantsTable.h"
#include "core/game/Game.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemTemplate.h"
#include "game/economy/Shop.h"
#include "game/ui/shop/ShopContentNatives.h"
#include "plume/base/SmartPtr.h"
#include "plume/script/ASArray.h"
#include "support/AppFixture.h"
#include "support/NativeCalls.h"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <string>
#include <unistd.h>

namespace {

// Times the native that fills the shop movie's array and, as the floor, the building of a
// like-sized JSON tree. The native is given only the array to fill, so the game and its shop must
// exist beforehand: catalogue() builds them once, outside the timed work, and later runs share
// them. The comparison leaves its times in the benchmark's counters, from which the hitch verdict
// is then worked out.
constexpr int32_t kCategories = 5;
constexpr int32_t kItemsPerCategory = 100;
constexpr double kHitchMs = 50.0;
constexpr int32_t kCoins = 25;
constexpr int32_t kCycleSeconds = 5400;

// The using-declaration makes the inherited shop member public, so that Catalogue can put its own
// shop there.
class BenchGame : public Game {
public:
    using Game::shop;
};

// The Game over the sample bundle with a shop of coin makers, a hundred in each of five categories.
class Catalogue {
public:
    Catalogue() {
        // Relative paths resolve inside the bundle from here on, for the whole process. If the
        // change fails, game_ stays null, which the destructor allows for.
        if (chdir(environment_.bundlePath().c_str()) != 0) return;
        game_ = new BenchGame();
        ConstantsTable::GetInstance().Load();
        auto mill = ItemTemplate::Create("mill");
        mill->SetCategory(IC_COIN_MAKER);
        auto production = std::make_unique<GeneratorParams>();
        production->amount = kCoins;
        production->productionSeconds = kCycleSeconds;
        mill->SetGeneratorParams(std::move(production));
        // The key has to be the string that AddContent gets below, since all 500 items refer to
        // this one template.
        game_->GetManagers().GetItemManager()->templates["mill"] = mill;
        game_->shop = new Shop();
        for (int32_t c = 0; c < kCategories; ++c) {
            ShopCategory category("CAT_" + std::to_string(c));
            category.SetNameKey("SHPCAT_" + std::to_string(c));
            category.SetOrder(c);
            category.SetInShop(true);
            game_->shop->AddCategory(category);
            const ShopSubcategory subcategory(category.GetId() + "_sub");
            game_->shop->AddSubcategory(subcategory);
            // Both ends are in the shop before they are linked, and the items follow once their
            // subcategory is there.
            game_->shop->AddSubcategoryToCategory(category, subcategory);
            for (int32_t i = 0; i < kItemsPerCategory; ++i) {
                ShopItem item(category.GetId() + "_ITEM_" + std::to_string(i));
                item.SetNameKey(item.GetId());
                item.AddContent("mill");
                item.SetSoftPrice(100 + i);
                // Orders run from 0 to 6 and repeat, so items 0, 7 and 14 share order 0 and a sort
                // by order meets many ties.
                item.SetOrder(i % 7);
                game_->shop->AddItem(item);
                game_->shop->AddItemToSubcategory(subcategory, item);
            }
        }
    }
    ~Catalogue() {
        if (game_) game_->destroy();
    }

private:
    testsupport::AppEnvironment environment_;
    BenchGame* game_ = nullptr;
};

// A function-local static: the first call builds the catalogue, later calls return the same one,
// and it is destroyed when the program exits.
Catalogue& catalogue() {
    static Catalogue made;
    return made;
}

// The members a coin maker's card carries, as JSON.
Json::Value jsonCard(int32_t category, int32_t index) {
    // The values are written out rather than looked up in the shop, so the floor pays for building
    // the tree alone. Identifier and price follow the shop's items: category 2, index 7 gives
    // "CAT_2_ITEM_7" and "107". A member added to the real card belongs here too, or the two sides
    // stop being comparable.
    Json::Value card(Json::objectValue);
    const std::string id = "CAT_" + std::to_string(category) + "_ITEM_" + std::to_string(index);
    card["name"] = id;
    card["uid"] = id;
    card["locked"] = true;
    card["highlight"] = false;
    card["info_highlight"] = false;
    card["levelReq"] = "0";
    card["currency_visible"] = true;
    card["price"] = std::to_string(100 + index);
    card["currency"] = 1;
    card["number"] = 0;
    card["inventory"] = false;
    card["icon"] = id + ".tga";
    card["info"] = true;
    card["card"] = "coinmaker";
    card["amount"] = kCoins;
    card["back_icon"] = 0;
    card["increment"] = "1.5";
    card["qualifier"] = "";
    card["placeable"] = true;
    card["style_name"] = "";
    card["isMonster"] = false;
    card["place_label"] = "";
    card["has_promo"] = false;
    return card;
}

Json::Value jsonContent() {
    Json::Value content(Json::arrayValue);
    for (int32_t c = 0; c < kCategories; ++c) {
        Json::Value record(Json::objectValue);
        record["name"] = "";
        record["uid"] = "CAT_" + std::to_string(c);
        record["index"] = c;
        record["icon"] = "SHPCAT_" + std::to_string(c) + ".tga";
        Json::Value products(Json::arrayValue);
        for (int32_t i = 0; i < kItemsPerCategory; ++i)
            products.append(jsonCard(c, i));
        // The assignment copies the list, so it has to come after the loop; cards appended to
        // products later would not reach the record.
        record["productList"] = products;
        record["promotion"] = false;
        content.append(record);
    }
    return content;
}

void BM_ShopContentAgainstJsonValues(benchmark::State& state) {
    // Called for its effect: the build happens here, ahead of the timing.
    catalogue();
    testsupport::NativeCalls call;
    int64_t records = 0;
    int64_t calls = 0;
    benchsupport::compareWithFloor(
        state,
        [&] {
            // A fresh array for each call keeps the cards of earlier calls from piling up. It is
            // let go at the end of the lambda, as the JSON tree is in the other one, so both sides
            // include their clean-up.
            plume::smart_ptr<plume::ASArray> content(plume::ASArray::create(nullptr));
            NativeGetContent(call({plume::ASValue(static_cast<plume::ASObject*>(content.get()))}));
            records += content->size();
            ++calls;
        },
        [&] {
            const Json::Value content = jsonContent();
            benchmark::DoNotOptimize(content.size());
        });
    state.counters["hitch_ms"] = kHitchMs;
    // Has to follow compareWithFloor, which supplies ours_ms. Reading a counter that is not there
    // would create it as 0, and the verdict would come out as 1.
    state.counters["within_hitch"] = state.counters["ours_ms"] < kHitchMs ? 1 : 0;
    // The average number of records per call; 0 means that the native left the array empty. The
    // test on calls avoids a division by zero.
    state.counters["records"] = calls > 0 ? double(records) / double(calls) : 0.0;
}
BENCHMARK(BM_ShopContentAgainstJsonValues)->Unit(benchmark::kMillisecond);

} // namespace
