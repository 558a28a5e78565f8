#pragma once

#include <functional>
#include <string>

// Initialises the services-platform client with the client identifier when it is not yet initialised.
void InitOnlineServices();
// Runs `ready` once the client is initialised: at once when it is, else on the client's thread after
// the initialisation that this call starts or finds running. A failed initialisation drops it.
void WhenOnlineServicesReady(std::function<void()> ready);
// The identifier the client was initialised with; empty before.
const std::string& GetOnlineServicesClientId();
