#pragma once

#include <string>

// The few game services the menu code and the natives reach without knowing the game's objects:
// alerts, the menu movies' state, links, the version line and the cloud save's upload.

// The platform's one-button alert: the localized title, the message, the button's text or, when it is
// empty, the localized "OK".
void ShowNativeAlert(const std::string& message, const std::string& button);

// True when the menu movie's load was asked for and is now reported: its hook shows the menu. A stray
// report (no load asked for, or the menu already shown) does nothing.
bool TakeMenuMovieLoaded(const char* movie);
// True while the menu movie is loading or its clip is on the menu stack: a second tap on the menu's
// button must not load it again.
bool IsMenuOpenOrLoading(const char* movie, const char* clip);

// The system opens the URL.
void OpenUrl(const char* url);
// The in-game destination a promotion's "goto:" link names. The game has none: the link opens nothing
// and leaves one line in the log.
void OpenGameLink(const char* target);
// The first line of the bundle's "data/version"; "no version found" when it cannot be read.
std::string ReadVersionFile();

// The player's island, name and picture uploaded one after the other, then the player's own hearts
// entry read back. A stage that is not sent ends the chain. It stays with the social menus, which
// keep the start-up score sync it ends.
void UploadSaveToCloud();
// The same under the busy overlay, which ends whatever the outcome.
void UploadSaveToCloudWithBusyIndicator();
