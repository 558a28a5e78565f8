#pragma once

#include <cstdint>

// The cross-promotion browser over the game's view. With no promotion service reachable, a requested
// browser opens and is done at once. The request is logged with its language (the browser's index).
void nativeRequestIGP(int32_t languageIndex);
bool nativeIsIGPRequested();
bool nativeHasIGP();
void nativeShowIGP();
bool nativeIsIGPDone();
void nativeReleaseIGP();

// The cross-promotion tracker: reports the game's start (resume 0) and each resume (resume 1), with
// the portal language index, to the promotion redirect server. Safe from any thread.
void IGPSendGameInfo(int32_t languageCode, int32_t resume);
