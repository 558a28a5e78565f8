/*
 * Drives the loading screen and the busy overlays by pushing and popping menu paths on the
 * MenuManager and by changing clips found in its root movie. Two file-level variables carry state
 * between calls: whether the animation overlay is up, and how many input holds are still owed. The
 * rest of the state lives in the movie, so the setters look their clip up afresh on each call.
 */
#include "engine/ui/LoadingScreen.h"

#include "core/input/GestureManager.h"
#include "core/services/GameServices.h"
#include "engine/ui/FlashHost.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/TextFormatting.h"
#include "lumora/video/ITexture.h"
#include "plume/fx/FlashFX.h"

#include <string>

namespace {

bool loadingAnimShown = false;
// Shows of the loading screen whose input hold a hide has not given back yet.
int32_t inputHolds = 0;

constexpr char kLoadingScreenMenu[] = "menu_loadingScreen";
constexpr char kSplashHolder[] = "menu_loadingScreen.btn_splash";
constexpr char kBackgroundHolder[] = "menu_loadingScreen.btn_bg";
constexpr char kDlcPanel[] = "menu_loadingScreen.dlc";
constexpr char kDlcName[] = "menu_loadingScreen.dlc.current";
constexpr char kDlcBar[] = "menu_loadingScreen.dlc.loading";
constexpr char kDlcPercent[] = "menu_loadingScreen.dlc.percent";
constexpr char kLoadingAnimMenu[] = "menu_loadingAnim";
constexpr char kWaitingForActionMenu[] = "menu_waitingForAction";
constexpr char kPlaceholderPicture[] = "SPACE_SAVER.tga";

MenuManager* menuManager() {
    GameServices* game = GameServices::Get();
    return game ? game->GetMenuManager() : nullptr;
}

GestureManager* gestures() {
    GameServices* game = GameServices::Get();
    return game ? game->GetGestureManager() : nullptr;
}

// Gives an empty handle when the manager or its movie is missing. Callers here use the result
// unchecked, so calls on an empty handle have to stay harmless.
plume::CharacterHandle findInMenus(const char* path) {
    MenuManager* menus = menuManager();
    plume::FlashFX* movie = menus ? menus->GetMovie() : nullptr;
    return movie ? movie->find(path) : plume::CharacterHandle();
}

} // namespace

void ShowLoadingScreen() {
    if (GestureManager* input = gestures()) {
        input->DisableInput();
        // Counted only when input was really disabled. Two shows in a row make this 2, and it then
        // takes two hides to give both holds back.
        ++inputHolds;
    }
    if (MenuManager* menus = menuManager()) menus->PushMenu(kLoadingScreenMenu);
}

void HideLoadingScreen() {
    if (MenuManager* menus = menuManager()) menus->PopMenu(kLoadingScreenMenu);
    // Only a show's hold is given back: a hide of the screen the start-up movie pushed by itself
    // must not leave the input counter below its resting value.
    GestureManager* input = gestures();
    // Without a gesture manager the hold stays counted, so a later hide can still give it back.
    if (input && inputHolds > 0) {
        input->EnableInput();
        --inputHolds;
    }
}

void SetLoadingScreenSplash(const char* picture, bool splash) {
    plume::CharacterHandle background = findInMenus(kBackgroundHolder);
    plume::CharacterHandle splashHolder = findInMenus(kSplashHolder);
    // Both holders are set on each call, so going from a splash to a background also hides the
    // earlier picture.
    background.setVisible(!splash);
    splashHolder.setVisible(splash);
    LoadFittedPicture(splash ? splashHolder : background, picture);
}

void ShowLoadingScreenDlcPanel() {
    findInMenus(kDlcPanel).setVisible(true);
}

void HideLoadingScreenDlcPanel() {
    findInMenus(kDlcPanel).setVisible(false);
}

void SetLoadingScreenDlcName(const char* text) {
    if (!menuManager()) return;
    // Pack names come from the content server: markup in them must not reach the field.
    findInMenus(kDlcName).setHtmlText(plume::String(text ? EscapeHtmlText(text).c_str() : ""));
}

void SetLoadingScreenDlcProgress(int32_t percent) {
    if (!menuManager()) return;
    // The percentage serves directly as the frame argument: 42 stops the bar at 42 and the field
    // reads "42 %".
    findInMenus(kDlcBar).gotoFrameAndStop(percent);
    findInMenus(kDlcPercent).setText(plume::String((std::to_string(percent) + " %").c_str()));
}

void ShowLoadingAnim() {
    // Unlike the input holds, shows are not counted: three shows push one entry, and the first
    // hide pops it.
    if (loadingAnimShown) return;
    loadingAnimShown = true;
    if (MenuManager* menus = menuManager()) menus->PushMenu(kLoadingAnimMenu);
}

void HideLoadingAnim() {
    if (!loadingAnimShown) return;
    loadingAnimShown = false;
    if (MenuManager* menus = menuManager()) menus->PopMenu(kLoadingAnimMenu);
}

void ShowWaitingForAction() {
    if (MenuManager* menus = menuManager()) menus->PushMenu(kWaitingForActionMenu);
}

void ReplaceBitmapWithPlaceholder(const char* name) {
    if (!name) return;
    plume::HostInterface* host = plume::getHostInterface();
    plume::HostInterface::Size size;
    lumora::video::ITexture* placeholder = host ? host->findTexture(kPlaceholderPicture, &size) : nullptr;
    if (auto* flashHost = dynamic_cast<FlashHost*>(host)) flashHost->ReleaseTextures(name);
    if (MenuManager* menus = menuManager())
        if (plume::FlashFX* movie = menus->GetMovie()) movie->setExportedBitmapTexture(name, placeholder);
    if (Hud* hud = GetGameHud())
        if (plume::FlashFX* movie = hud->GetMovie()) movie->setExportedBitmapTexture(name, placeholder);
    // The reference from findTexture is given back last, after both movies have been handed the
    // texture.
    if (placeholder) placeholder->drop();
}

// Clears the bookkeeping only: nothing is popped and no input is enabled, so a hide after this
// gives back no hold until another show takes one.
void ResetLoadingScreenState() {
    loadingAnimShown = false;
    inputHolds = 0;
}
