/*
 * Connects the calls of the combat screens to the game, from help and powerups to the selected
 * mission's card and the start of its battle. The mission is not an argument: both the card and
 * the start read it from MissionSelection, so one has to be selected beforehand. The start then
 * checks each enemy's content pack and changes the mode only when none is missing.
 */
#include "game/ui/combat/CombatNatives.h"

#include "core/audio/GameSounds.h"
#include "core/events/RequirementIds.h"
#include "core/services/GameServices.h"
#include "engine/pack/PackManager.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/MovieRecord.h"
#include "engine/ui/TextFormatting.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/ModeId.h"
#include "game/economy/MissionSelection.h"
#include "game/economy/Shop.h"
#include "game/scriptedmodes/campaign/CampaignMapHud.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/common/NativeObjects.h"
#include "game/ui/common/NativeTexts.h"
#include "game/ui/options/OptionsMenu.h"

#include <string>

namespace {

// The options menu's help on the battle.
constexpr int32_t kHelpSection = 1;
constexpr int32_t kHelpEntry = 18;
constexpr int32_t kSoftCurrencyIcon = 1;
constexpr int32_t kExperienceIcon = 2;

// The shop entry of the template, when it sells one whose pack is not here; its pack then.
bool findMissingPack(const std::string& templateId, std::string& pack) {
    GameServices* game = GameServices::Get();
    const Shop* shop = game ? game->GetShop() : nullptr;
    const ShopItem* item = shop ? shop->FindItem(templateId) : nullptr;
    // A template the shop does not sell, or one without a pack name, counts as not missing. The
    // pack argument is written only when the result is true, so a later false leaves an earlier
    // find in place.
    if (!item || item->GetPackName().empty() || game->GetPackManager().IsPackAvailable(item->GetPackName()))
        return false;
    pack = item->GetPackName();
    return true;
}

} // namespace

MovieRecord BuildMissionCard(const MissionRecord& mission) {
    // The text table follows the mission's kind, and keys are the mission's id plus a suffix:
    // story mission "M3" reads "M3_TITLE" and "M3_MAP" from "StoryMode". For an encounter only the
    // title is looked up; its slogan and icon stay empty.
    const char* table = mission.isEncounter ? "Encounter" : "StoryMode";
    std::string slogan;
    if (!mission.isEncounter) {
        slogan = GameTextByKey(table, mission.id + "_MAP");
        FormatHtmlFontTags(slogan);
    }
    MovieRecord card;
    // Keep these calls in sequence, since the movie's member order depends on it.
    card.Set("side", "right")
        .Set("title", GameTextByKey(table, mission.id + "_TITLE"))
        .Set("type", mission.isEncounter ? "encounter" : "mission")
        .Set("icon", mission.isEncounter ? std::string() : mission.icon)
        .Set("slogan", slogan)
        .SetList("rewards", {RewardRecord(kSoftCurrencyIcon, mission.softCurrencyReward),
                             RewardRecord(kExperienceIcon, mission.xpReward)});
    return card;
}

void NativeShowHelp(const plume::FunctionCall&) {
    PostReport("CombatPauseDialog", "help");
    OpenOptionsMenu(kHelpSection, kHelpEntry);
    PlaySoundEvent("EVT_PAUSE_HELP");
}

void NativeWinLoseScreenClosed(const plume::FunctionCall&) {
    engine::swf::FlashScriptCommandEvent closed("WinLoseDialog", "closed", 0);
    closed.Send();
}

void NativeQuitSummary(const plume::FunctionCall&) {
    CloseCombatSummary();
}

void NativeRefreshCombatValues(const plume::FunctionCall&) {
    HomeIslandControls* home = HomeIsland();
    // Both the mode id and the mode object are tested, so a call that arrives outside combat does
    // nothing.
    if (home && home->GetCurrentModeId() == kCombatMode && home->GetCombatMode())
        home->GetCombatMode()->RefreshPowerupsIfRunning();
}

void NativeGetSelectedCombatInformation(const plume::FunctionCall& call) {
    GameServices* game = GameServices::Get();
    if (!game) return;
    if (const MissionSelection::MissionPtr mission = game->GetMissionSelection().GetSelectedMission())
        SetResultObject(call, BuildMissionCard(*mission));
}

void NativeInitiateCombat(const plume::FunctionCall&) {
    // The summary closes before anything is checked, so it is gone even when no mission is
    // selected or a pack has to be requested first.
    CloseCombatSummary();
    GameServices* game = GameServices::Get();
    const MissionSelection::MissionPtr mission =
        game ? game->GetMissionSelection().GetSelectedMission() : MissionSelection::MissionPtr();
    if (!mission) return;
    std::string missingPack;
    bool missing = false;
    // The loop does not stop at the first hit, and each hit overwrites missingPack. If the first
    // enemy lacks pack A and the third lacks pack B, this call requests B and leaves A to a later
    // attempt.
    for (const std::string& enemy : mission->enemyTemplateIds)
        if (!enemy.empty() && findMissingPack(enemy, missingPack)) missing = true;
    if (missing) {
        game->RequestPack(missingPack);
        return;
    }
    if (HomeIslandControls* home = HomeIsland()) home->ChangeMode(kCombatMode);
    // Reached only after the pack check, so a call that ended in a pack request does not report a
    // started battle.
    SendRequirement(kCombatStartedRequirement);
}
