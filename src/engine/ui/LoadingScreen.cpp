#include "engine/ui/LoadingScreen.h"

#include "core/services/GameServices.h"
#include "engine/ui/MenuManager.h"

namespace {

LoadingScreenState state;
constexpr char kLoadingScreenMenu[] = "menu_loadingScreen";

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
    state.dlcName = text ? text : "";
}

void SetLoadingScreenDlcProgress(int32_t percent) {
    state.dlcProgress = percent;
}

void HideLoadingScreen() {
    state.hidden = true;
    GameServices* game = GameServices::Get();
    if (MenuManager* menus = game ? game->GetMenuManager() : nullptr) menus->PopMenu(kLoadingScreenMenu);
}

void ReleaseMovieImage(const char* name) {
    if (name && *name) state.releasedImages += std::string(name) + ";";
}

const LoadingScreenState& GetLoadingScreenState() {
    return state;
}

void ResetLoadingScreenState() {
    state = LoadingScreenState();
}
