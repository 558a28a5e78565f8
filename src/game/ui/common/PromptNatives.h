#pragma once

namespace plume {
struct FunctionCall;
}

// The presses of the combat HUD, the lottery and the money-purchase prompt, reported to the running
// scripted mode; some with their sound.
void NativeMoneyPurchase(const plume::FunctionCall& call);
void NativeCombatAction(const plume::FunctionCall& call);
void NativeSingleAction(const plume::FunctionCall& call);
void NativeQuitCombatMode(const plume::FunctionCall& call);
void NativeOnResumeCombat(const plume::FunctionCall& call);
void NativeSurrenderCombat(const plume::FunctionCall& call);
void NativeOkLottery(const plume::FunctionCall& call);
// The end of the tallies, the pause screen, a sound by name, and leaving the map or the lottery for
// the care view.
void NativeCombatTallyComplete(const plume::FunctionCall& call);
void NativeCombatSummaryComplete(const plume::FunctionCall& call);
void NativePlaySound(const plume::FunctionCall& call);
void NativeResumeGame(const plume::FunctionCall& call);
void NativeQuitMapMode(const plume::FunctionCall& call);
void NativeQuitLottery(const plume::FunctionCall& call);
// The chest prompt's choice (0 free, 1 silver, 2 gold) and its leaving.
void NativeOnChestPick(const plume::FunctionCall& call);
void NativeQuitChestPick(const plume::FunctionCall& call);
