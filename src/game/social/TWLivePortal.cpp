/*
 * Both functions work through the PortalHost, whose open flag links them: closing does nothing
 * unless that flag is set and the web view has ended, so it can be called repeatedly until it
 * returns true.
 */
#include "game/social/TWLivePortal.h"

#include "core/services/PortalHost.h"

bool OpenTWLivePortal() {
    PortalHost* host = PortalHost::Get();
    if (!host || !host->IsTWLiveAvailable()) return false;
    host->SetPortalOpen(true);
    host->SuspendSound();
    host->CreateTWLiveWebView();
    return true;
}

bool CloseTWLivePortal(std::string& user) {
    PortalHost* host = PortalHost::Get();
    if (!host || !host->IsPortalOpen() || host->IsInTWLiveWebView()) return false;
    std::string password; // stays here: only the name is the game's business
    host->GetTWLiveAccount(user, password);
    host->ReleaseTWLiveWebView();
    host->ResumeSound();
    host->SetPortalOpen(false);
    return true;
}
