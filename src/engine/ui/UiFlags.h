#pragma once

#include <string>

// The process-wide switches through which the tutorial and the scripts restrict the player, and which
// the game's systems ask. They keep their values until written again and are not saved.

// The island's reward pickups collect themselves after their time only while this is on.
void SetAutoRewardCollectionAllowed(bool allowed);
bool IsAutoRewardCollectionAllowed();
void SetNeedAccelerationAllowed(bool allowed);
bool IsNeedAccelerationAllowed();
// The player's level-up check grants levels only while this is on.
void SetPlayerLevelUpAllowed(bool allowed);
bool IsPlayerLevelUpAllowed();
void SetZoomAllowed(bool allowed);
bool IsZoomAllowed();
// Whether the connection error prompt is up; its glue writes it.
void SetErrorPromptOpen(bool open);
bool IsErrorPromptOpen();
// The scripts' HUD switches; the HUD keeps no state for them.
void HudEnable(const std::string& name);
void HudDisableAll();
