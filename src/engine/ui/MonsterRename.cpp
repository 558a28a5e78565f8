/*
 * Reads and writes the HUD's rename field, limits a name's length by language and closes the edit.
 * The HUD is looked up again on each call, so no pointer to it is kept here.
 */
#include "engine/ui/MonsterRename.h"

#include "core/localization/CurrentLanguage.h"
#include "core/services/GameServices.h"
#include "engine/ui/Hud.h"

namespace {

constexpr const char* kRenameClip = "monster_info.customizeName";
constexpr const char* kRenameField = "monster_info.customizeName.tf_name";

Hud* hud() {
    GameServices* game = GameServices::Get();
    return game ? game->GetHud() : nullptr;
}

} // namespace

int32_t GetMaxMonsterNameLength(int32_t language) {
    return language == 6 || language == 8 || language == 9 ? 9 : 10;
}

int32_t GetMaxMonsterNameLength() {
    return GetMaxMonsterNameLength(GetCurrentLanguage());
}

void SetRenameText(const std::string& text) {
    if (Hud* shown = hud()) shown->SetFieldText(kRenameField, text);
}

std::string GetRenameText() {
    Hud* shown = hud();
    return shown ? shown->GetFieldText(kRenameField) : std::string();
}

void FinishMonsterRename(bool) {
    // The two steps are tested separately, so the edit still ends when there is no HUD whose clip
    // could be hidden.
    if (GameServices* game = GameServices::Get()) game->EndEditingMonsterName();
    if (Hud* shown = hud()) shown->SetClipVisible(kRenameClip, false);
}
