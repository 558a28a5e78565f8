/*
 * Casts the application instance to each interface, giving null when it does not implement it.
 */
#include "core/services/GameServices.h"
#include "core/services/PortalHost.h"

#include "twf/app/App.h"

GameServices* GameServices::Get() {
    return dynamic_cast<GameServices*>(twf::App::getInstance());
}

PortalHost* PortalHost::Get() {
    return dynamic_cast<PortalHost*>(twf::App::getInstance());
}
