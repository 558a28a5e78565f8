/*
 * Answers the bag movie's request for its content with one script object. NativeGetBagContent is
 * the entry: it gathers tabs, item cards, achievements and inbox entries from the builders here,
 * turns the MovieRecord lists into script arrays and hands the object over as the call's result.
 * Everything is read afresh from the shop, the profile, the achievements and the mail, so the
 * object shows the state at the time of the call. A missing shop or profile leaves the inventory
 * empty, while the three tabs are there in either case.
 */
#include "game/ui/baginbox/BagContent.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "core/strings/ReplaceAll.h"
#include "engine/ui/MovieRecord.h"
#include "engine/ui/TextFormatting.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/goals/Achievement.h"
#include "game/goals/AchievementAccess.h"
#include "game/goals/RequirementBase.h"
#include "game/ui/baginbox/InboxEntries.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/common/NativeObjects.h"
#include "game/ui/shop/ShopItemCard.h"
#include "plume/FunctionCall.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr int32_t kTabTexts = 21;
struct BagTab {
    int32_t nameEntry;
    const char* type;
};
// The position in this array is the tab's index and also picks its category: tab n takes the id
// and icon of the nth bag category. Reordering the rows changes that pairing, and kInboxTab in
// InboxBagNatives.cpp, which is 2, has to keep matching the "inbox" row.
constexpr std::array<BagTab, 3> kBagTabs{{{4, "inventory"}, {6, "achievements"}, {7, "inbox"}}};
constexpr char kIconExtension[] = ".tga";
constexpr char kAchievementTexts[] = "Achievements";
constexpr char kTitleSuffix[] = "_TITLE";
constexpr char kRequirementSuffix[] = "_REQ1";
constexpr char kTargetMark[] = "#x#";
constexpr char kMenuTexts[] = "Menus";
constexpr char kRewardTitleKey[] = "ACHIEVEMETS_REWARD";
constexpr int32_t kCompletedTrophies = 3;
constexpr int32_t kSoftRewardIcon = 0;
constexpr int32_t kHardRewardIcon = 1;
constexpr char kAdText[] = "Random ad string!";

plume::ASValue arrayOf(plume::Player* player, const std::vector<MovieRecord>& records) {
    return plume::ASValue(MakeRecordArray(player, records));
}

// The array is created before the services are tested, so the caller gets an empty array and not a
// null value when the shop or the profile is missing.
plume::ASValue inventoryCards(plume::Player* player, GameServices& game) {
    plume::ASArray* cards = plume::ASArray::create(player);
    const Shop* shop = game.GetShop();
    const game::player::PlayerProfile* profile = game.GetPlayerProfile();
    if (!shop || !profile) return plume::ASValue(cards);
    // The bag walks its items from the greatest id down.
    const Inventory::Items items = profile->GetInventory().GetItems();
    for (const auto& entry : items) {
        const ShopItem& item = shop->GetItem(entry.first);
        // The shop answers an id it does not list with a default item of another id. Comparing the
        // ids skips such an entry, so a held item unknown to the shop gets no card.
        if (item.GetId() != entry.first) continue;
        plume::ASObject* card = new plume::ASObject(player);
        FillShopItemCard(item, *card, true);
        cards->push(plume::ASValue(card));
    }
    return plume::ASValue(cards);
}

std::vector<MovieRecord> achievementRecords() {
    std::vector<MovieRecord> records;
    GameServices* game = GameServices::Get();
    const AchievementAccess* list = game ? &game->GetAchievements() : nullptr;
    // The null test sits in the loop condition, so without services the body never runs and the
    // result is empty.
    for (size_t i = 0; list && i < list->GetCount(); ++i)
        records.push_back(BuildAchievementRecord(*list->GetAt(i)));
    return records;
}

std::vector<MovieRecord> inboxEntries() {
    std::vector<MovieRecord> entries;
    for (const InboxMessage& message : ReadInboxMessages())
        entries.push_back(BuildInboxEntry(message));
    return entries;
}

} // namespace

std::vector<ShopCategory> GetBagCategories(const Shop& shop) {
    const std::list<ShopCategory> listed = shop.GetCategories();
    std::vector<ShopCategory> categories(listed.begin(), listed.end());
    // The sort has to be stable: categories with equal order keys keep the sequence GetCategories
    // gave them, on which the descending ids promised in the header rest. Order keys 2, 1, 2 for
    // A, B, C give B, A, C.
    std::stable_sort(categories.begin(), categories.end(), [](const ShopCategory& a, const ShopCategory& b) {
        return a.GetOrder() < b.GetOrder();
    });
    // remove_if keeps the relative order of what stays, so filtering after the sort does not
    // disturb it.
    categories.erase(std::remove_if(categories.begin(), categories.end(),
                                    [](const ShopCategory& category) { return !category.IsInBag(); }),
                     categories.end());
    return categories;
}

std::vector<MovieRecord> BuildBagTabs(const std::vector<ShopCategory>& categories) {
    const std::string iconPath = ConstantsTable::GetInstance().Get(ConstantId::TabIconPathPrefix).GetString();
    std::vector<MovieRecord> tabs;
    for (size_t n = 0; n < kBagTabs.size(); ++n) {
        // With two categories, tabs 0 and 1 are listed and tab 2 keeps its name and type but gets
        // an empty uid and icon. A fourth category would get no tab. The icon of a category with
        // the name key "FOOD" is the path prefix followed by "FOOD.tga".
        const bool listed = n < categories.size();
        MovieRecord tab;
        tab.Set("name", GameText(kTabTexts, kBagTabs[n].nameEntry))
            .Set("type", kBagTabs[n].type)
            .Set("uid", listed ? categories[n].GetId() : std::string())
            .Set("index", int32_t(n))
            .Set("icon", listed ? iconPath + categories[n].GetNameKey() + kIconExtension : std::string());
        tabs.push_back(tab);
    }
    return tabs;
}

MovieRecord BuildAchievementRecord(const Achievement& achievement) {
    const RequirementBase* requirement = achievement.GetRequirement();
    // Texts are found by the achievement's id plus a suffix: id "A1" reads "A1_REQ1" here and
    // "A1_TITLE" below. A target of 50 then turns "Collect #x#" into "Collect 50".
    std::string description = GameTextByKey(kAchievementTexts, achievement.GetId() + kRequirementSuffix);
    // Without a requirement there is no target to put in.
    if (requirement)
        description = ReplaceAll(description, kTargetMark, std::to_string(requirement->GetTarget()));
    // This changes description in place, so it has to run before the text goes into the record.
    FormatHtmlFontTags(description);
    // The record shows one reward: the soft amount unless it is zero, else the hard amount. Label
    // and icon follow the same flag and so cannot disagree. Soft 100 gives label 100 with icon 0;
    // soft 0 and hard 5 give label 5 with icon 1.
    const int32_t softReward = achievement.GetTierSoftReward();
    const bool soft = softReward != 0;
    MovieRecord record;
    record.Set("title", GameTextByKey(kAchievementTexts, achievement.GetId() + kTitleSuffix))
        .Set("completion", requirement ? requirement->GetProgressText() : std::string())
        .Set("description", description)
        .Set("trophies", achievement.IsCompleted() ? kCompletedTrophies : achievement.GetTier())
        .Set("icon", achievement.GetIcon())
        .Set("reward_title", GameTextByKey(kMenuTexts, kRewardTitleKey))
        .Set("reward_label", soft ? softReward : achievement.GetTierHardReward())
        .Set("reward_icon", soft ? kSoftRewardIcon : kHardRewardIcon)
        .Set("reward_completed", achievement.IsCompleted());
    return record;
}

void NativeGetBagContent(const plume::FunctionCall& call) {
    GameServices* game = GameServices::Get();
    // Without a result slot there is nowhere to put the object, so none of it is built.
    if (!game || !call.result) return;
    plume::Player* player = CallingPlayer(call);
    const Shop* shop = game->GetShop();
    const std::vector<MovieRecord> tabs =
        BuildBagTabs(shop ? GetBagCategories(*shop) : std::vector<ShopCategory>());
    plume::ASObject* bag = new plume::ASObject(player);
    bag->setMember(plume::String("categories"), arrayOf(player, tabs));
    bag->setMember(plume::String("inventory"), inventoryCards(player, *game));
    bag->setMember(plume::String("achievements"), arrayOf(player, achievementRecords()));
    bag->setMember(plume::String("inbox"), arrayOf(player, inboxEntries()));
    bag->setMember(plume::String("ad"), plume::ASValue(kAdText));
    call.result->setObject(bag);
}
