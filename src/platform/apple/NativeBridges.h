#pragma once

#include "core/native/PlatformNotifications.h"

#include <string>

// The bridges to the application shell: ads, promotion links and the monster-name field. Only the
// composition root calls them; the layers below reach them through GameServices.

// The ads, through the application delegate. nativeInitAdController runs on the main thread and
// returns once it has; each step runs the next ad start-up stage and answers whether more follow.
void nativeStartAds();
void nativeEndAds();
void nativeInitAdController();
bool nativeInitAdControllerStep();
// Shows the banner, and turns it to the device's orientation 1.5 seconds later.
void nativeShowAdBanner();
void nativeHideAdBanner();
void nativeShowFreeCash();

// Fills a promotion link template: every "FROMGAME", "TOGAME", "COUNTRY", "LANG", "DEVICE",
// "VERSION", "FIRMWARE", "UDIDPHONE", "PROMOTEDGAME" and "PUSHCTG", in this order, each over the text
// made so far. An empty promoted game is the own game; unavailable values are empty.
void nativeBuildPromoURL(std::string& result, const std::string& linkTemplate, const std::string& category,
                         const std::string& promotedGame);
void nativeBuildPromoURLSimple(std::string& result, const std::string& linkTemplate);

// The hidden monster-name field of the main window's root view controller.
void nativeStartEditingMonsterName(const char* name);
void nativeEndEditingMonsterName();
