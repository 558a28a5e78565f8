/*
 * Answers the HUD movie's questions and taps about the player's monsters. For a combat it fills
 * the team list and passes the picked monster on to the combat mode; for the close-up it reports
 * the shown monster to the goals and starts or ends the name edit. Nothing is remembered between
 * calls: the island and the zoomed monster are fetched again each time through world and
 * zoomedMonster, which give null when a step on the way is missing. The edit itself lives in the
 * MonsterRename functions.
 */
#include "game/ui/hud/MonsterNatives.h"

#include "core/audio/GameSounds.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateQueries.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/MonsterInfoPanel.h"
#include "engine/ui/MonsterStatRecords.h"
#include "engine/ui/MovieRecord.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/ModeId.h"
#include "game/data/ShopItemName.h"
#include "game/data/MonsterManager.h"
#include "game/modes/GameMode.h"
#include "game/modes/ZoomMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/tutorial/TutorialProgress.h"
#include "game/ui/common/MenuQueries.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/hud/HudBars.h"
#include "game/ui/hud/MonsterRename.h"
#include "plume/ASValue.h"
#include "plume/FunctionCall.h"
#include "plume/script/ASArray.h"
#include "plume/script/ClassIds.h"

namespace {

// The bound is inclusive: level 1 is left out and level 2 is listed.
constexpr uint32_t kFirstListedLevel = 2;
// These three numbers reach the movie as the entry's "available" member, so its script depends on
// them.
constexpr int32_t kInTeam = 2;
constexpr int32_t kRecovering = 1;
constexpr int32_t kAvailable = 0;

HomeIslandControls* world() {
    GameServices* game = GameServices::Get();
    return game ? HomeIslandControlsOf(game->GetGameMode()) : nullptr;
}

// The monster of the close-up, or null.
MonsterInstance* zoomedMonster() {
    // The pointer carries no ownership; use it within the call and don't store it.
    HomeIslandControls* state = world();
    ZoomMode* zoom = state ? state->GetZoomMode() : nullptr;
    return zoom ? zoom->GetMonster().get() : nullptr;
}

int32_t availability(const MonsterInstance& monster) {
    // Team membership is asked first and wins: a team monster with 30 seconds left gives 2, not 1.
    if (monster.IsInCombatTeam()) return kInTeam;
    return monster.GetRemainingTime() > 0.0f ? kRecovering : kAvailable;
}

// The entry also names the monster as the battle's cards do (its species and growth), after the
// members the list is known by.
MovieRecord listEntry(const MonsterInstance& monster, bool highlight) {
    const MonsterTemplate& species = *monster.GetTemplate();
    const int32_t level = int32_t(monster.GetEvolutionLevel());
    MovieRecord entry;
    // The time is cut to whole seconds, while availability looks at the exact value. With 0.4
    // seconds left, a monster outside the team still counts as recovering (1) although its time
    // reads 0.
    entry.Set("icon", species.GetIcon(level))
        .Set("guid", monster.GetName())
        .Set("age", level)
        .Set("type_icon", GetElementName(int32_t(species.GetElementType())))
        .Set("available", availability(monster))
        .Set("time", int32_t(monster.GetRemainingTime()))
        .Set("recovery_price_rate", double(ConstantFloat(ConstantId::RecoverySkipPricePerMinute)))
        .Set("add_text", "Add")
        .Set("highlight", highlight)
        .Set("name", GetShopItemName(species.GetName()))
        .Set("growth", GetGrowthName(level));
    return entry;
}

} // namespace

void NativeGetMonsterList(const plume::FunctionCall& call) {
    plume::ASObject* target = call.arg(0).toObject();
    // The class test must come before the static_cast below, which checks nothing itself.
    if (!target || !target->is(plume::CLASS_ARRAY)) {
        if (call.result) call.result->setObject(nullptr);
        return;
    }
    auto* list = static_cast<plume::ASArray*>(target);
    GameServices* game = GameServices::Get();
    if (game) {
        // Read once for the whole list, so either all of its entries are highlighted or none is.
        const bool highlight = game->GetTutorial().IsRunning();
        plume::Player* player = CallingPlayer(call);
        for (const auto& entry : game->GetManagers().GetMonsterManager()->instances) {
            // The cast leaves out empty entries and instances of other types, so the level and
            // ownership are asked of real monsters only.
            const auto* monster = dynamic_cast<const MonsterInstance*>(entry.second.get());
            if (monster && monster->GetEvolutionLevel() >= kFirstListedLevel && monster->IsOwn())
                list->push(plume::ASValue(listEntry(*monster, highlight).MakeObject(player)));
        }
    }
    // The movie gets its own array back; earlier elements stay in it, and without the game
    // services nothing is added.
    if (call.result) call.result->setObject(list);
}

void NativeMonsterListOnUp(const plume::FunctionCall& call) {
    GameServices* game = GameServices::Get();
    GameMode* mode = game ? game->GetGameMode() : nullptr;
    HomeIslandControls* state = HomeIslandControlsOf(mode);
    // A pick counts only while the combat is the active interaction mode, so a tap on a list that
    // is still on screen afterwards does nothing.
    if (!state || mode->GetActiveInteractionModeId() != kCombatMode) return;
    if (CombatMode* combat = state->GetCombatMode()) combat->OnMonsterAddedClicked(ArgText(call, 0));
}

void NativeOnMonsterInfoVisible(const plume::FunctionCall& call) {
    MonsterInstance* monster = zoomedMonster();
    // The movie also calls this when the panel is hidden, with false; neither that nor a visit may
    // count for the goals.
    if (!ArgBool(call, 0) || IsVisitState() || !monster) return;
    RequirementEvent::Send(kMonsterElementRequirement, int32_t(monster->GetTemplate()->GetElementType()));
    RequirementEvent::Send(kMonsterInfoRequirement, monster->GetTemplate()->GetName());
}

void NativeStartMonsterRename(const plume::FunctionCall&) {
    if (!zoomedMonster()) return;
    PlaySoundEvent("EVT_MONSTER_RENAME_SELECT");
    // The field is brought up first, then the next call writes the starting name into it and opens
    // the keyboard.
    ShowRenameField();
    StartMonsterRename();
}

void NativeQuitMonsterRename(const plume::FunctionCall&) {
    // True means cancelled: the keyboard and the field go, and the stored name stays as it was.
    if (zoomedMonster()) FinishMonsterRename(true);
}

void NativeConfirmMonsterRename(const plume::FunctionCall&) {
    MonsterInstance* monster = zoomedMonster();
    if (!monster) return;
    // The edit is finished before the tracking, which reports the species' tracking id and the
    // level but not the typed name.
    FinishMonsterRename(false);
    TrackingEvents::TrackMonsterRename(int32_t(monster->GetTemplate()->GetTrackingId()),
                                       int32_t(monster->GetEvolutionLevel()));
}

// Unlike the rename handlers, this one asks for no monster, so the close-up can be left even when
// it holds none.
void NativeCloseCareZoomMode(const plume::FunctionCall&) {
    PlaySoundEvent("EVT_CARE_SCREEN_ZOOMOUT");
    HideLevelUpMessage(true);
    ReturnToCareMode();
}
