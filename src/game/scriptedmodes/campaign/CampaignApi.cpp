/*
 * Exposes the campaign state machine to its scripts as named functions. Each entry pairs a plain
 * callback with the machine as an untyped context, and the callback casts the context back before
 * calling the machine. Small templates take the member function as a compile-time argument, so one
 * body serves many entries without storing anything per function. A function that fits no template
 * has its own callback.
 */
#include "game/scriptedmodes/campaign/CampaignApi.h"

#include "game/scriptedmodes/campaign/CampaignStateMachine.h"
#include "game/scripting/ScriptFunctionRegistry.h"
#include "game/scripting/ScriptLists.h"

namespace {

// The cast is unchecked, so the context has to be the very CampaignStateMachine pointer given at
// registration, and not null.
CampaignStateMachine& MachineOf(void* context) {
    return *static_cast<CampaignStateMachine*>(context);
}

// A function that answers a question of the machine.
template <bool (CampaignStateMachine::*Question)()>
void Ask(ScriptArgs&, ScriptResult& result, void* context) {
    result.AddBool((MachineOf(context).*Question)());
}
// Const and non-const member functions have different pointer types, so the const questions need a
// template of their own.
template <bool (CampaignStateMachine::*Question)() const>
void AskConst(ScriptArgs&, ScriptResult& result, void* context) {
    result.AddBool((MachineOf(context).*Question)());
}
// A function that only acts.
template <void (CampaignStateMachine::*Action)()> void Act(ScriptArgs&, ScriptResult&, void* context) {
    (MachineOf(context).*Action)();
}

// Asks a static function, so the context goes unused even though the machine is registered with it
// as with the others.
void IsScreenClear(ScriptArgs&, ScriptResult& result, void*) {
    result.AddBool(CampaignStateMachine::IsScreenClear());
}

// The flag is fixed at compile time, which gives the script two functions without arguments, one
// to enable and one to disable.
template <bool Enabled> void SetCameraPanning(ScriptArgs&, ScriptResult&, void* context) {
    MachineOf(context).SetPanningEnabled(Enabled);
}

void MoveCameraToSelectedMission(ScriptArgs& args, ScriptResult&, void* context) {
    // The argument is optional: the count is checked first, so a call without one passes false and
    // never reads a missing value.
    MachineOf(context).MoveCameraToSelectedMission(args.Count() > 0 && args.Get(0).AsBool());
}

// A function that shows the paths or the map at the current or the last spot.
template <void (CampaignStateMachine::*Show)(const std::string&), bool CurrentSpot>
void ShowAtSpot(ScriptArgs&, ScriptResult&, void* context) {
    // The member to call and the choice of spot are both template arguments, so two show functions
    // and two spots make four script functions from this one body. The spot is read at the time of
    // the call, not at registration.
    CampaignStateMachine& machine = MachineOf(context);
    (machine.*Show)(CurrentSpot ? machine.GetCurrentSpot() : machine.GetLastSpot());
}

using M = CampaignStateMachine;

} // namespace

// Every entry keeps the raw machine pointer, so the machine has to outlive the last script call
// made through the registry. The names are what scripts call, so renaming one here breaks the
// scripts that use it.
void RegisterCampaignApi(ScriptFunctionRegistry& functions, CampaignStateMachine* machine) {
    functions.Register("API_CheckIfNewMissionUnlocked", AskConst<&M::IsNewMissionUnlocked>, machine);
    functions.Register("API_CheckIfHasPathToCurrentMission", AskConst<&M::HasPathToCurrentMission>, machine);
    functions.Register("API_CheckIfNewSpotUnlocked", AskConst<&M::IsNewSpotUnlocked>, machine);
    functions.Register("API_CheckIfNewContinentUnlocked", AskConst<&M::IsNewContinentUnlocked>, machine);
    functions.Register("API_CheckIfHasMissionToShow", AskConst<&M::HasMissionToShow>, machine);
    functions.Register("API_CheckIfHasDummyToShow", AskConst<&M::HasDummyToShow>, machine);
    // Goes through Ask, not AskConst, because this check is not const: asking may change the
    // machine, unlike the plain checks above.
    functions.Register("API_CheckIfCutsceneToShow", Ask<&M::CheckCutsceneToShow>, machine);
    // An action that also answers: the script gets the bool that ShowCutscenePage returns, while
    // hiding the dialog returns nothing.
    functions.Register("API_ShowCutsceneDialog", Ask<&M::ShowCutscenePage>, machine);
    functions.Register("API_HideCutsceneDialog", Act<&M::HideCutscene>, machine);
    functions.Register("API_EnableCameraPanning", SetCameraPanning<true>, machine);
    functions.Register("API_DisableCameraPanning", SetCameraPanning<false>, machine);
    functions.Register("API_CenterCameraBetweenNewAndLastMissions",
                       Act<&M::CenterCameraBetweenNewAndLastMissions>, machine);
    functions.Register("API_CenterCameraOnLastMission", Act<&M::CenterCameraOnLastMission>, machine);
    functions.Register("API_MoveCameraToSelectedMission", MoveCameraToSelectedMission, machine);
    functions.Register("API_MoveCameraToUnlockedArchipelago", Act<&M::MoveCameraToUnlockedArchipelago>,
                       machine);
    functions.Register("API_ShowSelectedMissionDialog", Act<&M::ShowSelectedMissionDialog>, machine);
    functions.Register("API_PlayCurrentMissionMarkerAnimation", Act<&M::PlayCurrentMissionMarkerAnimation>,
                       machine);
    functions.Register("API_PlayNewPathAnimation", Act<&M::PlayNewPathAnimation>, machine);
    functions.Register("API_PlayNewPathFx", Act<&M::PlayNewPathFx>, machine);
    functions.Register("API_PlayArchipelagoAnimation", Act<&M::PlayArchipelagoAnimation>, machine);
    functions.Register("API_MovePinToNewMission", Act<&M::MovePinToNewMission>, machine);
    functions.Register("API_SetPinOnLastMission", Act<&M::SetPinOnLastMission>, machine);
    functions.Register("API_SetPinOnCurrentMission", Act<&M::SetPinOnCurrentMission>, machine);
    // In this group true selects the current spot and false the last one; swapping them would
    // compile and show the wrong place.
    functions.Register("API_ShowPathToCurrentSpot", ShowAtSpot<&M::ShowPathAt, true>, machine);
    functions.Register("API_ShowPathToLastSpot", ShowAtSpot<&M::ShowPathAt, false>, machine);
    functions.Register("API_ShowMapToCurrentSpot", ShowAtSpot<&M::ShowMapAt, true>, machine);
    functions.Register("API_ShowMapToLastSpot", ShowAtSpot<&M::ShowMapAt, false>, machine);
    functions.Register("API_CheckIfScreenIsClear", IsScreenClear, machine);
    functions.Register("API_ShowMarkerOnCurrentMission", Act<&M::ShowMarkerOnCurrentMission>, machine);
    functions.Register("API_ShowMarkerOnDummy", Act<&M::ShowMarkerOnDummy>, machine);
}
