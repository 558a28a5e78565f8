#pragma once

#include "online/twlive/PortalGame.h"

#include <cstdint>

// The community portal's welcome-back banner, one per process. Whether the player is signed in is
// the portal server's answer, and its address points nowhere by default: this first form keeps the
// requests it was given and shows no banner.
class WelcomeBackView {
public:
    static WelcomeBackView* sharedSingleton();

    void showWelcomeBack(const PortalGame& game);

    int32_t requestCount() const { return requests_; }
    const PortalGame& lastRequest() const { return lastRequest_; }
    void reset(); // for tests

private:
    WelcomeBackView() = default;

    int32_t requests_ = 0;
    PortalGame lastRequest_;
};
