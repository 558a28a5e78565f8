#include "game/social/OnlineServices.h"

#include "core/version/VersionStrings.h"
#include "online/nexa/Nexa.h"
#include "twf/log/Log.h"

#include <cstdlib>

namespace {

std::string clientId;

void onInitialized(int32_t, std::string*, int32_t result, void*) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Online services: initialisation ended with %d\n",
              int(result));
}

// The game's hold ends with the process; the client goes once its last holder has let go.
void releaseClient() {
    nexa::Nexa::GetInstance()->RemoveClient();
    nexa::Nexa::DestroyInstance();
}

} // namespace

void InitOnlineServices() {
    if (!clientId.empty()) return;
    clientId = BuildClientId();
    // The game holds the client for the rest of the run; its start-up does not hold the loading.
    nexa::Nexa* client = nexa::Nexa::GetInstance();
    client->AddClient();
    std::atexit(&releaseClient);
    const int32_t started = client->Initialize(clientId, true, &onInitialized, nullptr);
    if (started != nexa::RESULT_OK)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Online services: not started (%d)\n",
                  int(started));
}

const std::string& GetOnlineServicesClientId() {
    return clientId;
}
