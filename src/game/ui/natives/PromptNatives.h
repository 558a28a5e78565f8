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
// The chest prompt's choice (0 free, 1 silver, 2 gold) and its leaving.
void NativeOnChestPick(const plume::FunctionCall& call);
void NativeQuitChestPick(const plume::FunctionCall& call);
