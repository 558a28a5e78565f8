#pragma once

#include <cstdint>

// The player's level-up dialog, the HUD clip "LevelUpDialogPlayer": the new level, its headline, the
// shop items the level unlocks, the two currency rewards and the share bonus. It mutes the world's
// ambience while it is up.
void ShowPlayerLevelUpDialog();

// The island's counts that the level-up reports: the item manager's habitats, decorations and coin
// makers, and the land tiles bought beyond the four starting ones.
int32_t CountHabitats();
int32_t CountDecorations();
int32_t CountCoinMakers();
int32_t CountBoughtExpansions();
