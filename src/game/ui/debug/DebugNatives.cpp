/*
 * Backs the developer menu: one native builds the record of labels and flags the movie displays,
 * the others carry out its buttons. They act on the live services, such as the player profile, the
 * campaign, the game clock and the running combat, and do nothing to a service that is missing.
 * Buttons for a monster or a combat look up the current interaction mode at the press, not when
 * the menu was built. Some buttons hide the menu when done; others leave it open for another
 * press.
 */
#include "game/ui/debug/DebugNatives.h"

#include "core/constants/ConstantsTable.h"
#include "core/memory/UnitHeap.h"
#include "core/services/GameServices.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MovieRecord.h"
#include "game/data/ModeId.h"
#include "game/economy/CampaignMissions.h"
#include "game/economy/LotteryDraws.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/GameMode.h"
#include "game/modes/ZoomMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/tutorial/TutorialCommands.h"
#include "game/ui/common/GameGlueHelpers.h"
#include "game/ui/common/GameStateGlue.h"
#include "game/ui/common/MenuQueries.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/hud/WorldModeHud.h"

namespace {

constexpr char kDebugMenu[] = "debug_menu";

// The acceleration buttons: speeds of game time, then skips of it.
constexpr float kNormalSpeed = 1.0f;
// Game seconds per real second: at 60 a one-hour wait is over in a minute, at 3600 in a second.
constexpr float kMinutePerSecond = 60.0f;
constexpr float kHourPerSecond = 3600.0f;
constexpr float kOneHour = 3600.0f;
// Six times 3600 seconds, passed to SkipTime as a length of time, not as a scale.
constexpr float kSixHours = 21600.0f;

// The current gameplay state's interaction mode when it has that id, else null.
InteractionMode* activeMode(int32_t id) {
    GameServices* game = GameServices::Get();
    GameMode* state = game ? game->GetGameMode() : nullptr;
    // The id is compared before the mode is handed out, so callers get null while another mode is
    // active.
    return state && state->GetActiveInteractionModeId() == id ? state->GetActiveInteractionMode() : nullptr;
}

CombatMode* runningCombat() {
    // The cast gives null both for no mode and for a mode of another type. A combat mode that is
    // open but not in progress counts as none, so the win and lose buttons do nothing there.
    auto* combat = dynamic_cast<CombatMode*>(activeMode(kCombatMode));
    return combat && combat->IsCombatInProgress() ? combat : nullptr;
}

void hideDebugMenu() {
    if (Hud* hud = GetGameHud()) hud->SetClipVisible(kDebugMenu, false);
}

game::player::PlayerProfile* profile() {
    GameServices* game = GameServices::Get();
    return game ? game->GetPlayerProfile() : nullptr;
}

// The account is chosen by a pointer to member, so the three currency buttons share this one path
// to the profile.
void giveCurrency(CurrencyAccount game::player::PlayerProfile::*account, ConstantId amount) {
    // The amount comes from the constants table; the figure on the button's label is fixed text
    // and does not follow a change of the constant.
    if (game::player::PlayerProfile* player = profile())
        (player->*account).Add(ConstantsTable::GetInstance().Get(amount).GetInt(), false);
}

} // namespace

MovieRecord BuildDebugMenu() {
    MovieRecord menu;
    // The keys are the names the movie reads, so they must match it. Most values are fixed texts;
    // showMonsterLevelUp and inCombat are worked out now and stay as they are until the movie asks
    // for the record again.
    menu.Set("debugTitle", "Horrible Debug Menu")
        .Set("version", ReadVersionFile())
        .Set("skipTuto", "Skip Tutorial")
        .Set("giveHardCurrency", "Give Crystals (10000)")
        .Set("giveFriendCurrency", "Give Friendstones (10000)")
        .Set("giveSoftCurrency", "Give Gold (10000)")
        .Set("leakMemory", "Leak Memory")
        .Set("playerLevelUp", "Player Level Up")
        .Set("unlockMission", "Unlock Mission")
        .Set("unlockAllMissions", "Unlock All Missions")
        .Set("normalAcceleration", "1x")
        .Set("firstAcceleration", "1m/s")
        .Set("secondAcceleration", "1h/s")
        .Set("thirdAcceleration", "+1h")
        .Set("fourthAcceleration", "+6h")
        .Set("showMonsterLevelUp", activeMode(kZoomMode) != nullptr)
        .Set("monsterLevelUp", "Level Up Monster")
        .Set("monsterLevel", "Current : 1")
        .Set("inCombat", runningCombat() != nullptr)
        .Set("winCombat", "Win the combat")
        .Set("loseCombat", "Lose the combat")
        .Set("resetGame", "Reset the game")
        .Set("restartGame", "Restart the game")
        .Set("resetGameWithSave", "buildings_monsters")
        .Set("winSpecialLottery", "Win the elusive lottery");
    return menu;
}

void NativeGetDebugInfo(const plume::FunctionCall& call) {
    SetResultObject(call, BuildDebugMenu());
}

void NativeSkipTutorialButton(const plume::FunctionCall&) {
    SkipTutorial();
    // Saved after the skip, so that the save contains it, and before the menu goes.
    if (GameServices* game = GameServices::Get()) game->SaveGame(true, false);
    hideDebugMenu();
}

void NativeGiveHardCurrencyButton(const plume::FunctionCall&) {
    giveCurrency(&game::player::PlayerProfile::hardAccount, ConstantId::DebugHardCurrencyGift);
}

void NativeGiveSoftCurrencyButton(const plume::FunctionCall&) {
    giveCurrency(&game::player::PlayerProfile::softAccount, ConstantId::DebugSoftCurrencyGift);
}

void NativeGiveFriendCurrencyButton(const plume::FunctionCall&) {
    giveCurrency(&game::player::PlayerProfile::friendAccount, ConstantId::DebugFriendCurrencyGift);
}

void NativeLeakMemory(const plume::FunctionCall&) {
    // Prints the unit heap's statistics, whatever the button's label suggests.
    UnitHeap::PrintStats();
}

void NativePlayerLevelUpButton(const plume::FunctionCall&) {
    // The menu is left open, so pressing again gains another level.
    if (game::player::PlayerProfile* player = profile()) player->GainLevel();
}

void NativeUnlockMission(const plume::FunctionCall&) {
    if (GameServices* game = GameServices::Get()) game->GetCampaign().UnlockNextMission();
}

void NativeUnlockAllMissions(const plume::FunctionCall&) {
    if (GameServices* game = GameServices::Get()) game->GetCampaign().UnlockAllMissions();
}

void NativeAccelerationButton(const plume::FunctionCall& call) {
    GameServices* game = GameServices::Get();
    // Numbers 0 to 2 set a speed that replaces the last one; 3 and 4 skip time and set no speed
    // here. With 1 an hour passes in a minute, with 3 it is skipped in one step.
    if (game) switch (ArgInt(call, 0)) {
        case 0:
            game->SetTimeScale(kNormalSpeed);
            break;
        case 1:
            game->SetTimeScale(kMinutePerSecond);
            break;
        case 2:
            game->SetTimeScale(kHourPerSecond);
            break;
        case 3:
            game->SkipTime(kOneHour);
            break;
        case 4:
            game->SkipTime(kSixHours);
            break;
        default:
            break;
        }
    // Reached for an unknown number and without game services too, so the menu closes after any
    // press of these buttons.
    hideDebugMenu();
}

void NativeCheatAccelerateTime(const plume::FunctionCall&) {
    // Reads no argument and puts the speed back to 1, the same as button 0 above.
    if (GameServices* game = GameServices::Get()) game->SetTimeScale(kNormalSpeed);
}

void NativeMonsterLevelUpButton(const plume::FunctionCall&) {
    auto* zoom = dynamic_cast<ZoomMode*>(activeMode(kZoomMode));
    // Needs the zoom mode with a monster in it; otherwise nothing changes and the menu stays open.
    if (!zoom || !zoom->GetMonster()) return;
    MonsterInstance& monster = *zoom->GetMonster();
    monster.ApplyEvolution();
    // Shown after the evolution, so that the panel is filled from the monster as it is now.
    ShowMonsterInfo(monster);
    CollapseMiniShop();
    hideDebugMenu();
}

void NativeWinCombatButton(const plume::FunctionCall&) {
    CombatMode* combat = runningCombat();
    if (!combat) return;
    // The win comes from knocking out the enemy team, so the combat itself has to notice its end;
    // no result is set here. Losing works the same way on the player's team.
    combat->KnockOutEnemyTeam();
    hideDebugMenu();
}

void NativeLoseCombatButton(const plume::FunctionCall&) {
    CombatMode* combat = runningCombat();
    if (!combat) return;
    combat->KnockOutPlayerTeam();
    hideDebugMenu();
}

void NativeResetGameButton(const plume::FunctionCall&) {
    RequestGameReset();
}

void NativeRestartGameButton(const plume::FunctionCall&) {
    RestartGame();
}

void NativeRestartGameWithDebugSaveButton(const plume::FunctionCall&) {
    RestartWithDevelopmentSave();
}

void NativeWinSpecialLottery(const plume::FunctionCall&) {
    // Marks the special gift as pending; no draw is made by this press.
    if (GameServices* game = GameServices::Get()) game->GetLotteryDraws().SetSpecialGiftPending();
}
