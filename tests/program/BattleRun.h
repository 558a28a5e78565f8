#pragma once

// Runs that start a battle from the island with the development key "E", which selects the encounter
// of "MAP01_02_01" and enters the combat mode.
namespace programtest {

// The island of a new game is up well before this frame; the battle is shown well before the last.
constexpr char kKeyAfterIsland[] = "E@60";
constexpr char kBattleFrames[] = "120";

} // namespace programtest
