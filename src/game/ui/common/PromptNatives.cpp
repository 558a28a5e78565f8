/*
 * Answers presses in the combat HUD, the lottery and several prompts. A typical native turns the
 * movie's number into a word through a table, posts it with PostReport under a command name, and
 * plays a sound or closes its menu. The natives keep no state of their own. Leaving the map or the
 * lottery changes the HUD first and then puts the home island back in its care view.
 */
#include "game/ui/common/PromptNatives.h"

#include "core/audio/GameSounds.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/services/GameServices.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/MenuManager.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/ModeId.h"
#include "game/modes/GameMode.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/hud/HudBars.h"
#include "game/ui/shop/ShopMenus.h"

#include <cstdint>
#include <iterator>

namespace {

// The money-purchase prompt numbers its answers 2, 1, 0 (the generic prompt 1, 0, -1).
constexpr const char* kMoneyAnswers[] = {"Cancel", "No", "Yes"};
// The position is the number the movie sends, so the order of this table and the next is part of
// the agreement with the movies.
constexpr const char* kCombatActions[] = {"critical", "attack", "heal"};
constexpr const char* kChestChoices[] = {"free", "silver", "gold"};
constexpr int32_t kFreeChest = 0;

// The entry of the table at the index, or null past its ends.
template <size_t N> const char* entryAt(const char* const (&table)[N], int32_t index) {
    // The size is cast to a signed type so that a negative index compares properly; -1 and, for
    // three entries, 3 both give null.
    return index >= 0 && index < int32_t(std::size(table)) ? table[index] : nullptr;
}

void popMenu(const char* menu) {
    if (MenuManager* menus = GetGameMenus()) menus->PopMenu(menu);
}

// The home island back in its care view; any other state stays as it is.
void backToCare() {
    GameServices* game = GameServices::Get();
    if (auto* home = HomeIslandControlsOf(game ? game->GetGameMode() : nullptr)) home->ChangeMode(kCareMode);
}

void postWithSound(const char* command, const char* argument, const char* sound) {
    PostReport(command, argument);
    PlaySoundEvent(sound);
}

} // namespace

void NativeMoneyPurchase(const plume::FunctionCall& call) {
    // A null answer ends without a report, unlike in NativeReplyPrompt, where null counts as
    // "Cancel".
    if (ArgIsNull(call, 0)) return;
    const int32_t answer = ArgInt(call, 0);
    // Answer 2 posts "Yes" along with the number 2; answer 3 has no entry and posts nothing.
    if (const char* argument = entryAt(kMoneyAnswers, answer)) PostReport("MoneyPurchase", argument, answer);
}

void NativeCombatAction(const plume::FunctionCall& call) {
    if (const char* action = entryAt(kCombatActions, ArgInt(call, 0))) PostReport("CastSpell", action);
}

void NativeSingleAction(const plume::FunctionCall& call) {
    // The number is passed on as it comes, without a range check.
    PostReport("CriticalHit", "Activated", ArgInt(call, 0));
}

void NativeQuitCombatMode(const plume::FunctionCall&) {
    postWithSound("AbortFightClicked", "", "EVT_BATTLE_SETUP_EXIT");
}

void NativeOnResumeCombat(const plume::FunctionCall&) {
    postWithSound("CombatPauseDialog", "resume", "EVT_PAUSE_RESUME");
}

void NativeSurrenderCombat(const plume::FunctionCall&) {
    postWithSound("CombatPauseDialog", "surrender", "EVT_PAUSE_SURRENDER");
}

void NativeOkLottery(const plume::FunctionCall&) {
    postWithSound("GenericPrompt", "Yes", "EVT_ACCEPT_LOTTERY");
}

void NativeOnChestPick(const plume::FunctionCall& call) {
    const int32_t choice = ArgInt(call, 0);
    if (const char* chest = entryAt(kChestChoices, choice)) {
        PostReport("ChestPrompt", chest);
        // Sent for choice 0 alone; silver and gold are reported as a choice but do not count as a
        // free lottery play.
        if (choice == kFreeChest) RequirementEvent::Send(kLotteryPlayRequirement, "FREE");
    }
    // From here on the steps do not depend on the table: a choice of 3 posts no report but is
    // still tracked, and the prompt closes.
    TrackingEvents::TrackChestPick(choice);
    PlaySoundEvent("EVT_GOALS_SKIP");
    CloseChestPrompt();
}

void NativeQuitChestPick(const plume::FunctionCall&) {
    PostReport("ChestPrompt", "exit");
    CloseChestPrompt();
    PlaySoundEvent("EVT_GOALS_CLOSE");
}

void NativeCombatTallyComplete(const plume::FunctionCall&) {
    // The tally leaves the menu stack before "closed" is posted; the summary below keeps the same
    // order.
    popMenu("menu_combatMonsterTally");
    PostReport("MonsterTallyDialog", "closed");
}

void NativeCombatSummaryComplete(const plume::FunctionCall&) {
    popMenu("menu_combatUserTally");
    PostReport("PlayerTallyDialog", "closed");
}

void NativePlaySound(const plume::FunctionCall& call) {
    // The movie names the sound event itself, so those names live in the movies and not in this
    // table of natives.
    PlaySoundEvent(ArgConvertedText(call, 0));
}

void NativeResumeGame(const plume::FunctionCall&) {
    popMenu("menu_activateGame");
}

void NativeQuitMapMode(const plume::FunctionCall&) {
    SendRequirement(kLeftMapRequirement);
    PlaySoundEvent("EVT_BATTLE_MAPBACKFROM");
    SetHudMapMode(false);
    backToCare();
}

void NativeQuitLottery(const plume::FunctionCall&) {
    SetHudForLottery(false);
    backToCare();
    PlaySoundEvent("EVT_QUIT_LOTTERY");
}
