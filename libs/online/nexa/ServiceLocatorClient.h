#pragma once

#include "online/nexa/TransferLimits.h"

#include <cstdint>
#include <string>

namespace twwt {
class UrlConnection;
}

namespace nexa {

// Where the light locator client asks: the locator address of production or of the test locator
// (settings FABLEMOOR_LOCATOR_ADDRESS and FABLEMOOR_LOCATOR_BETA_ADDRESS, carried but asked through
// the configuration endpoint), the service located when none is named, and the client id.
struct ServiceLocatorSettings {
    ServiceLocatorSettings(std::string clientName, bool beta);

    bool beta;
    std::string locatorAddress;
    std::string clientName;
    std::string clientId;
    TransferLimits limits;
};

// Finds the address of one platform service: the configuration endpoint (the setting
// FABLEMOOR_CONFIG_ADDRESS, "host:port", empty by default) names the locator, which names the
// service. Polled by its owner; the transfers run on the web tools' threads.
class ServiceLocatorClient {
public:
    enum State : int32_t { STATE_IDLE = 0, STATE_RUNNING = 2, STATE_DONE = 3, STATE_FAILED = 4 };

    explicit ServiceLocatorClient(const ServiceLocatorSettings& settings);
    ~ServiceLocatorClient();
    ServiceLocatorClient(const ServiceLocatorClient&) = delete;
    ServiceLocatorClient& operator=(const ServiceLocatorClient&) = delete;

    // Null locates the settings' client name; false when nothing was started.
    bool Locate(const char* serviceName = nullptr);
    int32_t Update();
    // The located address when done (the client is idle again afterwards), the last result when
    // idle, null otherwise.
    const char* GetResult();

    const std::string& GetLocatorAddress() const { return locatorAddress_; }

private:
    // The configuration request: states 0 idle, 1 running, 2 done, 3 failed.
    struct ConfigRequest {
        twwt::UrlConnection* connection = nullptr;
        std::string answer;
        std::string clientId;
        std::string address;
    };

    bool StartConfig();
    bool StartLocate();
    // The locator address of a finished configuration answer, or the one read before.
    std::string ReadLocatorAddress();

    int32_t state_ = STATE_IDLE;
    twwt::UrlConnection* connection_ = nullptr;
    std::string result_;
    ServiceLocatorSettings settings_;
    ConfigRequest config_;
    std::string locatorAddress_;
    std::string serviceName_;
};

} // namespace nexa
