#include "engine/ui/LoadingScreen.h"

#include "core/services/GameServices.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/TextFormatting.h"

namespace {

LoadingScreenState state;
bool loadingAnimShown = false;
constexpr char kLoadingScreenMenu[] = "menu_loadingScreen";
constexpr char kLoadingAnimMenu[] = "menu_loadingAnim";
constexpr char kWaitingForActionMenu[] = "menu_waitingForAction";

MenuManager* menuManager() {
    GameServices* game = GameServices::Get();
    return game ? game->GetMenuManager() : nullptr;
}

} // namespace

void SetLoadingScreenSplash(const char* picture, bool show) {
    state.splash = picture ? picture : "";
    state.splashShown = show;
    state.hidden = false;
}

void ShowLoadingScreen() {
    state.hidden = false;
}

void ShowLoadingScreenDlcPanel() {
    state.dlcPanelShown = true;
}

void SetLoadingScreenDlcName(const char* text) {
    // Pack names come from the content server: markup in them must not reach the field.
    state.dlcName = text ? EscapeHtmlText(text) : "";
}

void SetLoadingScreenDlcProgress(int32_t percent) {
    state.dlcProgress = percent;
}

void HideLoadingScreen() {
    state.hidden = true;
    if (MenuManager* menus = menuManager()) menus->PopMenu(kLoadingScreenMenu);
}

void ShowLoadingAnim() {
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

void ReleaseMovieImage(const char* name) {
    if (name && *name) state.releasedImages += std::string(name) + ";";
}

const LoadingScreenState& GetLoadingScreenState() {
    return state;
}

void ResetLoadingScreenState() {
    state = LoadingScreenState();
    loadingAnimShown = false;
}
