/*
 * Hands combat data to the HUD and the win/lose movie in the plain form they take: hitpoints as
 * whole numbers, the selected mission as its encounter id, monsters as figures. The monsters are
 * read while a call runs and none is kept.
 */
#include "game/ui/combat/CombatScreens.h"

#include "core/services/GameServices.h"
#include "engine/ui/CombatHud.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/MenuManager.h"
#include "game/economy/MissionSelection.h"
#include "game/monsters/MonsterFiguresOf.h"
#include "game/monsters/MonsterInstance.h"
#include "plume/fx/FlashFX.h"

namespace {

constexpr char kWinLoseScreen[] = "menu_winLoseScreen";

// The cast drops the fraction: 99.9 becomes 99, and 0.4 becomes 0.
int32_t wholePoints(const MonsterInstance::FloatStat& stat) {
    return static_cast<int32_t>(stat.Get());
}

} // namespace

void UpdateCombatMaxHealth(int32_t slot, MonsterInstance& monster, MonsterInstance& opponent) {
    UpdateMonsterMaxHealth(slot, wholePoints(monster.GetMaxHitpoints()), wholePoints(monster.GetHitpoints()));
    UpdateOpponentMaxHealth(slot, wholePoints(opponent.GetMaxHitpoints()),
                            wholePoints(opponent.GetHitpoints()));
}

void ShowWinLoseScreen(bool won) {
    MenuManager* menus = GetGameMenus();
    GameServices* game = GameServices::Get();
    if (!menus || !game) return;
    const MissionSelection::MissionPtr mission = game->GetMissionSelection().GetSelectedMission();
    const std::string encounter = mission ? mission->encounterId : std::string();
    // Without a movie the texts are left unset, but the menu is still pushed below.
    if (plume::FlashFX* movie = menus->GetMovie()) {
        const plume::ASValue args[] = {plume::ASValue(encounter.c_str()), plume::ASValue(won)};
        movie->find(kWinLoseScreen).invokeMethod("setTextFields", args, 2);
    }
    menus->PushMenu(kWinLoseScreen);
}

void LoadWinLoseMonsters(const std::vector<const MonsterInstance*>& monsters) {
    std::vector<MonsterFigures> figures;
    // Null entries are skipped, so there may be fewer figures than monsters; the order stays.
    for (const MonsterInstance* monster : monsters)
        if (monster) figures.push_back(GetMonsterFigures(*monster));
    // The argument's type picks the overload taking figures, so this is no recursion.
    LoadWinLoseMonsters(figures);
}
