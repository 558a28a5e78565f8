#pragma once

// The loading movie's native: loading goes on past the wait for the player, and the language the
// player chose is asked for (a language that needs its pack queues the pack).
void NativeSkipNextLoadingStep();
