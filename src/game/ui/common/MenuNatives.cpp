/*
 * Answers the calls the menu movies make from script: ad banner, menu buttons, mode changes,
 * localized texts and the language choice. Arguments are read from the call, and natives that
 * return something write it into the call's result. The natives share the banner flag and
 * menusIdle(), which holds back the edit and friends buttons. Most of them look up the game on
 * each call and do without it when there is none.
 */
#include "game/ui/common/MenuNatives.h"

#include "core/audio/GameSounds.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementIds.h"
#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "core/strings/SharedStrings.h"
#include "engine/gameLoader/TrackingActions.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/TextFormatting.h"
#include "engine/ui/UsageTimers.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/ModeId.h"
#include "game/economy/MissionRecord.h"
#include "game/economy/MissionSelection.h"
#include "game/modes/GameMode.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/hud/HudBars.h"
#include "game/ui/options/OptionsMenu.h"
#include "game/ui/social/SocialMenus.h"
#include "plume/FunctionCall.h"
#include "plume/fx/FlashFX.h"
#include "twf/log/Log.h"

#include <string>

namespace {

constexpr int32_t kCareModeRequest = 0;
constexpr int32_t kResourcePathKind = 0;
constexpr size_t kSymbolTextLength = 255;
constexpr char kNotAString[] = "NAS";
constexpr char kMenuTexts[] = "Menus";
constexpr char kWinDetails[] = "WinLose_Details_Win";
constexpr char kLoseDetails[] = "WinLose_Details_Lose";
constexpr char kWinSuffix[] = "_VICT";
constexpr char kLoseSuffix[] = "_DEF";
constexpr char kEncounterTexts[] = "Encounter";
constexpr char kStoryTexts[] = "StoryMode";

// The one-byte flag the banner natives keep: the banner is shown once until hidden.
bool bannerShown = false;

// The bottom bar's buttons wait while a menu is open or the root movie loads one alone.
bool menusIdle() {
    MenuManager* manager = GetGameMenus();
    // Without a menu manager the menus count as busy, so the buttons that ask do nothing.
    if (!manager) return false;
    plume::FlashFX* movie = manager->GetMovie();
    // The flag lives in the movie's root, where the script keeps it; without a movie no single
    // load is assumed.
    const bool singleLoad = movie && movie->getRootHandle().getMember(plume::String("_singleLoad")).toBool();
    return manager->GetNumMenusInStack() == 0 && !singleLoad;
}

LocalizationService* menuTexts() {
    GameServices* game = GameServices::Get();
    return game ? game->GetLocalizationService() : nullptr;
}

// The win-or-lose details of the selected mission are the mission's own texts.
void useMissionText(std::string& table, std::string& key) {
    GameServices* game = GameServices::Get();
    if (!game || table != kMenuTexts || (key != kWinDetails && key != kLoseDetails)) return;
    const MissionSelection::MissionPtr mission = game->GetMissionSelection().GetSelectedMission();
    // Without a selected mission the table and key stay as they came, and the general text is
    // looked up.
    if (!mission) return;
    // For a mission "m1" that is no encounter, "Menus" and "WinLose_Details_Win" become
    // "StoryMode" and "m1_VICT"; for a lost encounter they become "Encounter" and "m1_DEF".
    const char* suffix = key == kWinDetails ? kWinSuffix : kLoseSuffix;
    table = mission->isEncounter ? kEncounterTexts : kStoryTexts;
    key = mission->id + suffix;
}

void setLanguage(const plume::FunctionCall& call) {
    const int32_t language = ArgInt(call, 0);
    GameServices* game = GameServices::Get();
    if (!game) return;
    if (LocalizationService* localization = game->GetLocalizationService())
        localization->LoadLanguage(language);
    // The save is made even when there is no localization service to load the language.
    game->SaveGame(false, false);
}

} // namespace

void NativeShowBanner(const plume::FunctionCall&) {
    GameServices* game = GameServices::Get();
    // The flag is set only once the game was reached, so a call made without a game can be
    // repeated later.
    if (!game || bannerShown) return;
    game->ShowAdBanner();
    bannerShown = true;
}

void NativeHideBanner(const plume::FunctionCall&) {
    if (GameServices* game = GameServices::Get()) game->HideAdBanner();
    // Cleared even without a game, so that the next NativeShowBanner asks for the banner again.
    bannerShown = false;
}

void NativeMenuOnShow(const plume::FunctionCall&) {
    UnhighlightMenuButton();
    SendRequirement(kMenuButtonRequirement);
    PostReport("Menu", "open");
}

void NativeMenuOnHide(const plume::FunctionCall&) {
    PostReport("Menu", "closed");
    UnhighlightBottomBarButtons();
}

void NativeMenuOnlineOnUp(const plume::FunctionCall&) {
    LoginForOnlineMenu();
    ResetMenuButton(true);
    ShowMenuButton();
    TrackingEvents::TrackUiAction(kOnlineButtonAction);
}

void NativeMenuOptionOnUp(const plume::FunctionCall&) {
    ShowOptionsMenu();
}

void NativeMenuEditOnUp(const plume::FunctionCall&) {
    // Tested before the requirement is sent, so a tap refused here does not count as entering the
    // edit mode.
    if (!menusIdle()) return;
    SendRequirement(kEditModeRequirement);
    SetHudEditMode(true);
}

void NativeMenuFriendsOnUp(const plume::FunctionCall&) {
    if (!menusIdle()) return;
    LoginForNeighboursMenu();
    if (GameServices* game = GameServices::Get()) game->GetUsageTimers().Start(kSocialTimer);
}

// Leaving has no idle test, unlike entering: it works with a menu open too.
void NativeQuitEditMode(const plume::FunctionCall&) {
    PlaySoundEvent(strings::EVT_EDIT_CLOSE);
    SetHudEditMode(false);
}

void NativeChangeGameMode(const plume::FunctionCall& call) {
    // Only 0 is accepted; any other number leaves the mode as it is and writes a warning.
    if (ArgInt(call, 0) != kCareModeRequest) {
        twf::log(twf::kStandardOutput, twf::LogSeverity::Warning,
                 "WARNING!! NativeChangeGameMode called with an unknown mode!!\n");
        return;
    }
    GameServices* game = GameServices::Get();
    if (auto* world = HomeIslandControlsOf(game ? game->GetGameMode() : nullptr))
        world->ChangeMode(kCareMode);
}

void NativeGetString(const plume::FunctionCall& call) {
    // Counting the arguments first turns a missing one into an empty string, which the test below
    // answers with "NAS".
    std::string table = call.nargs > 0 ? ArgConvertedText(call, 0) : std::string();
    std::string key = call.nargs > 1 ? ArgConvertedText(call, 1) : std::string();
    if (table.empty() || key.empty()) {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning,
                  "The string with tableSymbol %s and stringSymbol %s failed...\n", table.c_str(),
                  key.c_str());
        call.result->setString(kNotAString);
        return;
    }
    // Has to come before the lookup, since it replaces both names in place.
    useMissionText(table, key);
    const LocalizationService* localization = menuTexts();
    std::string text = localization ? localization->GetStringByTableName(table, key) : std::string();
    // An empty text goes back as an empty string and not as "NAS", so a script can tell a failed
    // lookup from missing arguments.
    if (!text.empty()) FormatHtmlFontTags(text);
    call.result->setString(text.c_str());
}

void NativeGetStringWithSymbol(const plume::FunctionCall& call) {
    // A text of 300 characters keeps its first 255; a shorter one passes whole.
    call.result->setString(ArgConvertedText(call, 0).substr(0, kSymbolTextLength).c_str());
}

void NativeGetPathToResource(const plume::FunctionCall& call) {
    // Kind 0 gives the resource path; any other kind gives an empty string.
    const std::string path = ArgInt(call, 0) == kResourcePathKind
                                 ? ConstantsTable::GetInstance().Get(ConstantId::ResourcePath).GetString()
                                 : std::string();
    call.result->setString(path.c_str());
}

void NativeNeedLanguageMenu(const plume::FunctionCall& call) {
    GameServices* game = GameServices::Get();
    LocalizationService* localization = menuTexts();
    // The platform is asked last: once a save exists, the && stops before
    // ChooseLanguageFromPlatform is called.
    call.result->setBool(game && localization && !game->HasSaveGame() &&
                         localization->ChooseLanguageFromPlatform());
}

void NativeSetLocal(const plume::FunctionCall& call) {
    setLanguage(call);
}

void NativeSetLocalOptions(const plume::FunctionCall& call) {
    setLanguage(call);
    // The banner restarts after the language has been set; this step is all that sets the options
    // menu's native apart from NativeSetLocal.
    if (GameServices* game = GameServices::Get()) game->RestartAdBanner();
}
