/*
 * Shows and hides clips under "monster_info" by path. The HUD is looked up again at each use and
 * never kept, so a call made while there is none is simply dropped. The two bars are children of
 * the panel and the mini shop is a child of the monster bar, so a bar is seen only while the panel
 * is visible too.
 */
#include "game/ui/hud/WorldModeHud.h"

#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MonsterInfoPanel.h"
#include "game/behaviors/ShopItemsWidget.h"
#include "game/monsters/MonsterFiguresOf.h"

#include <string>

namespace {

constexpr char kMonsterInfo[] = "monster_info";
constexpr char kMonsterBar[] = "monster_info.monsterBar";
constexpr char kVisitorBar[] = "monster_info.visitorBar";
constexpr char kWorldMiniShop[] = "monster_info.monsterBar.miniShop";

void setShown(const char* path, bool shown) {
    if (Hud* hud = GetGameHud()) hud->SetClipVisible(path, shown);
}

void call(const char* path, const char* method, const std::vector<std::string>& arguments = {}) {
    if (Hud* hud = GetGameHud()) hud->CallMethod(path, method, arguments);
}

} // namespace

// The figures select the other overload, so this does not call itself.
void ShowMonsterInfo(const MonsterInstance& monster) {
    ShowMonsterInfo(GetMonsterFigures(monster));
}

void ShowMonsterInfoPanel() {
    // The clip is made visible before its own "show" method runs.
    setShown(kMonsterInfo, true);
    call(kMonsterInfo, "show");
}

void HideMonsterInfoPanel() {
    setShown(kMonsterInfo, false);
    call(kMonsterInfo, "hide");
}

void ShowMonsterBar() {
    setShown(kMonsterBar, true);
}

void HideMonsterBar() {
    setShown(kMonsterBar, false);
}

void ShowVisitorBar() {
    setShown(kVisitorBar, true);
}

void HideVisitorBar() {
    setShown(kVisitorBar, false);
}

void ForceCloseMiniShop() {
    Hud* hud = GetGameHud();
    if (!hud) return;
    hud->SetClipEnabled(kWorldMiniShop, false);
    hud->CallMethod(kWorldMiniShop, "forceClose", {});
}
