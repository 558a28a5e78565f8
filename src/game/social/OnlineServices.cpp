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
// What runs once the initialisation ends: the first on success, the second (when set) on failure.
std::vector<std::pair<std::function<void()>, std::function<void()>>> waiters;
bool initializing = false;
bool held = false;

// Hands the waiters the end of the initialisation; they run only when it succeeded.
void finish(int32_t result) {
    std::vector<std::pair<std::function<void()>, std::function<void()>>> ended;
    {
        std::lock_guard<std::mutex> hold(waitersMutex);
        initializing = false;
        ended.swap(waiters);
    }
    for (const auto& [ready, failed] : ended) {
        const std::function<void()>& run = result == nexa::RESULT_OK ? ready : failed;
        if (run) run();
    }
}

void onInitialized(int32_t, std::string*, int32_t result, void*) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Online services: initialisation ended with %d\n",
              int(result));
    finish(result);
}

} // namespace

void InitOnlineServices() {
    WhenOnlineServicesReady(nullptr);
}

void WhenOnlineServicesReady(std::function<void()> ready, std::function<void()> failed) {
    if (nexa::Nexa::IsInitialized()) {
        if (ready) ready();
        return;
    }
    {
        std::lock_guard<std::mutex> hold(waitersMutex);
        if (ready || failed) waiters.emplace_back(std::move(ready), std::move(failed));
        if (initializing) return;
        initializing = true;
    }
    nexa::Nexa* client = nexa::Nexa::GetInstance();
    if (!held) {
        held = true;
        clientId = BuildClientId();
        // The game holds the client for the rest of the run; its start-up does not hold the loading.
        client->AddClient();
        static const bool releasedAtExit = std::atexit(&ReleaseOnlineServices) == 0;
        (void)releasedAtExit;
    }
    const int32_t started = client->Initialize(clientId, true, &onInitialized, nullptr);
    if (started != nexa::RESULT_OK) {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Online services: not started (%d)\n",
                  int(started));
        finish(started);
    }
}

void ReleaseOnlineServices() {
    if (!held) return;
    held = false;
    clientId.clear();
    // The client goes once its last holder has let go.
    nexa::Nexa::GetInstance()->RemoveClient();
    nexa::Nexa::DestroyInstance();
}

const std::string& GetOnlineServicesClientId() {
    return clientId;
}
