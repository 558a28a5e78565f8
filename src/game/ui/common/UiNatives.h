#pragma once

namespace plume {
struct FunctionCall;
}

// The natives of the menu stack, the screen and the floating texts that the movies call.
void NativePushMenu(const plume::FunctionCall& call);
// The named menu, or without an argument the top of the stack.
void NativePopMenu(const plume::FunctionCall& call);
void NativeFloatingTextEnd(const plume::FunctionCall& call);
// The screen width; the height scaled to a stage 1,024 wide.
void NativeGetScreenWidth(const plume::FunctionCall& call);
void NativeGetScreenHeight(const plume::FunctionCall& call);
void NativeUpdateHUDResolution(const plume::FunctionCall& call);
void NativeUpdateMenusResolution(const plume::FunctionCall& call);
// The options movie has loaded: its menu is pushed, the world's sounds fade, the HUD takes touches
// again and the menu button is put back (and shown over the home island's care view).
void NativeOptionsSwfWasLoaded(const plume::FunctionCall& call);
void NativeSkipNextLoadingStep(const plume::FunctionCall& call);
// The generic prompt's answer: 1 "Yes", 0 "No", a null object "Cancel" (-1), with the prompt id as
// text; any other answer only closes the prompt.
void NativeReplyPrompt(const plume::FunctionCall& call);
// Posts the command with the argument when the movie passes one; the tutorial's button alone also
// counts as a player action.
void NativeFlashEvent(const plume::FunctionCall& call);
// The height a screen of that size is laid out at on a stage 1,024 wide.
int NativeStageHeight(int width, int height);
