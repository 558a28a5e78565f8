#pragma once

#include "online/nexa/Twuid.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace nexa {

class ThessilClient;

// The answer of an asynchronous operation: operation code, response text (always empty), result
// code, user data.
using AsyncCallback = void (*)(int32_t operation, std::string* response, int32_t result, void* userData);

// Account types and results that the storage front end and its callers rely on.
enum AccountType : int32_t { ACCOUNT_COMMUNITY = 2, ACCOUNT_DEVICE = 6 };
enum Result : int32_t {
    RESULT_OK = 0,
    RESULT_NO_SERVICE = -1, // no storage service address is set: the client works offline
    RESULT_NOT_LOGGED_IN = -16,
    RESULT_NO_THREAD = -18, // asynchronous operations are not offered
    RESULT_NOT_INITIALIZED = -19,
    RESULT_TIMED_OUT = 408,
};

// The services-platform client, as far as the cloud save uses it: its initialisation, the log-ins
// it holds (an access token per account type), the current user's identifier and the storage front
// end. The storage service's "host:port" is the setting FABLEMOOR_STORAGE_ADDRESS; without one the
// client does not initialise and every storage operation fails.
class Nexa {
public:
    static Nexa* GetInstance();
    // Deletes the client once no user holds it.
    static void DestroyInstance();

    // Synchronous only (an asynchronous request gives RESULT_NO_THREAD); 0 once initialised.
    int32_t Initialize(const std::string& clientId, bool async, AsyncCallback callback, void* userData);
    bool IsInitialized() const { return initialized_; }

    // The device account needs no log-in; another type is logged in while it holds an access token.
    bool IsLoggedIn(int32_t accountType) const;
    void SetAccessToken(int32_t accountType, const std::string& token);
    void LogOut(int32_t accountType);
    std::string GetAccessToken(int32_t accountType) const;
    // -19 before the initialisation, -16 for a type that is not logged in, else 0.
    int32_t CheckOperationAllowed(int32_t accountType) const;

    void AddUse() { ++useCount_; }
    void RemoveUse();
    int32_t GetUseCount() const { return useCount_; }

    TWUID GetTWUID() const;
    void SetTWUID(const TWUID& twuid);

    const std::string& GetStorageAddress() const { return storageAddress_; }
    ThessilClient& GetThessilClient() { return *storage_; }

private:
    Nexa();
    ~Nexa();

    std::atomic<bool> initialized_{false};
    std::atomic<int32_t> useCount_{0};
    std::string clientId_;
    std::string storageAddress_;
    mutable std::mutex mutex_; // guards the identifier and the log-ins
    TWUID twuid_;
    std::map<int32_t, std::string> accessTokens_;
    std::unique_ptr<ThessilClient> storage_;
};

} // namespace nexa
