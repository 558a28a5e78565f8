#pragma once

// FABLEMOOR_DEVELOPMENT set to "1": the developer's commands that change the player's progress are
// on. Off by default, so that no keyboard reaches them in a player's game.
bool IsDevelopmentEnabled();
