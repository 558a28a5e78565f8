/*
 * Builds the content of the player's level-up dialog and puts it in the dialog queue.
 * ShowPlayerLevelUpDialog reads the profile once the level has already risen, reports the level-up
 * with the island's counts, then fills a script object with texts, unlocked items and rewards and
 * hands it to the clip. Only after that is the clip hidden and queued, unless the queue already
 * holds it. The count functions look up the game services themselves and give 0 when what they
 * need does not exist.
 */
#include "game/ui/levelup/PlayerLevelUpDialog.h"

#include "core/audio/GameAudio.h"
#include "core/constants/ConstantsTable.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "core/strings/ReplaceAll.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/world/LandTileMap.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/modes/GameMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/social/DialogQueue.h"
#include "game/ui/common/PopupDialogs.h"
#include "plume/base/String.h"
#include "plume/fx/FlashFX.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"

#include <string>

namespace {

constexpr char kDialog[] = "LevelUpDialogPlayer";
constexpr char kUnlockedItemNames[] = "ShopItems";
constexpr char kUnlockedIconExtension[] = ".tga";
constexpr char kLevelPlaceholder[] = "#Level#";
constexpr char kShareBonus[] = "+1";
constexpr uint32_t kHeadlineText = TextId(kMenusTexts, 165);
constexpr uint32_t kLevelText = TextId(kMenusTexts, 166);
constexpr uint32_t kAvailableText = TextId(kMenusTexts, 167);
constexpr int kSoftRewardRow = 0;
constexpr int kHardRewardRow = 1;
// Subtracted from the purchased tiles, as the land map counts the starting ones among them.
constexpr int32_t kStartingTiles = 4;

// Takes the item manager's getter as a member pointer, so the three public counts share one lookup
// and one null check. The shared pointer keeps the manager alive while the list is measured.
int32_t countOf(const ItemManager::ItemList& (ItemManager::*list)() const) {
    GameServices* game = GameServices::Get();
    std::shared_ptr<ItemManager> items = game ? game->GetManagers().GetItemManager() : nullptr;
    return items ? int32_t(((*items).*list)().size()) : 0;
}

plume::ASValue asTextValue(const std::string& value) {
    return plume::ASValue(value.c_str());
}

// One entry of the "rewards" array. The currency is the row number, 0 for soft and 1 for hard, and
// the quantity is text because it is already formatted for display.
plume::smart_ptr<plume::ASObject> reward(plume::Player* player, int currency, const char* quantity) {
    plume::smart_ptr<plume::ASObject> made(new plume::ASObject(player));
    made->setMember("currency", plume::ASValue(currency));
    made->setMember("quantity", plume::ASValue(quantity));
    return made;
}

// The headline in two sizes, every "#Level#" of both texts showing the level.
std::string headline(const LocalizationService& texts, uint32_t level) {
    const std::string html = "<font size='24' color='#063872'>" + texts.GetString(kHeadlineText) +
                             "\n</font><font size='52' color='#FFA540'>" + texts.GetString(kLevelText) +
                             "</font>";
    // Replacing after the two texts are joined covers both in one pass. At level 12 every
    // placeholder becomes "12".
    return ReplaceAll(html, kLevelPlaceholder, std::to_string(level));
}

// The player's own monsters on the island, those a save keeps.
int32_t countOwnMonsters(GameServices& game) {
    const std::shared_ptr<MonsterManager> monsters = game.GetManagers().GetMonsterManager();
    if (!monsters) return 0;
    int32_t count = 0;
    for (const auto& entry : monsters->instances) {
        // Entries that are not a MonsterInstance give null from the cast and are left out, as are
        // monsters that are not the player's own.
        const auto* monster = dynamic_cast<const MonsterInstance*>(entry.second.get());
        if (monster && monster->IsOwn()) ++count;
    }
    return count;
}

} // namespace

int32_t CountHabitats() {
    return countOf(&ItemManager::GetHabitats);
}

int32_t CountDecorations() {
    return countOf(&ItemManager::GetDecorations);
}

int32_t CountCoinMakers() {
    return countOf(&ItemManager::GetCoinMakers);
}

int32_t CountBoughtExpansions() {
    GameServices* game = GameServices::Get();
    GameMode* mode = game ? game->GetGameMode() : nullptr;
    // With 7 purchased tiles the result is 3 expansions, and with just the 4 starting tiles it is
    // 0.
    return mode ? mode->GetLandTiles().CountPurchasedTiles() - kStartingTiles : 0;
}

void ShowPlayerLevelUpDialog() {
    GameServices* game = GameServices::Get();
    Hud* hud = GetGameHud();
    plume::FlashFX* movie = hud ? hud->GetMovie() : nullptr;
    game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    // Everything needed later is checked up front, so a missing movie, profile or text service
    // means no tracking event and no dialog at all.
    if (!movie || !movie->getPlayer() || !profile || !texts) return;
    plume::Player* player = movie->getPlayer();
    plume::CharacterHandle dialog = movie->find(kDialog);

    const uint32_t level = profile->GetLevel();
    // Sent before the queue is looked at, so each level-up is reported even when its dialog merges
    // into one already waiting.
    TrackingEvents::TrackLevelUp(
        {int32_t(level), profile->softAccount.GetBalance(), profile->hardAccount.GetBalance()},
        countOwnMonsters(*game), CountHabitats(), CountDecorations(), CountCoinMakers(),
        CountBoughtExpansions());
    plume::smart_ptr<plume::ASObject> content(new plume::ASObject(player));
    content->setMember("level", plume::ASValue(double(level)));
    content->setMember("description", asTextValue(headline(*texts, level)));
    content->setMember("available", asTextValue(texts->GetString(kAvailableText)));
    content->setMember("friendstone_share", plume::ASValue(kShareBonus));

    // Two parallel arrays: an item's icon and its name share the same index, so they must be
    // filled together.
    plume::smart_ptr<plume::ASArray> icons(new plume::ASArray(player));
    plume::smart_ptr<plume::ASArray> names(new plume::ASArray(player));
    const std::string iconPrefix =
        ConstantsTable::GetInstance().Get(ConstantId::TabIconPathPrefix).GetString();
    // The table is looked up once, outside the loop, and reused for each unlocked item.
    const int32_t nameTable = texts->FindTable(kUnlockedItemNames);
    // Without a shop both arrays stay empty and the dialog still opens.
    if (Shop* shop = game->GetShop())
        shop->VisitItemsInIdOrder([&](const ShopItem& item) {
            // Only items unlocked at exactly this level are listed; those of lower levels were
            // available before.
            if (item.GetLevel() != int32_t(level)) return;
            icons->push(asTextValue(iconPrefix + item.GetNameKey() + kUnlockedIconExtension));
            names->push(asTextValue(texts->GetStringByKey(nameTable, item.GetNameKey())));
        });
    content->setMember("icons", plume::ASValue(icons.get()));
    content->setMember("names", plume::ASValue(names.get()));

    // The rewards of the level just reached, grouped as the language writes numbers.
    plume::smart_ptr<plume::ASArray> rewards(new plume::ASArray(player));
    // The reward of a level-up is stored under the level being left: on reaching level 5, the
    // amounts are read for 4.
    const uint32_t reached = level - 1;
    // The soft reward is pushed before the hard one, so array order and row numbers agree.
    rewards->push(plume::ASValue(
        reward(player, kSoftRewardRow, texts->FormatNumber(profile->GetLevelUpSoftCurrency(reached), true))
            .get()));
    rewards->push(plume::ASValue(
        reward(player, kHardRewardRow, texts->FormatNumber(profile->GetLevelUpHardCurrency(reached), true))
            .get()));
    content->setMember("rewards", plume::ASValue(rewards.get()));

    const plume::ASValue argument(content.get());
    // The content goes to the clip before the queue check below, so a dialog already waiting is
    // updated as well.
    dialog.invokeMethod("onContent", &argument, 1);
    // Muting also comes before that check, so it applies on both paths.
    if (GameAudio* audio = game->GetGameAudio()) audio->GetAmbienceMixer().SetMuted(true);
    // A dialog still queued from the level before only takes the new content: hidden again, the
    // queue would ignore it as already waiting and it would never come back.
    if (game->GetDialogQueue().Holds(dialog)) return;
    // The queue shows it after any dialog already up.
    dialog.setEnabled(false);
    dialog.setVisible(false);
    // The label is empty, where the monster's share dialog passes "show".
    OpenQueuedDialog(dialog, "", "", nullptr, nullptr);
}
