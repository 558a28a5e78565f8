#pragma once

#include "online/nexa/BaseServiceManager.h"

#include <json/value.h>

#include <mutex>
#include <string>

namespace nexa {

// The service locator: the configuration answer names the locator and a status text; the locator
// names each service's address.
class Vessary : public BaseServiceManager {
public:
    enum RequestType : int32_t { FROM_CONFIGURATION = 20, CONFIGURATION = 21 };

    explicit Vessary(const std::string& clientId);
    ~Vessary() override;

    // "vessary" asks the configuration endpoint; any other name the locator. -3 for an empty name,
    // -4 before the configuration named the locator. A name the configuration answer holds is
    // answered from it (asynchronously the callback hears it at once and the locator is asked too).
    int32_t GetServiceUrl(const std::string& name, std::string& address, bool async, RequestCallback callback,
                          void* userData);
    // The status text, or "Info Unavailable" while there is none.
    std::string GetInfo() const;
    static const char* InfoUnavailable();
    // The request type a locate request of the name carries (0 for a name of no service).
    static int32_t RequestTypeOf(const std::string& name);

protected:
    void OnResponse(const char* answer, size_t length) override;

private:
    void TakeConfiguration(const std::string& body);

    mutable std::mutex configMutex_; // the configuration answer, status and locator address
    Json::Value configuration_;
    std::string status_;
    std::string locatorAddress_;
};

} // namespace nexa
