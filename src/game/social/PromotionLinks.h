#pragma once

#include <string>

// The maker's ad server and what its answers may open.

// The ad server's address: a setting (FABLEMOOR_AD_SERVER), empty by default.
std::string AdServerAddress();
// The answer without the white space around it when that is an http or https address, else "": an
// answer of another scheme could run a script or start another program.
std::string WebAddressIn(const std::string& answer);
// Asks the ad server for the game's review page, waiting on this thread a bounded time, and opens the
// answer when it is a web address.
void OpenReviewLink();
