#pragma once

// Pausing and resuming a running combat, and the story button's way to the campaign map: the parts
// of the combat HUD that act on the gameplay state.

// Only while the combat mode is the active one; pausing twice leaves one overlay on the menu stack.
void PauseCombat();
void ResumeCombat();
// False, changing nothing, while any menu is open or the menu movie loads a single movie.
bool OpenCampaignMapFromHud();
