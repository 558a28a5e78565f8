#pragma once

#include <cstdint>
#include <string>

// What the loading screen shows: its splash picture, the download text and the progress.
struct LoadingScreenState {
    std::string splash;
    bool splashShown = false;
    bool dlcPanelShown = false;
    std::string dlcName; // the download panel's name field, as HTML text
    int32_t dlcProgress = 0;
    bool hidden = false;
    std::string releasedImages; // names given to ReleaseMovieImage, each followed by ";"
};

void SetLoadingScreenSplash(const char* picture, bool show);
void ShowLoadingScreen();
// Makes the download panel "menu_loadingScreen.dlc" visible.
void ShowLoadingScreenDlcPanel();
void SetLoadingScreenDlcName(const char* text);
void SetLoadingScreenDlcProgress(int32_t percent);
void HideLoadingScreen();
// The busy overlay "menu_loadingAnim": pushed once however often it is shown, popped once.
void ShowLoadingAnim();
void HideLoadingAnim();
// The overlay over the shop while a purchase is asked for; nothing here pops it.
void ShowWaitingForAction();
// The Flash host forgets its cached pictures of that name; the movies get the small placeholder.
void ReleaseMovieImage(const char* name);

const LoadingScreenState& GetLoadingScreenState();
void ResetLoadingScreenState();
