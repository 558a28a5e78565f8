#pragma once

#include <string>
#include <vector>

namespace plume {
struct FunctionCall;
}

// The natives of the options menu: volumes, notification switches, credits, customer care, language
// and the way out. A slider's volume is stored only when the finger is lifted.
void NativeGetVolumes(const plume::FunctionCall& call);
void NativeUpdateVolumes(const plume::FunctionCall& call);
void NativeUpdateMusicVolume(const plume::FunctionCall& call);
void NativeBeginUpdateMusicVolume(const plume::FunctionCall& call);
void NativeStopUpdateMusicVolume(const plume::FunctionCall& call);
void NativeUpdateSoundVolume(const plume::FunctionCall& call);
void NativeBeginUpdateSoundVolume(const plume::FunctionCall& call);
void NativeStopUpdateSoundVolume(const plume::FunctionCall& call);
// Four switches { name, selected }, each allowing one kind of local notification.
void NativeGetNotifications(const plume::FunctionCall& call);
// Index, enabled: switches 0 to 3 change and are tracked; every call asks for a later save.
void NativeSetNotification(const plume::FunctionCall& call);
// The credits' lines, each with its style codes as font runs and "%v" as the game's version.
void NativeGetCredits(const plume::FunctionCall& call);
// The support page of the ad server for this device; nothing while no ad server is set.
void NativeCustomerCare(const plume::FunctionCall& call);
void NativeGetLanguage(const plume::FunctionCall& call);
void NativeQuitOptionsMenu(const plume::FunctionCall& call);

// The text a volume is stored as: the shortest a stream writes ("0.5", "1"), whatever the locale.
std::string VolumeText(float volume);
// The credits from their lines: the first "%v" of each becomes the version, each ends with "\n".
std::string JoinCredits(const std::vector<std::string>& lines, const std::string& version);
// The customer-care address for the ad server and device reference; empty without a server.
std::string CustomerCareUrl(const std::string& adServer, const std::string& deviceReference, bool tablet);
