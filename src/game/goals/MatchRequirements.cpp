/*
 * Decides when a requirement is met by comparing an event's parameters with values stored by
 * SetParameters, and calls Complete on a match. Some requirements also look at the island in
 * Refresh, so a state reached before the event counts too. The dialog and cinematic steps work
 * through input instead: OnStepStarted pushes a layer, a touch release completes the step, and the
 * layer is removed on completion or destruction. OnMatch returns false throughout, except in the
 * cinematic step.
 */
#include "game/goals/MatchRequirements.h"

#include "core/events/RequirementEvent.h"
#include "core/input/GestureManager.h"
#include "core/services/GameServices.h"
#include "game/goals/IslandQueries.h"
#include "game/goals/RequirementParameters.h"
#include "game/monsters/MonsterInstance.h"

namespace {

constexpr uint32_t kHatchingBehaviour = 512;
constexpr uint16_t kMatchTouchEnded = 217;

// The wildcard is honoured only in the requirement's own value; the event's text is taken
// literally.
bool NamesOrAny(const std::string& wanted, const std::string& given) {
    return requirements::IsAny(wanted) || given == wanted;
}

} // namespace

void EggWarmTouchRequirement::SetParameters(const std::string& p1, const std::string&, const std::string&) {
    monster_ = p1;
}

bool EggWarmTouchRequirement::OnMatch(const RequirementEvent& event) {
    if (NamesOrAny(monster_, event.param1.text)) Complete();
    return false;
}

// Completes at once when a monster of the template already has the hatching behaviour, without
// waiting for an event.
void EggWarmTouchRequirement::Refresh() {
    RequirementBase::Refresh();
    if (island::FirstMonster([&](const MonsterInstance& monster) {
            return island::TemplateIdOf(monster) == monster_ && monster.FindBehaviour(kHatchingBehaviour);
        }))
        Complete();
}

void MonsterEvolutionRequirement::SetParameters(const std::string& p1, const std::string& p2,
                                                const std::string&) {
    monster_ = p1;
    stage_ = requirements::ReadInt(p2);
}

bool MonsterEvolutionRequirement::OnMatch(const RequirementEvent& event) {
    if (NamesOrAny(monster_, event.param1.text) && event.param2.number == stage_) Complete();
    return false;
}

// The evolution level counts from 0 and the stage from 1, hence the + 1. A higher stage counts
// here, although an event must match exactly: for stage 3, levels 2 and 3 pass (3 and 4), while
// level 1 gives 2 and fails.
void MonsterEvolutionRequirement::Refresh() {
    RequirementBase::Refresh();
    if (island::FirstMonster([&](const MonsterInstance& monster) {
            return island::TemplateIdOf(monster) == monster_ &&
                   int32_t(monster.GetEvolutionLevel()) + 1 >= stage_;
        }))
        Complete();
}

void MonsterOnHabitatRequirement::SetParameters(const std::string& p1, const std::string& p2,
                                                const std::string&) {
    monster_ = p1;
    habitat_ = p2;
}

bool MonsterOnHabitatRequirement::OnMatch(const RequirementEvent& event) {
    if (NamesOrAny(monster_, event.param1.text) && NamesOrAny(habitat_, event.param2.text)) Complete();
    return false;
}

void MonsterOnHabitatRequirement::Refresh() {
    RequirementBase::Refresh();
    // With a wildcard on either side the present state is not searched, and only an event can
    // complete the requirement.
    if (requirements::IsAny(monster_) || requirements::IsAny(habitat_)) return;
    if (island::FirstMonster([&](const MonsterInstance& monster) {
            const auto& habitat = monster.GetHabitat();
            // A monster may have no habitat, so the pointer is tested before its template is read.
            return island::TemplateIdOf(monster) == monster_ && habitat &&
                   island::TemplateIdOf(*habitat) == habitat_;
        }))
        Complete();
}

void PairRequirement::SetParameters(const std::string& p1, const std::string& p2, const std::string&) {
    first_ = p1;
    second_ = p2;
}

// Order matters and there is no wildcard: the pair A, B is not met by an event with B, A.
bool PairRequirement::OnMatch(const RequirementEvent& event) {
    if (event.param1.text == first_ && event.param2.text == second_) Complete();
    return false;
}

void MonsterVersusElementRequirement::SetParameters(const std::string& p1, const std::string& p2,
                                                    const std::string&) {
    monster_ = p1;
    element_ = requirements::ReadInt(p2);
}

bool MonsterVersusElementRequirement::OnMatch(const RequirementEvent& event) {
    if (event.param1.text == monster_ && event.param3 == element_) Complete();
    return false;
}

void ElementVersusElementRequirement::SetParameters(const std::string& p1, const std::string& p2,
                                                    const std::string&) {
    ownElement_ = requirements::ReadInt(p1);
    opponentElement_ = requirements::ReadInt(p2);
}

// The monster's own name in param1 plays no part; only the two element numbers are compared.
bool ElementVersusElementRequirement::OnMatch(const RequirementEvent& event) {
    if (event.param2.number == ownElement_ && event.param3 == opponentElement_) Complete();
    return false;
}

void TeamElementVictoryRequirement::SetParameters(const std::string& p1, const std::string&,
                                                  const std::string&) {
    element_ = requirements::ReadInt(p1);
}

bool TeamElementVictoryRequirement::OnMatch(const RequirementEvent& event) {
    if (event.param1.number == element_) Complete();
    return false;
}

CloseDialogRequirement::~CloseDialogRequirement() {
    PopLayer();
}

// Events never complete this step; OnInput does.
bool CloseDialogRequirement::OnMatch(const RequirementEvent&) {
    return false;
}

// The flag keeps a repeated start from pushing a second layer. It is set only after a real push,
// so a start without a gesture manager can be repeated later.
void CloseDialogRequirement::OnStepStarted() {
    if (!BlocksInput() || layerPushed_) return;
    GameServices* game = GameServices::Get();
    if (GestureManager* gestures = game ? game->GetGestureManager() : nullptr) {
        gestures->PushInputLayer(this);
        layerPushed_ = true;
    }
}

void CloseDialogRequirement::OnCompleted() {
    PopLayer();
}

void CloseDialogRequirement::PopLayer() {
    if (!layerPushed_) return;
    // Cleared before the removal, so the destructor finds nothing left to do after a completed
    // step.
    layerPushed_ = false;
    GameServices* game = GameServices::Get();
    // Removing the receiver drops its own layer and no other, wherever it stands on the stack.
    if (GestureManager* gestures = game ? game->GetGestureManager() : nullptr) {
        gestures->RemoveReceiver(this);
        gestures->ResetGestureState();
    }
}

// Returns 1 only for the release that completes the step; a null record or another event type
// gives 0.
int32_t CloseDialogRequirement::OnInput(twf::CoreEvent* record) {
    if (!record || record->type != kMatchTouchEnded) return 0;
    Complete();
    return 1;
}

// Must run before OnStepStarted, which asks BlocksInput once. With the default false no layer is
// pushed, so a tap can't end the step.
void CinematicRequirement::SetParameters(const std::string& p1, const std::string& p2, const std::string&) {
    blockInput_ = requirements::ReadFlag(p1);
    finishOnEvent_ = requirements::ReadFlag(p2);
}

// Returns true even when the event doesn't finish the step, so the result doesn't tell whether it
// completed.
bool CinematicRequirement::OnMatch(const RequirementEvent&) {
    if (finishOnEvent_) Complete();
    return true;
}
