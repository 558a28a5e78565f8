/*
 * Builds what content natives answer with: script arrays of records, localized texts and clips of
 * the menu movie. Texts come from the running game's localization service and are empty without
 * it.
 */
#include "game/ui/common/NativeObjects.h"

#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/MovieRecord.h"
#include "plume/fx/CharacterHandle.h"
#include "plume/fx/FlashFX.h"
#include "plume/script/ASArray.h"

namespace {

// The table sits in the upper 16 bits of a text id.
constexpr uint32_t kTableShift = 16;

LocalizationService* objectTexts() {
    GameServices* game = GameServices::Get();
    return game ? game->GetLocalizationService() : nullptr;
}

} // namespace

plume::ASArray* MakeRecordArray(plume::Player* player, const std::vector<MovieRecord>& records) {
    plume::ASArray* array = plume::ASArray::create(player);
    for (const MovieRecord& record : records)
        array->push(plume::ASValue(record.MakeObject(player)));
    return array;
}

std::string GameText(int32_t table, int32_t entry) {
    const LocalizationService* localization = objectTexts();
    // Table 3, entry 5 gives 3 * 65536 + 5 = 196613. An entry of 65536 or more would carry into
    // the table number.
    return localization ? localization->GetString((uint32_t(table) << kTableShift) + uint32_t(entry))
                        : std::string();
}

std::string GameTextByKey(const std::string& table, const std::string& key) {
    const LocalizationService* localization = objectTexts();
    return localization ? localization->GetStringByTableName(table, key) : std::string();
}

plume::CharacterHandle MenuClip(const char* path) {
    MenuManager* menus = GetGameMenus();
    plume::FlashFX* movie = menus ? menus->GetMovie() : nullptr;
    // The movie is searched only once it has a player; until then callers get the default handle.
    return movie && movie->getPlayer() ? movie->find(path) : plume::CharacterHandle();
}
