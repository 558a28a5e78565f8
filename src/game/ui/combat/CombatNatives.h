#pragma once

struct MissionRecord;
class MovieRecord;
namespace plume {
struct FunctionCall;
}

// The combat preparation screen and the campaign map's mission card: help, the win-or-lose screen's
// closing, leaving the summary, the powerup values, the selected mission's card and the start of its
// battle.
void NativeShowHelp(const plume::FunctionCall& call);
void NativeWinLoseScreenClosed(const plume::FunctionCall& call);
void NativeQuitSummary(const plume::FunctionCall& call);
void NativeRefreshCombatValues(const plume::FunctionCall& call);
// The selected mission's card; undefined without a selected mission.
void NativeGetSelectedCombatInformation(const plume::FunctionCall& call);
// Enters the battle when every enemy's content pack is here, else asks for the last missing pack.
void NativeInitiateCombat(const plume::FunctionCall& call);

// The card of a story mission or an encounter, its members in the movie's order.
MovieRecord BuildMissionCard(const MissionRecord& mission);
