#pragma once

class MovieRecord;
namespace plume {
struct FunctionCall;
}

// The developer menu ("debug_menu" of the HUD): testers change the game's state at once. The buttons
// that end in a new state close the menu.

// The menu's members in their order: its buttons' labels, the build's version and whether the monster
// and combat buttons apply to the current mode.
MovieRecord BuildDebugMenu();
// Answers them as an object.
void NativeGetDebugInfo(const plume::FunctionCall& call);
// Ends the tutorial and saves at once.
void NativeSkipTutorialButton(const plume::FunctionCall& call);
// The amounts of the constants table's developer gifts.
void NativeGiveHardCurrencyButton(const plume::FunctionCall& call);
void NativeGiveSoftCurrencyButton(const plume::FunctionCall& call);
void NativeGiveFriendCurrencyButton(const plume::FunctionCall& call);
// The pooled allocator's statistics in the log.
void NativeLeakMemory(const plume::FunctionCall& call);
void NativePlayerLevelUpButton(const plume::FunctionCall& call);
void NativeUnlockMission(const plume::FunctionCall& call);
void NativeUnlockAllMissions(const plume::FunctionCall& call);
// Choice 0 normal speed, 1 a minute a second, 2 an hour a second, 3 an hour skipped, 4 six hours
// skipped; any choice closes the menu.
void NativeAccelerationButton(const plume::FunctionCall& call);
// Back to normal speed.
void NativeCheatAccelerateTime(const plume::FunctionCall& call);
// The close-up's monster one level up, its panel refreshed; only in the zoom view.
void NativeMonsterLevelUpButton(const plume::FunctionCall& call);
// The other side, or the player's, knocked out in every fight; only while a combat runs.
void NativeWinCombatButton(const plume::FunctionCall& call);
void NativeLoseCombatButton(const plume::FunctionCall& call);
void NativeResetGameButton(const plume::FunctionCall& call);
void NativeRestartGameButton(const plume::FunctionCall& call);
void NativeRestartGameWithDebugSaveButton(const plume::FunctionCall& call);
// The lottery's next draw gives its special gift, however often this is pressed before it.
void NativeWinSpecialLottery(const plume::FunctionCall& call);
