#include "game/social/OnlineServices.h"

#include "core/version/VersionStrings.h"
#include "online/nexa/Nexa.h"
#include "twf/log/Log.h"

#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace {

std::string clientId;
std::mutex waitersMutex;
std::vector<std::function<void()>> waiters;
bool initializing = false;

// Hands the waiters the end of the initialisation; they run only when it succeeded.
void finish(int32_t result) {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> hold(waitersMutex);
        initializing = false;
        ready.swap(waiters);
    }
    if (result != nexa::RESULT_OK) return;
    for (const std::function<void()>& run : ready)
        run();
}

void onInitialized(int32_t, std::string*, int32_t result, void*) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Online services: initialisation ended with %d\n",
              int(result));
    finish(result);
}

// The game's hold ends with the process; the client goes once its last holder has let go.
void releaseClient() {
    nexa::Nexa::GetInstance()->RemoveClient();
    nexa::Nexa::DestroyInstance();
}

} // namespace

void InitOnlineServices() {
    WhenOnlineServicesReady(nullptr);
}

void WhenOnlineServicesReady(std::function<void()> ready) {
    if (nexa::Nexa::IsInitialized()) {
        if (ready) ready();
        return;
    }
    {
        std::lock_guard<std::mutex> hold(waitersMutex);
        if (ready) waiters.push_back(std::move(ready));
        if (initializing) return;
        initializing = true;
    }
    nexa::Nexa* client = nexa::Nexa::GetInstance();
    if (clientId.empty()) {
        clientId = BuildClientId();
        // The game holds the client for the rest of the run; its start-up does not hold the loading.
        client->AddClient();
        std::atexit(&releaseClient);
    }
    const int32_t started = client->Initialize(clientId, true, &onInitialized, nullptr);
    if (started != nexa::RESULT_OK) {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Online services: not started (%d)\n",
                  int(started));
        finish(started);
    }
}

const std::string& GetOnlineServicesClientId() {
    return clientId;
}
