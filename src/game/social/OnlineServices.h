#pragma once

#include <functional>
#include <string>

// Initialises the services-platform client with the client identifier when it is not yet initialised.
void InitOnlineServices();
// Runs `ready` once the client is initialised: at once when it is, else on the client's thread after
// the initialisation that this call starts or finds running. A failed initialisation drops it and
// runs `failed` instead, when there is one.
void WhenOnlineServicesReady(std::function<void()> ready, std::function<void()> failed = nullptr);
// Lets go of the game's hold on the client (at the process's end; a test's game ends sooner), and
// ends it when nothing else holds it. Nothing when the game holds none.
void ReleaseOnlineServices();
// The identifier the client was initialised with; empty before.
const std::string& GetOnlineServicesClientId();
