/*
 * Serves the options menu: volumes, notification switches, language, credits and customer care.
 * Volume updates change the running audio at once, but the settings store is written only by the
 * two stop natives, so a drag costs one write and not one per step. Notification switches live in
 * the game's options record and go out with a save. The handlers fetch the services at each call;
 * when these are missing, the ones that need them leave the result unset.
 */
#include "game/ui/options/OptionsNatives.h"

#include "core/audio/GameAudio.h"
#include "core/audio/GameSounds.h"
#include "core/audio/SoundManager.h"
#include "core/localization/LocalizationService.h"
#include "core/options/GameOptions.h"
#include "core/services/GameServices.h"
#include "core/settings/SettingsStore.h"
#include "core/version/VersionStrings.h"
#include "engine/gameLoader/TrackingActions.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/MovieRecord.h"
#include "engine/ui/TextFormatting.h"
#include "game/social/PromotionLinks.h"
#include "game/ui/common/GameGlueHelpers.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/options/OptionsMenu.h"
#include "online/nexa/DeviceInfo.h"
#include "online/tracking/TrackingManager.h"
#include "plume/FunctionCall.h"

#include <locale>
#include <sstream>
#include <vector>

namespace {

constexpr char kMusicVolumeKey[] = "musicVolume";
constexpr char kSoundVolumeKey[] = "sfxVolume";
constexpr char kSliderSound[] = "EVT_VOL_SLIDER_KEYSOUND";
constexpr char kExitSound[] = "EVT_OPTIONS_EXIT";
constexpr uint32_t kOptionsTableShift = 16;

// One notification switch of the menu: its label, the local-notification type it allows and the
// channel its changes are tracked under.
struct NotificationSwitch {
    // Entry within kSwitchLabelTable, not a complete text id; optionText joins the two.
    uint32_t labelEntry;
    int32_t notificationType;
    int32_t trackingChannel;
};
constexpr uint32_t kSwitchLabelTable = 1;
// The order is the contract with the movie: NativeGetNotifications lists the switches in it and
// NativeSetNotification takes the position back as its index. Type and channel are separate
// numbers: the third switch allows type 2 but is tracked under channel 3.
constexpr NotificationSwitch kSwitches[] = {{10, 1, 1}, {11, 5, 5}, {12, 2, 3}, {13, 4, 4}};
constexpr int32_t kSwitchCount = int32_t(sizeof(kSwitches) / sizeof(kSwitches[0]));

constexpr uint32_t kCreditsTable = 14;
constexpr uint32_t kCreditsLines = 427;
constexpr char kVersionMark[] = "%v";

constexpr char kCareRedirect[] = "/redir/";
constexpr char kPhoneProduct[] = "QRTS";
constexpr char kTabletProduct[] = "QRTI";
constexpr char kCareQueryRest[] = "&op=IPHO&ctg=SUPPORT&opref=";

GameServices* runningGame() {
    return GameServices::Get();
}

GameAudio* audio() {
    GameServices* services = runningGame();
    return services ? services->GetGameAudio() : nullptr;
}

// The text id carries the table in its upper 16 bits and the entry in the lower ones, so table 1
// with entry 10 is 65546. An entry must stay below 65536 or it would run into the table number.
// Without the localization service the text is empty.
std::string optionText(uint32_t table, uint32_t entry) {
    GameServices* services = runningGame();
    LocalizationService* texts = services ? services->GetLocalizationService() : nullptr;
    return texts ? texts->GetString(table << kOptionsTableShift | entry) : std::string();
}

// The switch's flag in the options record, whose entries start with notification type 1.
uint8_t& switchFlag(GameOptions& options, const NotificationSwitch& entry) {
    // Indexed by notification type and not by position in kSwitches, so reordering the menu leaves
    // the stored flags with their meaning.
    return options.switches[GameOptions::NotificationSwitchIndex(entry.notificationType)];
}

} // namespace

// The classic locale keeps the decimal point, so 0.5 is stored as "0.5" even where the global
// locale writes a comma. The stream's default of six significant digits applies, and 1.0 becomes
// "1".
std::string VolumeText(float volume) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << volume;
    return out.str();
}

std::string CustomerCareUrl(const std::string& adServer, const std::string& deviceReference, bool tablet) {
    // An empty result tells NativeCustomerCare that there is no page to open.
    if (adServer.empty()) return std::string();
    return adServer + kCareRedirect + "?from=" + (tablet ? kTabletProduct : kPhoneProduct) + kCareQueryRest +
           deviceReference;
}

void NativeGetVolumes(const plume::FunctionCall& call) {
    if (GameAudio* sound = audio())
        SetResultArray(call,
                       {plume::ASValue(sound->GetMusicVolume()), plume::ASValue(sound->GetSoundVolume())});
}

void NativeUpdateMusicVolume(const plume::FunctionCall& call) {
    if (GameAudio* sound = audio()) sound->SetMusicVolume(float(ArgNumber(call, 0)), false);
}

void NativeUpdateSoundVolume(const plume::FunctionCall& call) {
    if (GameAudio* sound = audio()) sound->SetSoundVolume(float(ArgNumber(call, 0)), false);
}

void NativeUpdateVolumes(const plume::FunctionCall& call) {
    if (GameAudio* sound = audio()) {
        sound->SetMusicVolume(float(ArgNumber(call, 0)), false);
        sound->SetSoundVolume(float(ArgNumber(call, 1)), false);
    }
}

void NativeBeginUpdateMusicVolume(const plume::FunctionCall&) {
    // The track starts again at once while the finger is down, so the player hears the new volume.
    if (GameAudio* sound = audio()) sound->GetMusicPlayer().SetQuickRestart(true);
}

void NativeStopUpdateMusicVolume(const plume::FunctionCall&) {
    GameAudio* sound = audio();
    if (!sound) return;
    sound->GetMusicPlayer().SetQuickRestart(false);
    // Stores the volume the audio reports now, so the value reflects the updates made during the
    // drag.
    SettingsStore::GetInstance().Set(kMusicVolumeKey, VolumeText(sound->GetMusicVolume()));
}

void NativeBeginUpdateSoundVolume(const plume::FunctionCall&) {
    // The preview runs until NativeStopUpdateSoundVolume fades it out, so the two calls belong
    // together.
    if (GameAudio* sound = audio()) sound->GetSoundManager().PlayPreview(kSliderSound, 0.0f, true);
}

void NativeStopUpdateSoundVolume(const plume::FunctionCall&) {
    GameAudio* sound = audio();
    if (!sound) return;
    sound->GetSoundManager().StopEmitterFaded();
    SettingsStore::GetInstance().Set(kSoundVolumeKey, VolumeText(sound->GetSoundVolume()));
}

void NativeGetNotifications(const plume::FunctionCall& call) {
    GameServices* services = runningGame();
    if (!services) return;
    std::vector<MovieRecord> switches;
    for (const NotificationSwitch& entry : kSwitches)
        switches.push_back(MovieRecord()
                               .Set("name", optionText(kSwitchLabelTable, entry.labelEntry))
                               .Set("selected", switchFlag(services->GetOptions(), entry) != 0));
    SetResultRecords(call, switches);
}

void NativeSetNotification(const plume::FunctionCall& call) {
    GameServices* services = runningGame();
    if (!services) return;
    const int32_t index = ArgInt(call, 0);
    // An index outside the table, such as 4 or -1, changes no flag and tracks nothing; the save
    // below is still requested.
    if (index >= 0 && index < kSwitchCount) {
        const bool enabled = ArgBool(call, 1);
        switchFlag(services->GetOptions(), kSwitches[index]) = enabled ? 1 : 0;
        TrackingEvents::TrackOptionChange(kSwitches[index].trackingChannel, enabled);
    }
    services->SaveGame(false, false);
}

// Replaces the first version mark in each line and ends every line, the last one too, with a
// newline: "Game %v" with version "1.2" becomes "Game 1.2" and a newline. The loop takes each line
// by value because it alters it while the caller's list is const.
std::string JoinCredits(const std::vector<std::string>& lines, const std::string& version) {
    std::string credits;
    for (std::string line : lines) {
        const size_t mark = line.find(kVersionMark);
        // The array's size counts its closing zero, so one is taken off to replace just the two
        // characters of the mark.
        if (mark != std::string::npos) line.replace(mark, sizeof(kVersionMark) - 1, version);
        credits += line;
        credits += '\n';
    }
    return credits;
}

void NativeGetCredits(const plume::FunctionCall& call) {
    std::vector<std::string> lines;
    lines.reserve(kCreditsLines);
    for (uint32_t line = 0; line < kCreditsLines; ++line) {
        // The entries of the credits table are read from 0 to 426 in order. Font tags are
        // formatted in place before JoinCredits runs, so the inserted version text does not pass
        // through that step.
        lines.push_back(optionText(kCreditsTable, line));
        FormatHtmlFontTags(lines.back());
    }
    call.result->setString(JoinCredits(lines, GetGameVersionString()).c_str());
}

void NativeCustomerCare(const plume::FunctionCall&) {
    GameServices* services = runningGame();
    // The device reference is the MD5 digest of the link address text, not the text itself.
    // Without the services the phone product is used.
    const std::string url = CustomerCareUrl(AdServerAddress(), twot::Md5Hex(nexa::LinkAddressText()),
                                            services && services->IsRunningOnIPad());
    // Checked before tracking, so the action is counted only when a page is about to open.
    if (url.empty()) return;
    TrackingEvents::TrackUiAction(kCustomerCareAction);
    OpenUrl(url.c_str());
}

void NativeGetLanguage(const plume::FunctionCall& call) {
    if (GameServices* services = runningGame()) call.result->setNumber(services->GetOptions().languageIndex);
}

void NativeQuitOptionsMenu(const plume::FunctionCall&) {
    CloseOptionsMenu();
    PlaySoundEvent(kExitSound);
}
