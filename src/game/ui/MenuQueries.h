#pragma once

// Whether the screen may turn now: always on iPad and outside combat; during a running combat only
// while the combat's interface is hidden, and a combat not yet running notes the request.
bool CanRotateScreen();
// Whether the HUD shows the player's level-up dialog; false without a HUD.
bool IsLevelUpDialogPlayerShown();
