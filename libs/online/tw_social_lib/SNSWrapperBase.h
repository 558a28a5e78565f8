#pragma once

#include <string>

// What one social network does for the facade. Only the calls without a request are here so far:
// set-up, the log-in test, the per-frame step, the return to the foreground and opened URLs.
class SNSWrapperBase {
public:
    virtual ~SNSWrapperBase() = default;
    virtual void init() = 0;
    virtual bool isLoggedIn() { return false; }
    virtual void update() {}
    virtual void onResume() {}
    virtual bool handleOpenUrl(const std::string&) { return false; }
};
