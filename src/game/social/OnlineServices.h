#pragma once

#include <string>

// Initialises the services-platform client with the client identifier when it is not yet initialised.
void InitOnlineServices();
// The identifier the client was initialised with; empty before.
const std::string& GetOnlineServicesClientId();
