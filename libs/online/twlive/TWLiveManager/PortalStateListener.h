#pragma once

#include <string>

namespace twlive {

// What the portal state machine asks of the native portal's controller; each is called on the loop
// thread and must hand its work to the main thread.
class PortalStateListener {
public:
    virtual ~PortalStateListener() = default;
    virtual void startAlert(const std::string& message) = 0;
    virtual void reloadPage() = 0;
    // The avatar photo's request has its answer, whichever it is.
    virtual void avatarUploadEnded() = 0;
};

} // namespace twlive
