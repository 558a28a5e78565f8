#pragma once

namespace plume {
struct FunctionCall;
}

// The natives of the bottom bar's menu buttons, the ad banner, the texts and paths the movies ask
// for, and the language choice.
void NativeShowBanner(const plume::FunctionCall& call);
void NativeHideBanner(const plume::FunctionCall& call);
void NativeMenuOnShow(const plume::FunctionCall& call);
// The menu's closing reported and the bottom bar's highlights cleared.
void NativeMenuOnHide(const plume::FunctionCall& call);
// The community portal after the log-in, the menu button back.
void NativeMenuOnlineOnUp(const plume::FunctionCall& call);
void NativeMenuOptionOnUp(const plume::FunctionCall& call);
void NativeMenuEditOnUp(const plume::FunctionCall& call);
void NativeMenuFriendsOnUp(const plume::FunctionCall& call);
void NativeQuitEditMode(const plume::FunctionCall& call);
// Mode 0 is the care view; any other is refused with a warning.
void NativeChangeGameMode(const plume::FunctionCall& call);
// The text of a table and key ("NAS" when either is missing); the win-or-lose details of the
// selected mission read the mission's own text.
void NativeGetString(const plume::FunctionCall& call);
void NativeGetStringWithSymbol(const plume::FunctionCall& call);
void NativeGetPathToResource(const plume::FunctionCall& call);
void NativeNeedLanguageMenu(const plume::FunctionCall& call);
// The language loaded and the game saved at the frame's end; from the options the banner restarts.
void NativeSetLocal(const plume::FunctionCall& call);
void NativeSetLocalOptions(const plume::FunctionCall& call);
