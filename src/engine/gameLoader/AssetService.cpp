/*
 * Runs a service locator request to its end on the calling thread, polling it between short sleeps
 * until it answers, fails or runs out of time.
 */
#include "engine/gameLoader/AssetService.h"

#include "core/version/VersionStrings.h"
#include "online/nexa/ServiceLocatorClient.h"
#include "twf/thread/Thread.h"

#include <chrono>

namespace {

constexpr uint32_t kPollMs = 5;

} // namespace

bool IsAssetServiceReachable(int32_t timeoutMs) {
    nexa::ServiceLocatorSettings settings("assets", false);
    settings.clientId = BuildClientId();
    nexa::ServiceLocatorClient locator(settings);
    if (!locator.Locate("asset")) return false;
    // A negative timeout counts as 0, which still allows one poll.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        const int32_t state = locator.Update();
        if (state == nexa::ServiceLocatorClient::STATE_DONE) {
            const char* address = locator.GetResult();
            return address && *address;
        }
        // The deadline is tested after the answer, so an address that arrives with the last poll
        // still counts.
        if (state != nexa::ServiceLocatorClient::STATE_RUNNING ||
            std::chrono::steady_clock::now() >= deadline)
            return false;
        twf::Thread::sleep(kPollMs);
    }
}
