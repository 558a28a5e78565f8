// The Game's framework events: life-cycle codes, developer keys, prompts, packs and downloads; pause,
// resume and the promotion check that follows a resume.
#include "core/audio/GameAudio.h"
#include "core/constants/ConstantsTable.h"
#include "core/game/Game.h"
#include "core/input/GestureManager.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/memory/UnitHeap.h"
#include "core/services/GameStateKind.h"
#include "core/settings/DevelopmentSetting.h"
#include "core/settings/SettingsStore.h"
#include "engine/gameLoader/DownloadProgressEvent.h"
#include "engine/gameLoader/GenericPromptShowEvent.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/pack/PackEvent.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/Hud.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MenuManager.h"
#include "game/economy/CampaignProgress.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/modes/GameMode.h"
#include "game/modes/InteractionMode.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/social/FriendManager.h"
#include "game/social/GameProcess.h"
#include "game/social/LocalNotificationManager.h"
#include "game/social/NetworkStatus.h"
#include "game/social/RefreshScheduler.h"
#include "game/ui/common/GameStateGlue.h"
#include "game/ui/common/PopupDialogs.h"
#include "platform/apple/AdBanner.h"
#include "platform/apple/AdsRedirect.h"
#include "platform/apple/CrossPromotion.h"
#include "platform/apple/MessageBoxEvent.h"
#include "platform/apple/NativeBridges.h"
#include "twf/input/InputEvents.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace pt = boost::posix_time;

namespace {

constexpr char kPauseCountKey[] = "nps";
constexpr int kFatalExitStatus = 1;
constexpr int32_t kCursorAway = -3000; // far off the screen on both axes
constexpr int32_t kResumeUpdateMs = 1;
// The int64_t first factor makes the whole product 64-bit: a day is 86,400,000,000 microseconds,
// which overflows 32 bits.
constexpr int64_t kHoursPerDayMicros = int64_t(24) * 3600 * 1000000;
constexpr uint32_t kDownloadProgressText = TextId(kMenusTexts, 203);
constexpr uint32_t kInstallProgressText = TextId(kMenusTexts, 204);

// Unscoped on purpose of use: the int32_t key of a key event is switched on against these values
// without a cast.
enum DeveloperKey : int32_t {
    KEY_PAUSE = 7,
    KEY_RESUME = 8,
    KEY_HIDE_FLASH_UI = 17,
    KEY_UNLOCK_ALL_MISSIONS = 21,
    KEY_STORE_DEBUG_MODE = 18,
    KEY_HEAP_STATS = 25,
    KEY_RESET = 27,
    KEY_WIPE = 29,
    KEY_HOME_ISLAND = 42,
    KEY_SAVE_ITEMS_BUILDINGS = 44,
    KEY_VISIT_FIRST_FRIEND = 48,
    KEY_VISIT_SECOND_FRIEND = 49,
    KEY_SAVE_AND_UPLOAD = 50,
    KEY_RESTORE_CLOUD_SAVE = 51,
};

// A text field of an event record, which need not end inside the record.
template <size_t N> std::string boundedText(const char (&field)[N]) {
    // strnlen stops at N, so a field filled to its last byte without a terminator yields N
    // characters and nothing beyond the record is read.
    return std::string(field, strnlen(field, N));
}

// The event's prompt id, its message and buttons by their text ids (0: no button), the number as the
// third button's text id and the further text as the icon; queued behind any dialog up.
void showPrompt(const GenericPromptShowEvent& prompt, const LocalizationService* texts) {
    const auto text = [texts](uint32_t id) { return texts && id ? texts->GetString(id) : std::string(); };
    // The strings are kept in locals because the call below receives pointers into them, which
    // must stay valid until it returns.
    const std::string uid = boundedText(prompt.promptId);
    const std::string icon = boundedText(prompt.extra);
    const std::string message = text(prompt.textIds[0]);
    const std::string first = text(prompt.textIds[1]);
    const std::string second = text(prompt.textIds[2]);
    const std::string third = text(uint32_t(prompt.number));
    // Whether a button exists is decided by its text id, not by its text: a nonzero id whose text
    // comes out empty still passes a non-null pointer. The icon is the reverse and goes by its
    // content, with an empty string passed as null.
    ShowGenericPrompt(uid.c_str(), message.c_str(), prompt.textIds[1] ? first.c_str() : nullptr,
                      prompt.textIds[2] ? second.c_str() : nullptr, prompt.number ? third.c_str() : nullptr,
                      icon.empty() ? nullptr : icon.c_str());
}

} // namespace

// Events are told apart by comparing their type with those registered at the event manager, so
// this is an if chain and not a switch. Each static_cast relies on the comparison just before it.
// Returning true ends the handling here; a branch that does not return passes the event on to
// IOSApplication as well.
bool Game::onEvent(twf::CoreEvent& event) {
    // The blocking process sees the event before the branches below, which run whatever it does
    // with it.
    if (blockingProcess) blockingProcess->OnEvent(event);
    twf::EventManager& events = getEventManager();
    if (event.type == LocalizationChangedEvent::GetType(events)) {
        if (hud) hud->RefreshStrings();
        OnLanguageChanged();
    } else if (event.type == MessageBoxEvent::GetType(events)) {
        // Answering an ordinary message box does nothing here; the program ends only when
        // quitAfterMessageBox was set beforehand.
        if (quitAfterMessageBox) QuitAfterFatalPrompt();
    } else if (event.type == twf::IET_KEY_RELEASED) {
        OnDeveloperKey(static_cast<twf::KeyEvent&>(event).key);
    } else if (event.type == twf::AET_SYSTEM) {
        OnSystemEvent(static_cast<twf::CodeEvent&>(event).code);
    } else if (event.type == PackEvent::GetType(events)) {
        OnPackEvent(static_cast<PackEvent&>(event));
    } else if (event.type == DownloadProgressEvent::GetType(events)) {
        OnDownloadProgress(static_cast<DownloadProgressEvent&>(event));
    } else if (event.type == GenericPromptShowEvent::GetType(events)) {
        showPrompt(static_cast<const GenericPromptShowEvent&>(event), GetLocalizationService());
        return true;
    } else if (event.type == engine::swf::FlashScriptCommandEvent::GetType(events)) {
        const auto& command = static_cast<const engine::swf::FlashScriptCommandEvent&>(event);
        // Just the answer to the connection error prompt is consumed. Other Flash commands,
        // answers to other prompts among them, go on to the base class.
        if (command.GetCommand() == command.kPromptAnswer && command.GetText() == kConnectionErrorPromptUid) {
            CloseConnectionErrorPrompt();
            return true;
        }
    }
    return IOSApplication::onEvent(event);
}

// Going on would run the game without the space or the data it needs: the program ends with a failure.
void Game::QuitAfterFatalPrompt() {
    // std::exit does not unwind the stack, so the application is torn down explicitly before it.
    destroy();
    std::exit(kFatalExitStatus);
}

void Game::OnSystemEvent(int32_t code) {
    switch (code) {
    case twf::SYSTEM_BECAME_ACTIVE:
        // Becoming active without a preceding pause, as a launch may do, has nothing to resume and
        // just cancels the local notifications.
        if (IsPaused()) {
            Resume();
            // Input is enabled after Resume has brought the frame buffer, audio and interface
            // back, so gestures do not reach a half-resumed game.
            if (GestureManager* gestures = GetGestureManager()) gestures->EnableInput();
        } else {
            LocalNotificationManager::GetInstance()->CancelAll();
        }
        break;
    case twf::SYSTEM_WILL_RESIGN_ACTIVE:
        Pause();
        if (GestureManager* gestures = GetGestureManager()) gestures->DisableInput();
        break;
    case twf::SYSTEM_WILL_TERMINATE:
        SaveOnExit();
        break;
    case twf::SYSTEM_ENTERED_BACKGROUND:
        // Resigning active does not set this, so Resume can tell a mere interruption from a real
        // trip to the background and tracks the latter alone.
        wentToBackground = true;
        break;
    case twf::SYSTEM_WILL_ENTER_FOREGROUND:
        // The due timers change data the frame uses: they run here, on the frame's thread.
        refreshTimers.FireDueTimers();
        break;
    default:
        break;
    }
}

// Sends a life-cycle code through the event manager as the platform would, so that a simulated
// pause also passes through OnSystemEvent and switches the gestures off, which calling Pause
// directly would not.
void Game::SendSystemEvent(int32_t code) {
    twf::CodeEvent event = twf::makeCodeEvent(twf::AET_SYSTEM, code);
    getEventManager().sendEvent(event);
}

// The visited friend is set before the state change is requested, so the new state can find it.
// Without a friend manager the change is still requested.
void Game::VisitBuiltInFriend(ConstantId friendConstant, int32_t kind) {
    if (friendManager) {
        const std::string id = ConstantsTable::GetInstance().Get(friendConstant).GetString();
        friendManager->SetVisitedFriend(friendManager->GetFriend(id));
    }
    RequestGameStateChange(kind, true);
}

// Every developer key acts under the development setting only.
void Game::OnDeveloperKey(int32_t key) {
    if (!IsDevelopmentEnabled()) return;
    switch (key) {
    case KEY_PAUSE:
        // The guard keeps a second key press from pausing twice, which would raise the pause count
        // again and move pauseTime forward, shortening the absence that Resume reports.
        if (!IsPaused()) SendSystemEvent(twf::SYSTEM_WILL_RESIGN_ACTIVE);
        break;
    case KEY_RESUME:
        if (IsPaused()) SendSystemEvent(twf::SYSTEM_BECAME_ACTIVE);
        break;
    case KEY_HIDE_FLASH_UI:
        // Draw skips the HUD and the menus while this is set, except on the loading screen, which
        // is rendered regardless.
        hideFlashUi = !hideFlashUi;
        break;
    case KEY_UNLOCK_ALL_MISSIONS:
        campaign.UnlockAllMissions();
        break;
    case KEY_STORE_DEBUG_MODE:
        store.NextDebugMode();
        break;
    case KEY_HEAP_STATS:
        UnitHeap::PrintStats();
        break;
    case KEY_RESET:
        // The reset is only marked here and not carried out inside the event handler, where the
        // objects it affects may still be in use.
        resetPending = true;
        break;
    case KEY_WIPE:
        wipePending = true;
        break;
    case KEY_HOME_ISLAND:
        RequestGameStateChange(kHomeIslandState, true);
        break;
    case KEY_SAVE_ITEMS_BUILDINGS:
        SaveItemsBuildings();
        break;
    case KEY_VISIT_FIRST_FRIEND:
        VisitBuiltInFriend(ConstantId::FirstBuiltInFriendId, 1);
        break;
    case KEY_VISIT_SECOND_FRIEND:
        VisitBuiltInFriend(ConstantId::SecondBuiltInFriendId, 2);
        break;
    case KEY_SAVE_AND_UPLOAD:
        SaveGame(true, true);
        break;
    case KEY_RESTORE_CLOUD_SAVE:
        // Two flags work together: the reset makes the game load again, and this one asks that
        // load to take the cloud save.
        restoreCloudSaveOnLoad = true;
        resetPending = true;
        break;
    default:
        break;
    }
}

// Saves first, while everything is still up, then shuts down audio, frame buffer and frame timer.
// Resume undoes these steps, starting with the timer, which is stopped last here.
void Game::Pause() {
    SaveOnExit();
    IOSApplication::Pause();
    if (gameAudio) gameAudio->Suspend();
    SettingsStore& settings = SettingsStore::GetInstance();
    // The count is stored as decimal text. A missing key counts as 0 and gives 1, "4" gives 5, and
    // text that is not a number reads as 0 through atoi and starts again at 1.
    const int32_t pauses =
        (settings.Has(kPauseCountKey) ? std::atoi(settings.Get(kPauseCountKey).c_str()) : 0) + 1;
    // Wall-clock seconds, because Resume subtracts this from a later std::time to get the length
    // of the absence.
    pauseTime = std::time(nullptr);
    settings.Set(kPauseCountKey, std::to_string(pauses));
    TrackingEvents::SaveQueue();
    if (LocalNotificationManager* notifications = LocalNotificationManager::GetInstance())
        notifications->ScheduleComebackReminders();
    // From here until Resume creates it again there is no frame buffer to draw into.
    DestroyFrameBuffer();
    OnMemoryWarning();
    GetFrameTimer().Pause();
}

// Order matters: the frame timer runs again first, the frame buffer exists before the base class
// resumes, and the interface is updated only after that. It expects an earlier Pause, which
// OnSystemEvent ensures by testing IsPaused.
void Game::Resume() {
    GetFrameTimer().Resume();
    if (gameMode && IsLoaded() && gameMode->GetKind() == kHomeIslandState) {
        if (InteractionMode* mode = gameMode->GetActiveInteractionMode()) mode->resumeFlag = true;
    }
    if (NetworkStatus* network = NetworkStatus::GetInstance()) network->IsReachable(true);
    CreateFrameBuffer();
    IOSApplication::Resume();
    if (gameAudio) {
        gameAudio->Resume();
        // While the game or its mode is still loading, the resumed audio comes back without sound
        // effects.
        if (!IsLoaded() || !gameMode || !gameMode->IsLoaded()) gameAudio->DisableSoundEffects();
    }
    PauseRunningCombat();
    GetFrameTimer().Update();
    // With pauseTime at 1000 and the clock now at 1090, 90 seconds are reported. A missing profile
    // reports level 0.
    if (IsLoaded() && wentToBackground)
        TrackingEvents::TrackResume(int32_t(std::time(nullptr) - pauseTime),
                                    playerProfile ? int32_t(playerProfile->GetLevel()) : 0, usageTimers);
    // Cleared even when nothing was tracked, so a background trip during loading is not charged to
    // a later interruption.
    wentToBackground = false;
    // No hover or press state survives the pause.
    if (IsLoaded()) {
        // The cursor is moved away with the button up in both movies, and the one-millisecond
        // updates below let them react while barely advancing their animations.
        if (menuManager) menuManager->SendCursorEvent(kCursorAway, kCursorAway, false);
        if (hud) hud->SendCursorEvent(kCursorAway, kCursorAway, false);
        if (menuManager) menuManager->Update(kResumeUpdateMs);
        if (hud) hud->Update(kResumeUpdateMs);
    }
    // The check changes the options, the pending saves and the shop's promotions, which the frame
    // uses: it runs here, on the frame's thread.
    OnPromotionCheck();
}

// A battle that ran comes back with its pause dialog, unless its interface is out of the way; one
// still being prepared notes the pause for its script.
void Game::PauseRunningCombat() {
    // gameMode is dereferenced below without a null test, so IsCombatRunning must be true only
    // when there is a game mode.
    if (!IsCombatRunning()) return;
    const auto* combat = dynamic_cast<const CombatMode*>(gameMode->GetActiveInteractionMode());
    if (combat && !combat->interfaceHidden) engine::swf::FlashScriptCommandEvent("Pause", "", 0).Post();
}

// Ends or re-arms the promotion at once, but the refresh is merely requested: its result is
// collected later by ApplyRefreshedPrices.
void Game::OnPromotionCheck() {
    CheckPromotionEnd(pt::microsec_clock::local_time());
    promotionsRefresher.RequestRefresh();
    if (LocalizationService* localization = GetLocalizationService()) {
        const int32_t language = localization->GetCurrentLanguage();
        // Language 7 is sent as 10 and bypasses the portal's index table; the other languages go
        // through it.
        IGPSendGameInfo(language == 7 ? 10 : LocalizationService::GetPortalLanguageIndex(language), 1);
    }
}

// Handles three cases: no end set, an end still ahead, and an end reached. The last one clears the
// end, saves and stops the shop's promotions. An end equal to now counts as reached.
void Game::CheckPromotionEnd(const pt::ptime& now) {
    const pt::ptime end = options.promotionEndTime;
    // This return must come first: comparing with a not-a-date-time is false, so an unset end
    // would otherwise be treated as reached, with a save on every check.
    if (end.is_not_a_date_time()) return;
    if (now < end) {
        const pt::time_duration remaining = end - now;
        // An infinite end gives a special duration, whose microsecond count is no real length of
        // time, so no timer is set from it.
        if (remaining.is_special()) return;
        const int64_t micros = remaining.total_microseconds();
        // Two hours left are 7,200,000,000 microseconds, under a day, and set a timer of 7,200,000
        // milliseconds. Thirty hours left set none; a later check, such as the one in Resume, arms
        // it once less than a day remains.
        if (micros < kHoursPerDayMicros)
            refreshTimers.SetTimer(RefreshScheduler::kPromotionEndTimer, micros / 1000);
        return;
    }
    // Cleared before the save, so the saved game no longer holds the expired end and the next
    // check returns early.
    options.promotionEndTime = pt::ptime(pt::not_a_date_time);
    SaveGame(false, false);
    if (shop) shop->EndPromotions();
}

void Game::ApplyRefreshedPrices() {
    ServerPrices found;
    // The shop is tested first, so without one TakeFound is not called and the found prices are
    // not taken out and lost.
    if (!shop || !promotionsRefresher.TakeFound(found)) return;
    // A false result skips the save and the timer check.
    if (!ApplyServerPrices(found, *shop, options)) return;
    // The end is saved with the game, and a promotion that ends within a day arms its timer.
    SaveGame(false, false);
    CheckPromotionEnd(pt::microsec_clock::local_time());
}

// Routes pack news to the language installer and the player's prompts. A download reaches the
// prompt before the installer is told, and an installed language is loaded by the id carried in
// the event's code.
void Game::OnPackEvent(const PackEvent& event) {
    const std::string name = event.GetPackName();
    switch (event.kind) {
    case PackEvent::DOWNLOAD_FAILED:
        languagePackInstaller.OnPackDownloadFailed(name);
        break;
    case PackEvent::DOWNLOADED:
        // The player waiting for the pack is told what its new state allows.
        if (name == requestedPackName) RequestPack(name);
        languagePackInstaller.OnPackDownloaded(name);
        break;
    case PackEvent::LANGUAGE_INSTALLED:
        if (LocalizationService* localization = GetLocalizationService())
            localization->LoadLanguage(int32_t(event.code));
        break;
    case PackEvent::FRIEND_PACK_MISSING:
        RequestPack(name);
        break;
    default:
        break;
    }
}

void Game::OnDownloadProgress(const DownloadProgressEvent& event) {
    // Progress that arrives during a pause is dropped, as Pause has destroyed the frame buffer.
    if (IsPaused()) return;
    LocalizationService* localization = GetLocalizationService();
    // Pack 2 of 5 appends " 2/5" to the localized text; without a localization service that suffix
    // is all that is shown.
    const std::string text = (localization ? localization->GetString(kDownloadProgressText) : std::string()) +
                             " " + std::to_string(event.currentPack) + "/" + std::to_string(event.packCount);
    ShowLoadingProgress(text.c_str(), int32_t(event.percent));
}

void Game::ShowInstallProgress(int32_t percent) {
    LocalizationService* localization = GetLocalizationService();
    // c_str is used inside the same full expression, so the pointer holds for the call even if
    // GetString returns a temporary. Storing it in a variable first could leave it dangling.
    ShowLoadingProgress(localization ? localization->GetString(kInstallProgressText).c_str() : "", percent);
}

// Tells the player what the pack's state allows; states other than these three show nothing. A
// missing pack is remembered by name, so that OnPackEvent calls this again once it is downloaded
// and the prompt turns into the ready-to-install one.
void Game::RequestPack(const std::string& name) {
    switch (packManager.GetPackState(name)) {
    case PackManager::DOWNLOADING:
        packPrompts.Show(PackPrompts::DOWNLOADING);
        break;
    case PackManager::DOWNLOADED:
        packPrompts.Show(PackPrompts::READY_TO_INSTALL);
        break;
    case PackManager::MISSING:
        packPrompts.Show(PackPrompts::NOT_AVAILABLE);
        // One name is kept at a time: asking for another missing pack replaces it, and the earlier
        // one then finishes without a prompt.
        requestedPackName = name;
        break;
    default:
        break;
    }
}

void Game::OnPackInstalled(const std::string& name) {
    if (name == requestedPackName) {
        HideLoadingScreen();
        // Cleared before RequestPack, which may set it again if the pack still counts as missing;
        // clearing afterwards would wipe that. The argument must not be requestedPackName itself,
        // or it would be emptied too.
        requestedPackName.clear();
        RequestPack(name);
    }
    languagePackInstaller.OnPackInstalled(name);
}

void Game::OnLanguageChanged() {
    // A change made before loading has finished shows no prompt.
    if (IsLoaded()) packPrompts.Show(PackPrompts::LANGUAGE_CHANGED);
}

// The whole span goes to the mode and then the profile as one single update, not as a series of
// frames. Without a mode the profile does not advance either.
void Game::SkipTime(float seconds) {
    if (!gameMode) return;
    gameMode->Update(seconds);
    if (playerProfile) playerProfile->Update(seconds);
}

void Game::BuildPromotionLink(std::string& result, const std::string& linkTemplate,
                              const std::string& category, const std::string& promotedGame) {
    nativeBuildPromoURL(result, linkTemplate, category, promotedGame);
}

void Game::OpenPromotionBrowser(int32_t languageIndex) {
    nativeRequestIGP(languageIndex);
}

void Game::StartAds() {
    nativeStartAds();
}

void Game::EndAds() {
    nativeEndAds();
}

void Game::HideAdBanner() {
    if (AdBanner* banner = AdBanner::GetInstance()) banner->HideBanner();
}

void Game::ShowAdBanner() {
    if (AdBanner* banner = AdBanner::GetInstance()) banner->ShowBanner(false);
}

void Game::RestartAdBanner() {
    if (AdBanner* banner = AdBanner::GetInstance()) banner->RestartBanner();
}

bool Game::HasFreeCash() {
    // Without a redirect object the answer is false, the same as having no offer.
    const AdsRedirect* redirect = AdsRedirect::GetInstance();
    return redirect && redirect->HasFreeCash();
}

void Game::ShowFreeCashOffers() {
    nativeShowFreeCash();
}

void Game::StartEditingMonsterName(const std::string& name) {
    // The pointer is valid only as long as the caller's string, so the native side cannot rely on
    // it after that.
    nativeStartEditingMonsterName(name.c_str());
}

void Game::EndEditingMonsterName() {
    nativeEndEditingMonsterName();
}
