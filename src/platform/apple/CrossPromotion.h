#pragma once

#include <cstdint>

// The cross-promotion browser over the game's view. With no promotion service reachable, a requested
// browser opens and is done at once.
void nativeRequestIGP();
bool nativeIsIGPRequested();
bool nativeHasIGP();
void nativeShowIGP();
bool nativeIsIGPDone();
void nativeReleaseIGP();

// The cross-promotion tracker: the game information last sent (language code and resume flag).
void IGPSendGameInfo(int32_t languageCode, int32_t resume);
struct CrossPromotionInfo {
    int32_t languageCode = -1;
    int32_t resume = -1;
    int32_t sent = 0;
};
const CrossPromotionInfo& GetLastCrossPromotionInfo();
