#pragma once

#include <cstdint>

// The loading screen "menu_loadingScreen" of the root menu movie, with its splash and background
// picture holders and its download panel, and the two busy overlays of the same movie. Every
// operation finds its clip by path; a clip the movie lacks makes it do nothing.

// Takes the game's touch input away and pushes the loading screen; HideLoadingScreen gives it back.
void ShowLoadingScreen();
void HideLoadingScreen();
// Loads the picture into the splash holder (splash true) or the background holder, showing only that.
void SetLoadingScreenSplash(const char* picture, bool splash);
void ShowLoadingScreenDlcPanel();
void HideLoadingScreenDlcPanel();
// The download panel's name, shown as typed: markup in it is escaped. Null clears it.
void SetLoadingScreenDlcName(const char* text);
// The bar stops at the frame of the percentage, the field reads "N %".
void SetLoadingScreenDlcProgress(int32_t percent);
// The busy overlay "menu_loadingAnim": pushed once however often it is shown, popped once.
void ShowLoadingAnim();
void HideLoadingAnim();
// The overlay over the shop while a purchase is asked for; nothing here pops it.
void ShowWaitingForAction();
// Every exported bitmap of the name in both movies draws the small placeholder picture instead, and
// the Flash host forgets its pictures of that name.
void ReplaceBitmapWithPlaceholder(const char* name);

// Forgets the overlay and input state, for a new game object.
void ResetLoadingScreenState();
