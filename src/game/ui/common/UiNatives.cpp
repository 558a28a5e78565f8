/*
 * Serves the movies' calls for the menu stack, the screen size, the options menu and prompt
 * answers. Arguments are read from the call, then passed to the menu manager or HUD if it exists,
 * or posted as a scripted command. The size natives share one helper, so the size a movie reads
 * and the size a resize applies agree.
 */
#include "game/ui/common/UiNatives.h"

#include "core/events/RequirementIds.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/LoadingNatives.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/UiMovie.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/ModeId.h"
#include "game/modes/GameMode.h"
#include "game/ui/common/GameGlueHelpers.h"
#include "game/ui/common/MenuMovies.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/common/PopupDialogs.h"
#include "game/ui/hud/HudBars.h"
#include "game/ui/options/OptionsMenu.h"
#include "plume/FunctionCall.h"

#include <string>

namespace {

constexpr double kStageWidth = 1024.0;
constexpr char kOptionsMenu[] = "menu_options";
constexpr int32_t kPromptYes = 1;
constexpr int32_t kPromptNo = 0;
constexpr int32_t kPromptCancel = -1;
constexpr char kTutorialClickedCommand[] = "DialogTutoClicked";

// The width stays the screen's own while the height is the stage height: a 2048 by 1536 screen
// gives 2048 and 769.
void screen(int* width, int* height) {
    int32_t w = 0, h = 0;
    GetUiScreenSize(&w, &h);
    *width = w;
    *height = NativeStageHeight(w, h);
}

} // namespace

int NativeStageHeight(int width, int height) {
    // The double constant keeps the division from being an integer one, and 1 is added before the
    // fraction is cut: 1136 by 640 gives 576.9 + 1, so 577. A width of 0 returns 0 and is never
    // divided by.
    return width > 0 ? int(kStageWidth / width * height + 1) : 0;
}

void NativePushMenu(const plume::FunctionCall& call) {
    if (MenuManager* manager = GetGameMenus()) manager->PushMenu(ArgText(call, 0).c_str());
}

void NativePopMenu(const plume::FunctionCall& call) {
    MenuManager* manager = GetGameMenus();
    if (!manager) return;
    if (call.nargs > 0)
        manager->PopMenu(ArgText(call, 0));
    else
        manager->PopTopMenu();
}

void NativeFloatingTextEnd(const plume::FunctionCall& call) {
    if (Hud* shown = GetGameHud()) shown->GetFloatingTexts().HideById(ArgInt(call, 0));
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
    if (Hud* shown = GetGameHud()) shown->Resize(width, height);
}

void NativeUpdateMenusResolution(const plume::FunctionCall&) {
    int width = 0, height = 0;
    screen(&width, &height);
    if (MenuManager* manager = GetGameMenus()) manager->Resize(width, height);
}

void NativeOptionsSwfWasLoaded(const plume::FunctionCall&) {
    GameServices* game = GameServices::Get();
    // The game services are tested first, so without them the loaded mark is not asked for. When
    // the mark is not there for the options movie, nothing is pushed.
    if (!game || !TakeMenuMovieLoaded(kOptionsMenuMovie)) return;
    if (MenuManager* manager = GetGameMenus()) manager->PushMenu(kOptionsMenu);
    game->SetFullScreenMenuOpen(true);
    // The button is reset before it may be shown below, and stays as the reset leaves it outside
    // the home island's care view.
    ResetMenuButton(true);
    auto* home = HomeIslandControlsOf(game->GetGameMode());
    if (home && game->GetGameStateKind() == kHomeIslandState && home->GetCurrentModeId() == kCareMode)
        ShowMenuButton();
    OnOptionsMenuLoaded();
}

void NativeSkipNextLoadingStep(const plume::FunctionCall&) {
    // Calls the overload without a parameter, so this is not recursion.
    NativeSkipNextLoadingStep();
}

void NativeReplyPrompt(const plume::FunctionCall& call) {
    // Null is tested before the conversion, so that a dismissed prompt becomes -1 and is not taken
    // for a number.
    const int32_t answer = ArgIsNull(call, 0) ? kPromptCancel : ArgInt(call, 0);
    // Closed before the answer is posted: a listener may open the next prompt on the same clip,
    // and closing afterwards could take that one away.
    ClosePrompt();
    const char* argument = answer == kPromptYes      ? "Yes"
                           : answer == kPromptNo     ? "No"
                           : answer == kPromptCancel ? "Cancel"
                                                     : nullptr;
    if (!argument) return;
    engine::swf::FlashScriptCommandEvent event(engine::swf::FlashScriptCommandEvent::kPromptAnswer, argument,
                                               answer);
    // The second argument is the prompt's uid, by which a listener tells whose answer this is.
    event.SetText(ArgConvertedText(call, 1).c_str());
    event.Post();
}

void NativeFlashEvent(const plume::FunctionCall& call) {
    const std::string command = ArgConvertedText(call, 0);
    if (call.nargs > 1) {
        // A command with an argument ends here, so "DialogTutoClicked" sends its requirement only
        // when it comes alone.
        PostReport(command.c_str(), ArgConvertedText(call, 1).c_str());
        return;
    }
    PostReport(command.c_str());
    if (command == kTutorialClickedCommand) SendRequirement(kTutorialClickedRequirement);
}
