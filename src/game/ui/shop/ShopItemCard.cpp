/*
 * Turns a shop item into the fields of a script object that the movie shows as a card.
 * FillShopItemCard writes the fields common to all items and the price, then looks up the item's
 * first content, as a monster first and as a building second, and adds the fields of that kind.
 * The small set overloads do the writing, and the text helpers fall back to empty or ungrouped
 * text when the game services are not there. Fields that do not apply are often left unset, not
 * cleared, so the card should be a fresh object.
 */
#include "game/ui/shop/ShopItemCard.h"

#include "core/constants/ConstantsTable.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "core/strings/ReplaceAll.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/items/ItemTemplate.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/ShopItem.h"
#include "game/monsters/MonsterTemplate.h"
#include "plume/base/String.h"
#include "plume/script/ASObject.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr char kItemNames[] = "ShopItems";
constexpr char kMenuTexts[] = "Menus";
constexpr char kIconExtension[] = ".tga";
// The placeholder in the level text that FillShopItemCard replaces with the item's level.
constexpr char kCardLevelField[] = "#nb#";
// The values of the card's "currency" field. They run opposite to the cash shop's tabs, where soft
// is 0 and hard is 1.
constexpr int kCardSoftCurrency = 1;
constexpr int kCardHardCurrency = 0;
constexpr int32_t kMostShownOwned = 99;
constexpr uint32_t kLotteryPriceText = TextId(kMenusTexts, 97);
constexpr uint32_t kCoinMakerQualifierText = TextId(kMenusTexts, 92);
constexpr uint32_t kBuildingQualifierText = TextId(kMenusTexts, 93);
constexpr uint32_t kHoursText = TextId(kMenusTexts, 94);
constexpr uint32_t kMinutesText = TextId(kMenusTexts, 95);
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kSecondsPerHour = 3600;
constexpr float kPercent = 100.0f;
// Indexed by element number and kept in the same order as kElementIcons: index 0 is fire in both.
constexpr const char* kElementTexts[] = {"MSTR_FIRE", "MSTR_WATER", "MSTR_AIR", "MSTR_EARTH"};
constexpr const char* kElementIcons[] = {"fire", "water", "air", "earth"};

struct Named {
    const char* from;
    const char* to;
};
constexpr Named kNeedIcons[] = {
    {"eat", "food"}, {"fun", "fun"}, {"training", "training"}, {"clean", "hygiene"}};
constexpr Named kStyles[] = {
    {"BDG_SET_ASIAN", "asian"}, {"BDG_SET_DESERT", "egyptian"}, {"BDG_SET_MEDIEVAL", "medieval"}};

// Null means the name is not in the table; the callers then leave the field unset.
const char* findNamed(const Named* table, size_t count, const std::string& name) {
    const Named* end = table + count;
    const Named* found = std::find_if(table, end, [&](const Named& entry) { return name == entry.from; });
    return found == end ? nullptr : found->to;
}

const LocalizationService* texts() {
    GameServices* game = GameServices::Get();
    return game ? game->GetLocalizationService() : nullptr;
}

std::string cardText(uint32_t id) {
    return texts() ? texts()->GetString(id) : std::string();
}

std::string tableText(const char* table, const std::string& key) {
    return texts() ? texts()->GetStringByTableName(table, key) : std::string();
}

std::string grouped(int32_t value) {
    return texts() ? texts()->FormatNumber(value, false) : std::to_string(value);
}

// The count is capped, so 150 owned items show as 99. Without a profile it is 0.
int32_t ownedCount(const ShopItem& item) {
    GameServices* game = GameServices::Get();
    const game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    return profile ? std::min(profile->GetInventory().GetCount(item.GetId()), kMostShownOwned) : 0;
}

// Null without game services or for an unknown id, which FillShopItemCard takes as not placeable.
std::shared_ptr<ItemTemplate> findItemTemplate(const std::string& id) {
    GameServices* game = GameServices::Get();
    if (!game) return nullptr;
    const auto& templates = game->GetManagers().GetItemManager()->templates;
    const auto found = templates.find(id);
    return found == templates.end() ? nullptr : found->second;
}

// A bare string literal would choose the bool overload, since a pointer converts to bool before it
// converts to std::string. That is why callers wrap literals in std::string.
void set(plume::ASObject& card, const char* name, const std::string& value) {
    card.setMember(name, plume::ASValue(value.c_str()));
}
// Integers need the explicit cast to double seen at the calls: an int converts equally well to
// double and to bool, and the call would be ambiguous.
void set(plume::ASObject& card, const char* name, double value) {
    card.setMember(name, plume::ASValue(value));
}
void set(plume::ASObject& card, const char* name, bool value) {
    card.setMember(name, plume::ASValue(value));
}

// The figures are those of the ADULT_1 stage. The ratios are percentages of a scale from the
// constants table: damage 10 to 20 averages 15, which is 30 percent on a scale of 50. An element
// beyond the known four gets an empty type name but keeps its number.
void setMonster(plume::ASObject& card, const MonsterTemplate& kind) {
    const MonsterStats stats = kind.GetStats(MonsterTemplate::ADULT_1);
    const uint32_t element = kind.GetElementType();
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    const float damageScale = float(constants.Get(ConstantId::DamageRatioScale).GetInt());
    const float healthScale = float(constants.Get(ConstantId::HealthRatioScale).GetInt());
    set(card, "info", true);
    set(card, "type", double(element));
    set(card, "type_name",
        element < std::size(kElementTexts) ? tableText(kMenuTexts, kElementTexts[element]) : std::string());
    set(card, "type_icon", double(element));
    set(card, "attack_rate_label", tableText(kMenuTexts, "MSTRNFO_SPEED"));
    set(card, "attack_rate", double(stats.GetAttackSpeed()));
    set(card, "attack_ratio", double(stats.GetAttackSpeedPercent()));
    set(card, "damage_label", tableText(kMenuTexts, "MSTRNFO_DAMAGE"));
    set(card, "damage", StreamedNumber(stats.damageMin) + "-" + StreamedNumber(stats.damageMax));
    set(card, "damage_ratio", double((stats.damageMin + stats.damageMax) * 0.5f / damageScale * kPercent));
    set(card, "health_label", tableText(kMenuTexts, "MSTRNFO_HEALTH"));
    set(card, "health", double(stats.hp));
    set(card, "health_ratio", double(stats.hp / healthScale * kPercent));
    set(card, "placeable", true);
}

// Whole hours, and a half when any minute is left over; minutes below an hour.
std::string cycleText(int32_t seconds) {
    // 2700 seconds give 45 minutes. Less than a minute gives 0.
    if (seconds < kSecondsPerHour)
        return std::to_string(seconds / kSecondsPerMinute) + " " + cardText(kMinutesText);
    // Leftover seconds alone do not count: 7230 seconds give "2", while 3660 give "1.5".
    const bool half = (seconds / kSecondsPerMinute) % kSecondsPerMinute >= 1;
    return std::to_string(seconds / kSecondsPerHour) + (half ? ".5" : "") + " " + cardText(kHoursText);
}

// An item without generator parameters still gets a full card, with amount 0 and a cycle of 0
// minutes.
void setCoinMaker(plume::ASObject& card, const ItemTemplate& kind) {
    const GeneratorParams* production = kind.GetGeneratorParams();
    set(card, "card", std::string("coinmaker"));
    set(card, "amount", double(production ? production->amount : 0));
    set(card, "back_icon", 0.0);
    set(card, "increment", cycleText(production ? production->productionSeconds : 0));
    set(card, "qualifier", cardText(kCoinMakerQualifierText));
}

void setHabitat(plume::ASObject& card, const ItemTemplate& kind) {
    set(card, "card", std::string("habitat"));
    // The first element housed wins, in the order of kElementIcons: a habitat for water and earth
    // shows water. If none matches, "back_icon" stays unset.
    for (uint32_t element = 0; element < std::size(kElementIcons); ++element)
        if (kind.HousesElement(element)) {
            set(card, "back_icon", std::string(kElementIcons[element]));
            break;
        }
    set(card, "qualifier", cardText(kBuildingQualifierText));
    set(card, "increment", double(kind.GetHabitatExperienceBonus()));
}

// Only the first bonus is shown. A bonus whose name has no icon still shows its value, and no
// bonus at all shows 0.
void setDecoration(plume::ASObject& card, const ItemTemplate& kind) {
    const auto& bonuses = kind.GetDecorationBonuses();
    set(card, "card", std::string("decoration"));
    const char* icon =
        bonuses.empty() ? nullptr : findNamed(kNeedIcons, std::size(kNeedIcons), bonuses.front().name);
    if (icon) set(card, "back_icon", std::string(icon));
    set(card, "qualifier", cardText(kBuildingQualifierText));
    set(card, "increment", double(bonuses.empty() ? 0 : bonuses.front().value));
}

void setBuilding(plume::ASObject& card, const ItemTemplate& kind) {
    set(card, "info", true);
    switch (kind.GetCategory()) {
    case IC_COIN_MAKER:
        setCoinMaker(card, kind);
        break;
    case IC_HABITAT:
        setHabitat(card, kind);
        break;
    case IC_DECORATION:
        setDecoration(card, kind);
        break;
    // Other categories get no "card" field and end up not placeable below.
    default:
        break;
    }
    const int32_t category = kind.GetCategory();
    set(card, "placeable", category == IC_COIN_MAKER || category == IC_HABITAT || category == IC_DECORATION);
    const std::string& styleSet = kind.GetSetName();
    // Only the listed sets have a style type, while the style name is looked up for whatever set
    // the item has.
    if (const char* style = findNamed(kStyles, std::size(kStyles), styleSet))
        set(card, "style_type", std::string(style));
    set(card, "style_name", tableText(kMenuTexts, styleSet));
}

// The price in force: hard currency when the item has a hard price.
void setPrice(plume::ASObject& card, const ShopItem& item) {
    const bool lottery = IsLotteryItem(item);
    // A hard price of 1 or more wins over the soft one. Soft 1500 with hard 0 shows 1500 and
    // currency 1; with hard 5 it shows 5 and currency 0. A lottery item shows a text in place of
    // either and hides the currency.
    const bool soft = item.GetHardPrice() < 1;
    set(card, "currency_visible", true);
    set(card, "price",
        lottery ? cardText(kLotteryPriceText) : grouped(soft ? item.GetSoftPrice() : item.GetHardPrice()));
    set(card, "currency_visible", !lottery);
    set(card, "currency", double(!lottery && soft ? kCardSoftCurrency : kCardHardCurrency));
}

void setPromotion(plume::ASObject& card, const ShopItem& item) {
    set(card, "has_promo", item.IsOnPromotion());
    // "has_promo" is already written, so the movie can tell an item without promotion from its
    // value alone.
    if (!item.IsOnPromotion()) return;
    // The hard price is preferred here as in setPrice, but from the regular prices, not those in
    // force.
    const int32_t regular =
        item.GetRegularHardPrice() > 0 ? item.GetRegularHardPrice() : item.GetRegularSoftPrice();
    set(card, "promo_price", double(regular));
    // With a regular price of 0 there is nothing a percentage could refer to, so the field is left
    // out.
    if (regular >= 1) set(card, "promo_percent", std::to_string(item.GetPromotionRebate()) + " %");
}

} // namespace

std::string ShopIconPath(const std::string& name) {
    return ConstantsTable::GetInstance().Get(ConstantId::TabIconPathPrefix).GetString() + name +
           kIconExtension;
}

// Default stream formatting drops trailing zeros and keeps six significant digits: 12.0 becomes
// "12" and 12.5 stays "12.5".
std::string StreamedNumber(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::shared_ptr<MonsterTemplate> FindMonsterTemplate(const std::string& id) {
    GameServices* game = GameServices::Get();
    if (!game) return nullptr;
    const auto& templates = game->GetManagers().GetMonsterManager()->templates;
    const auto found = templates.find(id);
    // The cast gives null for a template that is not a MonsterTemplate, just as for an unknown id;
    // the caller then tries the buildings. The shared pointer keeps the template alive while it is
    // used.
    return found == templates.end() ? nullptr : std::dynamic_pointer_cast<MonsterTemplate>(found->second);
}

// Emptiness is tested first because front() on empty contents is undefined.
bool IsLotteryItem(const ShopItem& item) {
    return !item.GetContents().empty() &&
           item.GetContents().front() ==
               ConstantsTable::GetInstance().Get(ConstantId::LotteryShopItem).GetString();
}

void FillShopItemCard(const ShopItem& item, plume::ASObject& card, bool inventory) {
    set(card, "name", tableText(kItemNames, item.GetNameKey()));
    set(card, "uid", item.GetId());
    set(card, "locked", item.IsLocked());
    set(card, "highlight", item.IsHighlighted());
    set(card, "info_highlight", item.IsInfoHighlighted());
    set(card, "levelReq",
        ReplaceAll(cardText(kLevelRequirementText), kCardLevelField, std::to_string(item.GetLevel())));
    setPrice(card, item);
    set(card, "number", double(ownedCount(item)));
    set(card, "inventory", inventory);
    set(card, "icon", ShopIconPath(item.GetNameKey()));
    // An item without contents ends here with name, price, count and icon, but without
    // "placeable", "isMonster" or any promotion field.
    if (item.GetContents().empty()) return;
    const std::string& first = item.GetContents().front();
    const std::shared_ptr<MonsterTemplate> monster = FindMonsterTemplate(first);
    // Searched only when no monster was found, so an id known to both managers counts as a
    // monster.
    const std::shared_ptr<ItemTemplate> building = monster ? nullptr : findItemTemplate(first);
    if (monster)
        setMonster(card, *monster);
    else if (building)
        setBuilding(card, *building);
    else
        set(card, "placeable", false);
    set(card, "isMonster", monster != nullptr);
    set(card, "place_label", tableText(kMenuTexts, "BAG_PLACE"));
    setPromotion(card, item);
}
