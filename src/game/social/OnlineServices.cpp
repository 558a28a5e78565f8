#include "game/social/OnlineServices.h"

#include "core/version/VersionStrings.h"

namespace {

std::string clientId;

} // namespace

void InitOnlineServices() {
    if (clientId.empty()) clientId = BuildClientId();
}

const std::string& GetOnlineServicesClientId() {
    return clientId;
}
