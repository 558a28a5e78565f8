#pragma once

#include <string>

// What the community portal's entry needs of the application: whether the portal can be shown, its
// web view, the stored portal account, the sound and the portal's open flag. The Application
// implements it.
class PortalHost {
public:
    // The running application's; null while none is.
    static PortalHost* Get();

    virtual bool IsTWLiveAvailable() = 0;
    virtual bool IsInTWLiveWebView() = 0;
    virtual void CreateTWLiveWebView() = 0;
    virtual void GetTWLiveAccount(std::string& user, std::string& password) = 0;
    virtual void ReleaseTWLiveWebView() = 0;
    virtual void SuspendSound() = 0;
    virtual void ResumeSound() = 0;
    virtual bool IsPortalOpen() const = 0;
    virtual void SetPortalOpen(bool open) = 0;

protected:
    ~PortalHost() = default;
};
