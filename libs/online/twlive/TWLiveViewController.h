#pragma once

#include "online/twlive/PortalGame.h"

#include <cstdint>
#include <string>

// The community portal's web view over the game, one per process. Its pages come from the portal
// server, whose address is a setting that points nowhere by default: this first form keeps whether
// the portal is open and what it was opened with, and loads no page.
class TWLiveViewController {
public:
    // What the game opens the portal with.
    struct StartRequest : PortalGame {
        std::string trophiesList; // the online numbers of the completed achievements, each with ","
        std::string deviceToken;  // empty when none was received
    };

    static TWLiveViewController* sharedSingleton();

    void setupAfterLaunching();
    // Opens the portal without its account-creation form; nothing while it is open.
    void startTwlive(const StartRequest& request);
    void reloadTwlive();
    void stopRefresh();
    void quitTwlive();
    bool isInTWLive() const { return inTwlive_; }

    bool isSetUp() const { return setUp_; }
    bool isRefreshing() const { return refreshing_; }
    int32_t startCount() const { return starts_; }
    const StartRequest& lastStart() const { return lastStart_; }

    // Closed and never set up, as in a new process (for tests).
    void reset();

private:
    TWLiveViewController() = default;

    bool setUp_ = false;
    bool inTwlive_ = false;
    bool refreshing_ = false;
    int32_t starts_ = 0;
    StartRequest lastStart_;
};
