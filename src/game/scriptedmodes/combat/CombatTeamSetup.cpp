// The battle's preparation: the enemies on the field, the player's monsters into the fight slots as
// fighting copies, the monster cards with their element advantage, and the walk to the fight spots.
#include "game/scriptedmodes/combat/CombatStateMachine.h"

#include "core/audio/AudioEvent.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "engine/anim/AnimatedMoveAnimator.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/ui/CombatHud.h"
#include "game/data/CharacterJumper.h"
#include "game/data/ElementTable.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/WorldEffects.h"
#include "game/monsters/MonsterFiguresOf.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/scriptedmodes/combat/CombatMonsters.h"
#include "game/uilink/UiCommands.h"

#include <array>

namespace {

using Spot = CombatBattlefield::Spot;
using combat::ElementOf;
using combat::TakeOffField;
using combat::TemplateIdOf;

// The two yaws lie 180 apart, so copies and enemies are spawned with opposite headings.
constexpr float kPlayerYaw = 90.0f;
constexpr float kEnemyYaw = 270.0f;
// The spawn kind is handed to the mode's SpawnMonster and is separate from the combat role: the
// debug copies have a kind of their own but still take kCombatCopyRole.
constexpr int32_t kDebugSpawnKind = 0;
constexpr int32_t kEnemySpawnKind = 1;
constexpr int32_t kCopySpawnKind = 2;
constexpr uint32_t kDebugLevel = 2;
constexpr char kDebugTemplate[] = "d631f4fe-5e82-4534-9da5-81a4f57dc42f";
// A pair counts as an advantage only above this multiplier.
constexpr float kStrongMultiplier = 1.0001f;
constexpr std::array<float, 3> kCombatCameraFlight = {0.4f, 0.003f, 0.3f};
// The position in this list is the element's number, because ElementEffect indexes by it;
// reordering the entries would give elements each other's effects.
constexpr ConstantId kElementEffects[] = {ConstantId::ElementFx0, ConstantId::ElementFx1,
                                          ConstantId::ElementFx2, ConstantId::ElementFx3};

// Whether the attacker's element beats the defender's.
bool Beats(const MonsterInstance& attacker, const MonsterInstance& defender) {
    // The order of the arguments matters: weakness is asked by swapping them. A multiplier of
    // exactly 1 is an even match and gives false both ways, while 1.5 gives true. Without game
    // services nobody has an advantage.
    GameServices* game = GameServices::Get();
    return game && game->GetElementTable().GetMultiplier(ElementOf(attacker), ElementOf(defender)) >
                       kStrongMultiplier;
}

// The advantage effect of each element, read once.
const std::string& ElementEffect(int32_t element) {
    // The names are filled in on the first call and kept for the life of the process, so a later
    // change in the constants table is not picked up here. Being static, they also keep the
    // returned reference valid.
    static const std::array<std::string, std::size(kElementEffects)> names = [] {
        std::array<std::string, std::size(kElementEffects)> read;
        for (size_t i = 0; i < read.size(); ++i)
            read[i] = ConstantsTable::GetInstance().Get(kElementEffects[i]).GetString();
        return read;
    }();
    static const std::string none;
    // The sign is tested before the cast to an unsigned index. With four effects, elements 0 to 3
    // get a name, while -1 or 4 gets the empty one.
    return element >= 0 && size_t(element) < names.size() ? names[size_t(element)] : none;
}

// A missing spot yields a default vector, so callers need no null test.
lumora::core::vector3df SpotPosition(const lumora::scene::ISceneNode* spot) {
    return spot ? spot->getAbsolutePosition() : lumora::core::vector3df();
}

} // namespace

// The mode is kept as a plain pointer and is not owned; the team functions test it for null before
// using it. The fight count starts at the configured maximum, and RequestMachines later narrows it
// to the mission's enemies.
void CombatStateMachine::Setup(CombatBattlefield* battlefield) {
    mode = battlefield;
    CreatePowerups();
    PreparePowerupFx();
    tutorialCombat = false;
    combatRunning = false;
    SetFightCount(ConstantsTable::GetInstance().Get(ConstantId::MaxFightCount).GetInt());
    ClearBattlefield();
    PostCommand(uicommand::LoadBottomBarMonsterList{});
}

void CombatStateMachine::RequestMachines() {
    const MissionSelection::MissionPtr mission = missions.GetSelectedMission();
    if (!mission) return;
    const int32_t most = ConstantsTable::GetInstance().Get(ConstantId::MaxFightCount).GetInt();
    int32_t count = 0;
    // Counting stops at the first empty template, so a gap hides the enemies behind it: with a
    // maximum of 3 and the entries "a", "", "c" the count is 1.
    while (count < most && size_t(count) < mission->enemyTemplateIds.size() &&
           !mission->enemyTemplateIds[size_t(count)].empty())
        ++count;
    SetFightCount(count);
    PostFightCount(count);
}

// SpawnMonster returns an identifier, which the manager turns into the instance. The result is
// null without a mode or manager or when the lookup finds nothing, so callers must test it before
// use.
CombatStateMachine::MonsterRef CombatStateMachine::Spawn(const std::string& templateId, uint32_t level,
                                                         int32_t slot, Spot spot, float yaw, int32_t kind,
                                                         int32_t role) {
    MonsterManager* monsters = combat::GameMonsters();
    if (!mode || !monsters) return MonsterRef();
    // Spots are addressed by HUD position, not by slot: in a battle of two fights, slot 0 stands
    // at position 1 and slot 1 at position 2. A missing spot falls back to a default
    // transformation.
    const lumora::scene::ISceneNode* at = mode->GetSpot(spot, HudIndexOfSlot(slot));
    const lumora::core::matrix4 transform = at ? at->getAbsoluteTransformation() : lumora::core::matrix4();
    const MonsterRef monster =
        monsters->FindInstance(mode->SpawnMonster(templateId, level, transform, yaw, kind));
    if (monster) monster->SetCombatRole(role);
    return monster;
}

void CombatStateMachine::SpawnEnemies() {
    const MissionSelection::MissionPtr mission = missions.GetSelectedMission();
    // One listener object is created once and shared by all enemies, since the same pointer is
    // needed later to erase it from their lists.
    if (!enemyTouchListener)
        enemyTouchListener =
            MakeEventDelegate<const MonsterTouchedEvent&>(this, &CombatStateMachine::OnEnemyTouched);
    for (size_t i = 0; mission && i < enemies.size() && i < mission->enemyTemplateIds.size(); ++i) {
        const std::string& templateId = mission->enemyTemplateIds[i];
        if (templateId.empty()) continue;
        // The listener must come off before the next statement overwrites the reference, or the
        // replaced enemy would keep reporting touches to this machine.
        if (enemies[i]) enemies[i]->GetTouchListeners().Erase(enemyTouchListener);
        // Template and level are read at the same index, so the mission's two lists run in
        // parallel.
        enemies[i] = Spawn(templateId, uint32_t(mission->enemyLevels[i]), int32_t(i), Spot::EnemySpawn,
                           kEnemyYaw, kEnemySpawnKind, MonsterInstance::kEnemyRole);
        if (!enemies[i]) continue;
        enemies[i]->GetTouchListeners().Insert(enemyTouchListener);
        enemies[i]->SetInteractive(true);
    }
    ShowSlotCards(0);
}

// All positions are cleared whatever the fight count, because a smaller battle is centred: a
// single fight has its cards at position 1, not 0.
void CombatStateMachine::HideAllCards() {
    for (int32_t position = 0; position < kHudPositions; ++position)
        PostCommand(uicommand::HideBottomBarMonster{position});
    for (int32_t position = 0; position < kHudPositions; ++position)
        HideOpponentStats(position);
}

// Only the enemy's card is raised here; a copy's card comes from AddMonster and the touch
// handlers. A negative slot turns into a huge unsigned value and fails the range test, which
// leaves all cards hidden.
void CombatStateMachine::ShowSlotCards(int32_t slot) {
    HideAllCards();
    if (size_t(slot) < enemies.size() && enemies[size_t(slot)]) ShowOpponentCard(slot, enemies[size_t(slot)]);
}

void CombatStateMachine::ShowOpponentCard(int32_t slot, const MonsterRef& enemy) {
    if (enemy) ShowCombatOpponentPanel(HudIndexOfSlot(slot), GetMonsterFigures(*enemy));
}

// Without an enemy both flags stay false and the card shows no advantage either way.
void CombatStateMachine::ShowMonsterCard(int32_t slot, const MonsterRef& copy, const MonsterRef& enemy) {
    if (!copy) return;
    const bool strong = enemy && Beats(*copy, *enemy);
    const bool weak = enemy && Beats(*enemy, *copy);
    ShowCombatMonsterPanel(HudIndexOfSlot(slot), GetMonsterFigures(*copy), strong, weak);
}

// The touched monster is found by pointer identity, and slots and enemies are paired by index. If
// nothing matches, the cards simply stay hidden.
bool CombatStateMachine::OnEnemyTouched(const MonsterTouchedEvent& event) {
    HideAllCards();
    for (int32_t j = 0; j < fightCount && size_t(j) < enemies.size(); ++j) {
        if (enemies[size_t(j)].get() != event.monster) continue;
        ShowOpponentCard(j, enemies[size_t(j)]);
        // Before the player has filled this slot there is no copy, and the enemy's card stands
        // alone.
        if (slots[size_t(j)].combatCopy) ShowMonsterCard(j, slots[size_t(j)].combatCopy, enemies[size_t(j)]);
    }
    return true;
}

bool CombatStateMachine::OnCopyTouched(const MonsterTouchedEvent& event) {
    HideAllCards();
    for (int32_t j = 0; j < fightCount && size_t(j) < slots.size(); ++j) {
        if (slots[size_t(j)].combatCopy.get() != event.monster) continue;
        const MonsterRef enemy = size_t(j) < enemies.size() ? enemies[size_t(j)] : MonsterRef();
        ShowMonsterCard(j, slots[size_t(j)].combatCopy, enemy);
        ShowOpponentCard(j, enemy);
    }
    return true;
}

// The caller must pass a valid slot and update the mode's markers itself. The listener and the
// copy are dealt with before the record is overwritten, because that assignment drops the
// references needed to reach them.
void CombatStateMachine::EmptySlot(int32_t slot) {
    FightSlot& entry = slots[size_t(slot)];
    if (entry.monster) entry.monster->SetInCombatTeam(false);
    if (entry.combatCopy) {
        if (copyTouchListener) entry.combatCopy->GetTouchListeners().Erase(copyTouchListener);
        TakeOffField(*entry.combatCopy);
    }
    entry = FightSlot();
}

void CombatStateMachine::AddMonster(const std::string& monsterId) {
    MonsterManager* monsters = combat::GameMonsters();
    const MonsterRef monster = monsters ? monsters->FindInstance(monsterId) : MonsterRef();
    // A monster already in the team is ignored, so the same one cannot fill two slots.
    if (!monster || monster->IsInCombatTeam() || !mode) return;
    const int32_t slot = mode->GetSelectedSlot();
    if (slot < 0 || size_t(slot) >= slots.size()) return;
    // Choosing a monster for an occupied slot replaces its occupant. Emptying the slot first
    // clears the old monster's team flag, so that it can be added again.
    if (mode->IsSlotFilled(slot)) {
        EmptySlot(slot);
        mode->HideSlotMarker(slot);
        mode->SetSlotFilled(slot, false);
        mode->RefreshSlotMarkers(fightCount);
        for (int32_t position = 0; position < kHudPositions; ++position)
            PostCommand(uicommand::HideBottomBarMonster{position});
    }
    monster->SetInCombatTeam(true);
    core::audio::AudioEvent("EVT_MONSTER_ADD").Post();
    FightSlot& entry = slots[size_t(slot)];
    entry.monster = monster;
    // The player's monster itself is not fielded; a separate instance is spawned from its template
    // at its evolution level.
    entry.combatCopy = Spawn(TemplateIdOf(*monster), monster->GetEvolutionLevel(), slot, Spot::PlayerSpawn,
                             kPlayerYaw, kCopySpawnKind, MonsterInstance::kCombatCopyRole);
    const MonsterRef copy = entry.combatCopy;
    mode->SetSlotFilled(slot, true);
    mode->RefreshSlotMarkers(fightCount);
    mode->ShowSlotMarker(slot, copy ? copy->GetName() : std::string());
    RequirementEvent(kTeamMemberAddedRequirement).Send();
    const MonsterRef enemy = size_t(slot) < enemies.size() ? enemies[size_t(slot)] : MonsterRef();
    HideAllCards();
    ShowMonsterCard(slot, copy, enemy);
    ShowOpponentCard(slot, enemy);
    // Without an enemy in the slot there is nothing to compare the copy with.
    if (copy && enemy) {
        ShowElementEffects(copy, enemy);
        RequirementEvent(kTeamMatchupRequirement, TemplateIdOf(*copy), TemplateIdOf(*enemy)).Send();
    }
    if (copy) {
        // As with the enemies, one shared listener serves all copies, which lets EmptySlot erase
        // it by the same pointer.
        if (!copyTouchListener)
            copyTouchListener =
                MakeEventDelegate<const MonsterTouchedEvent&>(this, &CombatStateMachine::OnCopyTouched);
        copy->GetTouchListeners().Insert(copyTouchListener);
        copy->SetInteractive(true);
    }
    PostCommand(uicommand::LoadBottomBarMonsterList{});
}

// Both references must be non-null, as AddMonster checks before calling. Both effects appear on
// the copy's node, so the player reads strength and weakness from their own monster; an even match
// shows nothing.
void CombatStateMachine::ShowElementEffects(const MonsterRef& copy, const MonsterRef& enemy) {
    const auto& node = copy->GetSceneNodeRef();
    GameServices* game = GameServices::Get();
    if (!node || !game) return;
    WorldEffects* effects = &game->GetEffects();
    if (Beats(*copy, *enemy)) effects->SpawnAtNode(ElementEffect(ElementOf(*copy)), node);
    if (Beats(*enemy, *copy)) {
        if (copy->GetAnimationPlayer()) copy->GetAnimationPlayer()->Play(ANIM_BORED, false, 1.0f);
        effects->SpawnAtNode(ConstantsTable::GetInstance().Get(ConstantId::WeakFx).GetString(), node);
    }
}

// The name looked up is the fighting copy's, whereas AddMonster takes the identifier of the
// player's monster. Slots lacking either of the two are passed over, so copies made by
// InitializeSkippedCombat, which sets no monster, are not matched by it.
void CombatStateMachine::RemoveMonster(const std::string& copyId) {
    for (int32_t i = 0; i < fightCount && size_t(i) < slots.size(); ++i) {
        const FightSlot& entry = slots[size_t(i)];
        if (!entry.monster || !entry.combatCopy || entry.combatCopy->GetName() != copyId) continue;
        EmptySlot(i);
        if (mode) {
            mode->HideSlotMarker(i);
            mode->SetSlotFilled(i, false);
            mode->RefreshSlotMarkers(fightCount);
        }
        HideAllCards();
        ShowSlotCards(i);
        PostCommand(uicommand::LoadBottomBarMonsterList{});
        return;
    }
}

// Fills the slots without any player selection: the copies get no owning monster, touch listener
// or slot marker.
void CombatStateMachine::InitializeSkippedCombat() {
    for (int32_t i = 0; i < fightCount && size_t(i) < slots.size(); ++i)
        slots[size_t(i)].combatCopy = Spawn(kDebugTemplate, kDebugLevel, i, Spot::PlayerSpawn, kPlayerYaw,
                                            kDebugSpawnKind, MonsterInstance::kCombatCopyRole);
    SpawnEnemies();
}

void CombatStateMachine::HideMonsterSelection() {
    PostCommand(uicommand::SetHudCombatMode{false});
    if (!mode) return;
    mode->HideSlotMarkers();
    mode->ClearPendingPause();
}

void CombatStateMachine::MoveMonstersToCombatSpots() {
    if (!mode) return;
    // The animators may finish after this machine is gone. The weak reference then fails to lock
    // and the arrival is dropped instead of calling into a destroyed object.
    const std::weak_ptr<CombatStateMachine*> machine = self;
    // All walks share this callback and each arrival reports separately, so three full fights can
    // send the script up to six events.
    const auto arrived = std::make_shared<AnimatedMoveAnimator::EndCallback>([machine](int32_t) {
        if (const std::shared_ptr<CombatStateMachine*> alive = machine.lock()) (*alive)->OnMonsterInPlace();
    });
    const auto walk = [&](const MonsterRef& monster, int32_t slot, Spot from, Spot to) {
        if (!monster || !monster->GetSceneNodeRef() || !monster->GetAnimationPlayer()) return;
        const int32_t position = HudIndexOfSlot(slot);
        // The move is relative: a spawn spot at x = 2 and a fight spot at x = 5 give an offset of
        // 3, added to wherever the monster stands.
        const lumora::core::vector3df offset =
            SpotPosition(mode->GetSpot(to, position)) - SpotPosition(mode->GetSpot(from, position));
        monster->GetSceneNodeRef()->addAnimator(
            GAME_NEW AnimatedMoveAnimator(std::make_shared<CharacterJumper>(monster), offset, arrived));
    };
    for (int32_t i = 0; i < fightCount && size_t(i) < slots.size(); ++i) {
        walk(slots[size_t(i)].combatCopy, i, Spot::PlayerSpawn, Spot::PlayerFight);
        if (size_t(i) < enemies.size()) walk(enemies[size_t(i)], i, Spot::EnemySpawn, Spot::EnemyFight);
    }
}

void CombatStateMachine::OnMonsterInPlace() {
    SendEvent("AnimationEvent", "IsInPlace");
}

void CombatStateMachine::SetCameraToCombatCam() {
    if (!mode) return;
    mode->FlyCameraTo(mode->GetCombatCameraNode(), kCombatCameraFlight);
    // The buttons stay off during the flight and are given back by OnCameraInPlace.
    PostCommand(uicommand::SetTopBarButtonsEnabled{false});
    const std::weak_ptr<CombatStateMachine*> machine = self;
    mode->SetCameraFlightEndCallback([machine] {
        if (const std::shared_ptr<CombatStateMachine*> alive = machine.lock()) (*alive)->OnCameraInPlace();
    });
}

void CombatStateMachine::OnCameraInPlace() {
    // In a tutorial battle the buttons remain disabled after the flight, but the script still gets
    // its event.
    if (!tutorialCombat) PostCommand(uicommand::SetTopBarButtonsEnabled{true});
    SendEvent("CameraEvent", "IsInPlace");
}
