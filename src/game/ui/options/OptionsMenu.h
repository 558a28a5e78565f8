#pragma once

#include <cstdint>

// The options menu, a movie of its own in the menus: while it loads the HUD takes no touches.

// The ads start and the movie loads.
void ShowOptionsMenu();
// As ShowOptionsMenu; the help entry is shown once the movie reports it has loaded, even when the load
// was refused now.
void OpenOptionsMenu(int32_t section, int32_t entry);
// The movie loaded: the HUD takes touches again and a waiting help entry is shown.
void OnOptionsMenuLoaded();
void CloseOptionsMenu();
void PopulateOptionsMenuEntry();
