#pragma once

#include <string>

// The game's way into and out of the community portal, over the running application.

// Opens the portal when the application offers one: sets the open flag, suspends the sound and
// shows the portal's web view. False when there is no portal.
bool OpenTWLivePortal();

// Once the portal has closed itself: reads the stored portal account (its user name goes into
// `user`, empty when the portal holds no log-in), lets the web view go, resumes the sound and clears
// the flag. False while the portal is not open or still shows.
bool CloseTWLivePortal(std::string& user);
