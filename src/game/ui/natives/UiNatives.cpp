/*
 * Gives the movies access to the menu stack, the HUD, the screen size and the script command
 * events. Handlers look up the HUD or menu manager at each call and do nothing with it when it is
 * missing. The size natives and the two resize natives all take their numbers from screen, so what
 * a movie reads matches what the HUD and the menus are resized to.
 */
#include "game/ui/natives/UiNatives.h"

#include "core/services/GameServices.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/Hud.h"
#include "engine/ui/LoadingNatives.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/UiMovie.h"
#include "game/ui/HudBars.h"
#include "game/ui/OptionsMenu.h"
#include "game/ui/PopupDialogs.h"
#include "plume/FunctionCall.h"
#include "plume/base/String.h"

#include <cmath>

namespace {

constexpr double kStageWidth = 1024.0;

Hud* hud() {
    GameServices* game = GameServices::Get();
    return game ? game->GetHud() : nullptr;
}

MenuManager* menus() {
    GameServices* game = GameServices::Get();
    return game ? game->GetMenuManager() : nullptr;
}

void screen(int* width, int* height) {
    int32_t w = 0, h = 0;
    GetUiScreenSize(&w, &h);
    *width = w;
    *height = NativeStageHeight(w, h);
}

} // namespace

// Scales the height to a stage 1024 wide, then adds one and cuts the fraction. A 1136 by 640
// screen gives 576.9 + 1, cut to 577, and a 2048 by 1536 screen gives exactly 769. The division
// comes first but is done in double, so no fraction is lost. A width of zero or less gives 0
// instead of dividing by it.
int NativeStageHeight(int width, int height) {
    return width > 0 ? int(kStageWidth / width * height + 1) : 0;
}

void NativePushMenu(const plume::FunctionCall& call) {
    plume::String path;
    if (MenuManager* manager = menus()) manager->PushMenu(call.arg(0).toString(path).c_str());
}

void NativePopMenu(const plume::FunctionCall&) {
    if (MenuManager* manager = menus()) manager->PopTopMenu();
}

void NativeFloatingTextEnd(const plume::FunctionCall& call) {
    if (Hud* shown = hud()) shown->GetFloatingTexts().HideById(int32_t(call.arg(0).toNumber()));
}

void NativeGetScreenWidth(const plume::FunctionCall& call) {
    int width = 0, height = 0;
    screen(&width, &height);
    call.result->setNumber(width);
}

void NativeGetScreenHeight(const plume::FunctionCall& call) {
    int width = 0, height = 0;
    screen(&width, &height);
    call.result->setNumber(height);
}

void NativeUpdateHUDResolution(const plume::FunctionCall&) {
    int width = 0, height = 0;
    screen(&width, &height);
    if (Hud* shown = hud()) shown->Resize(width, height);
}

void NativeUpdateMenusResolution(const plume::FunctionCall&) {
    int width = 0, height = 0;
    screen(&width, &height);
    if (MenuManager* manager = menus()) manager->Resize(width, height);
}

// Shared by the load reports of the bag and hard-cash movies; the options movie has its own
// handler because help may be waiting for it.
void NativeMenuSwfWasLoaded(const plume::FunctionCall&) {
    if (Hud* shown = hud()) shown->inputEnabled = true;
}

void NativeOptionsSwfWasLoaded(const plume::FunctionCall&) {
    OnOptionsMenuLoaded();
    ResetMenuButton(true);
}

void NativeSkipNextLoadingStep(const plume::FunctionCall&) {
    // The call without arguments picks the overload that takes none, so this forwards to the
    // loading step and does not call itself.
    NativeSkipNextLoadingStep();
}

void NativeReplyPrompt(const plume::FunctionCall& call) {
    const plume::ASValue& answer = call.arg(0);
    ClosePrompt();
    // The number 1 becomes "Yes" and 0 becomes "No"; a value that is no number, or NaN, becomes
    // "Cancel" with -1. Another number, such as 2, closes the prompt but posts nothing.
    const bool number = answer.getType() == plume::ASValue::NUMBER && !std::isnan(answer.toNumber());
    const int32_t value = number ? int32_t(answer.toNumber()) : -1;
    const char* argument = !number ? "Cancel" : value == 1 ? "Yes" : value == 0 ? "No" : nullptr;
    if (!argument) return;
    engine::swf::FlashScriptCommandEvent event("GenericPrompt", argument, value);
    plume::String uid;
    event.SetText(call.arg(1).toString(uid).c_str());
    event.Post();
}

void NativeFlashEvent(const plume::FunctionCall& call) {
    // Each text needs its own string, because both pointers are in use in the same call.
    plume::String command, argument;
    engine::swf::FlashScriptCommandEvent(call.arg(0).toString(command).c_str(),
                                         call.arg(1).toString(argument).c_str(), 0)
        .Post();
}
