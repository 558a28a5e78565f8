/*
 * Loads and unloads the options movie and keeps the HUD's touch input in step with it.
 * ShowOptionsMenu turns the input off and starts the load, and OnOptionsMenuLoaded, called from
 * the movie's load report, turns it on again. A help entry asked for through OpenOptionsMenu is
 * kept in pendingHelp until that report comes.
 */
#include "game/ui/options/OptionsMenu.h"
#include "game/ui/common/MenuMovies.h"

#include "core/services/GameServices.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "plume/fx/FlashFX.h"

namespace {

constexpr char kOptionsMenu[] = "menu_options";
constexpr char kOptionsEntry[] = "menu_options.option4";

// Room for one request: a second OpenOptionsMenu before the load report replaces the section and
// entry of the first.
struct PendingHelp {
    bool waiting = false;
    int32_t section = 0;
    int32_t entry = 0;
};

PendingHelp pendingHelp;

plume::CharacterHandle findInMenus(const char* path) {
    MenuManager* manager = GetGameMenus();
    plume::FlashFX* movie = manager ? manager->GetMovie() : nullptr;
    return movie ? movie->find(path) : plume::CharacterHandle();
}

} // namespace

void ShowOptionsMenu() {
    GameServices* game = GameServices::Get();
    if (!game) return;
    game->StartAds();
    MenuManager* manager = GetGameMenus();
    if (!manager) return;
    // The HUD waits for the movie's load report, which a movie that holds the menu itself gives at once.
    Hud* shown = GetGameHud();
    // Remembered so that a refused load puts back the former state: input that was already off
    // stays off. It has to be turned off before the load, since a report given during the load
    // would otherwise be undone.
    const bool inputWasEnabled = shown && shown->inputEnabled;
    if (shown) shown->inputEnabled = false;
    if (!manager->RootLoadSwf(kOptionsMenuMovie) && shown) shown->inputEnabled = inputWasEnabled;
}

void OpenOptionsMenu(int32_t section, int32_t entry) {
    ShowOptionsMenu();
    pendingHelp = {true, section, entry};
}

void OnOptionsMenuLoaded() {
    if (Hud* shown = GetGameHud()) shown->inputEnabled = true;
    if (!pendingHelp.waiting) return;
    const plume::ASValue help[] = {plume::ASValue(double(pendingHelp.section)),
                                   plume::ASValue(double(pendingHelp.entry))};
    findInMenus(kOptionsMenu).invokeMethod("setHelp", help, int(std::size(help)));
    // Cleared once shown, so a later plain ShowOptionsMenu does not bring the same help up again.
    pendingHelp.waiting = false;
}

void CloseOptionsMenu() {
    GameServices* game = GameServices::Get();
    if (!game) return;
    game->HideAdBanner();
    game->EndAds();
    MenuManager* manager = GetGameMenus();
    // The menu is popped while its movie is still loaded; the movie is unloaded last.
    if (manager) manager->PopMenu(kOptionsMenu);
    game->SetFullScreenMenuOpen(false);
    if (manager) manager->RootUnLoadSwf(kOptionsMenuMovie);
}

void PopulateOptionsMenuEntry() {
    findInMenus(kOptionsEntry).invokeMethod("onPopulate", nullptr, 0);
}
