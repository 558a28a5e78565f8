/*
 * Answers the menus' questions about the running game and drives the clips of the monster bar and
 * the level-up message. Every function fetches the game services or the HUD anew, so nothing is
 * kept here between calls. Where the HUD, the game or the shop is missing, commands do nothing and
 * queries give false, except that the screen may then turn. What is shown is read back from the
 * HUD's clips.
 */
#include "game/ui/common/MenuQueries.h"

#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "game/data/ModeId.h"
#include "game/economy/Shop.h"
#include "game/modes/GameMode.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "plume/fx/FlashFX.h"

bool CanRotateScreen() {
    GameServices* game = GameServices::Get();
    if (!game || game->IsRunningOnIPad()) return true;
    GameMode* mode = game->GetGameMode();
    // The cast gives null for every interaction mode but combat, so all others fall through to
    // true.
    auto* combat = mode ? dynamic_cast<CombatMode*>(mode->GetActiveInteractionMode()) : nullptr;
    if (!combat) return true;
    if (combat->IsCombatInProgress()) return combat->interfaceHidden;
    // Asking has an effect here: the combat is told to pause, yet the turn is allowed.
    combat->pendingPause = true;
    return true;
}

bool IsLevelUpDialogPlayerShown() {
    Hud* hud = GetGameHud();
    plume::FlashFX* movie = hud ? hud->GetMovie() : nullptr;
    return movie && movie->find("LevelUpDialogPlayer").isVisible();
}

bool IsCareViewActive() {
    GameServices* game = GameServices::Get();
    GameMode* mode = game ? game->GetGameMode() : nullptr;
    // A range test: it relies on the island kinds lying side by side, home first and random visit
    // last.
    return mode && mode->GetKind() >= kHomeIslandState && mode->GetKind() <= kRandomVisitState &&
           mode->GetActiveInteractionModeId() == kCareMode;
}

namespace {

constexpr char kSkipButton[] = "monster_info.monsterBar.skip";
constexpr char kMiniShop[] = "monster_info.monsterBar.miniShop";
constexpr char kLevelUpMessage[] = "monster_info.levelUpMsg";
constexpr char kLevelUpShare[] = "monster_info.levelUpShare";

void showClip(const char* path) {
    if (Hud* hud = GetGameHud()) {
        hud->SetClipEnabled(path, true);
        hud->SetClipVisible(path, true);
    }
}

} // namespace

void CollapseMiniShop() {
    Hud* hud = GetGameHud();
    if (!hud) return;
    hud->SetClipEnabled(kMiniShop, false);
    hud->CallMethod(kMiniShop, "collapse", {});
}

void HideSkipButton() {
    if (Hud* hud = GetGameHud()) hud->SetClipVisible(kSkipButton, false);
}

void ExpandMiniShop() {
    Hud* hud = GetGameHud();
    if (!hud) return;
    hud->SetClipEnabled(kMiniShop, true);
    hud->CallMethod(kMiniShop, "expand", {});
}

void ShowSkipButton() {
    if (Hud* hud = GetGameHud()) hud->SetClipVisible(kSkipButton, true);
}

// The message's text waits for the localized texts of the menus.
void ShowLevelUpMessage(MonsterInstance*) {
    showClip(kLevelUpMessage);
    if (Hud* hud = GetGameHud()) hud->PlayLabel(kLevelUpMessage, "show");
}

void HideLevelUpMessage(bool immediately) {
    Hud* hud = GetGameHud();
    if (!hud) return;
    if (immediately)
        hud->SetClipVisible(kLevelUpMessage, false);
    else
        hud->PlayLabel(kLevelUpMessage, "hide");
}

bool IsLevelUpMessageShown() {
    const Hud* hud = GetGameHud();
    // The "hide" label is played without clearing visibility here, so visibility alone would not
    // tell a leaving message from a shown one.
    return hud && hud->IsClipVisible(kLevelUpMessage) && hud->GetClip(kLevelUpMessage).label == "show";
}

bool IsLevelUpShareShown() {
    const Hud* hud = GetGameHud();
    return hud && hud->IsClipVisible(kLevelUpShare) && hud->IsClipEnabled(kLevelUpShare);
}

void SetShopFocusItem(const std::string& itemId) {
    GameServices* game = GameServices::Get();
    Shop* shop = game ? game->GetShop() : nullptr;
    if (!shop) return;
    shop->focusItem = itemId;
    // The care action that focuses an item opens the mini shop on the items filed beside it.
    const std::string group = shop->FindSubcategoryOfItem(itemId);
    // An item filed nowhere keeps the mini shop's former subcategory, though the focus has already
    // moved.
    if (!group.empty()) shop->SetMiniShopSubcategory(group);
}
