#pragma once

#include "online/nexa/AsyncCallback.h"
#include "online/nexa/DeviceInfo.h"
#include "online/nexa/Twuid.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace twwt {
class Thread;
}

namespace nexa {

// The account types and results the cloud saves name.
enum AccountType : int32_t { ACCOUNT_COMMUNITY = 2, ACCOUNT_DEVICE = 6 };
constexpr int32_t RESULT_TIMED_OUT = 408;

class BaseJSONServiceResponse;
class BaseServiceManager;
class Brennos;
class BrennosClient;
class Calvex;
class CalvexClient;
class CalvexImport;
class Korin;
class Nimra;
class NimraClient;
class Pellor;
class PellorClient;
class Thessil;
class ThessilClient;
class Vessary;
struct AsyncRequest;

// The services-platform client: initialised with a client id, it learns each service's address from
// the locator, logs accounts in per type, keeps their tokens (through the authentication service)
// and drives every service manager from its update thread "Nexa Thread".
class Nexa {
public:
    struct LoginCredentials_struct {
        int32_t accountType = 0;
        std::string username;
        std::string password;
    };

    static Nexa* GetInstance();
    // 1 when the instance was destroyed; 0 without one or while it has clients. Operations still
    // running are cancelled first (each ends with 606 or a failed transfer), then waited for.
    static int32_t DestroyInstance();
    virtual bool CanBeDestroyed() const { return clients_ <= 0; }

    // 0 once initialised (or already); -21 while another initialisation runs, -18 without the
    // update thread, else the configuration request's result. Asynchronously 0 at once, and the
    // result later to the callback (operation 72).
    int32_t Initialize(const std::string& clientId, bool async, AsyncCallback callback, void* userData);
    static bool IsInitialized();
    int32_t Deinitialize();

    // Every manager's requests, and those of managers made from now on, end at once (606 or a failed
    // transfer): for a last holder about to let the client go, whose operations must not wait.
    void CancelOperations();

    void AddClient() { ++clients_; }
    void RemoveClient() { --clients_; }
    int32_t GetClientCount() const { return clients_; }

    bool IsLoggedIn(int32_t accountType) const;
    // -19 before initialisation; 0 for the device account; -16 for a type not logged in.
    int32_t CheckOperationAllowed(int32_t accountType) const;
    // what 0: user name, 1: password, 2: "<type>:<user name>".
    std::string GetCredentialDetails(int32_t accountType, int32_t what) const;
    std::string GetAccessToken(int32_t accountType);
    int32_t GetServiceUrl(const std::string& name, std::string& address, bool async, AsyncCallback callback,
                          void* userData);
    const std::string& GetClientId() const { return clientId_; }
    // The configuration's status text ("Info Unavailable" without one).
    std::string GetInfo() const;

    // Authentication. A log-in or log-out also forgets the type's token.
    int32_t Login(int32_t accountType, const std::string& username, const std::string& password, bool async,
                  AsyncCallback callback, void* userData);
    int32_t Logout(int32_t accountType);
    int32_t Authorize(const std::string& scope, int32_t accountType, bool async, AsyncCallback callback,
                      void* userData);
    int32_t SendAuthentificate(const std::string& username, const std::string& password,
                               int32_t credentialType, bool async, AsyncCallback callback, void* userData);
    // -2 when the service knows no such account.
    int32_t CheckIfAccountExists(const std::string& username, int32_t accountType, bool async,
                                 AsyncCallback callback, void* userData);

    int32_t CreateAccount(const std::string& username, int32_t credentialType, const std::string& password,
                          const std::string& contactAddress, const std::string& language, bool async,
                          AsyncCallback callback, void* userData);
    int32_t ChangePassword(int32_t accountType, const std::string& newPassword, bool async,
                           AsyncCallback callback, void* userData);
    // The address type is carried but not sent.
    int32_t ChangeContactAddress(int32_t accountType, const std::string& newAddress, int32_t addressType,
                                 bool async, AsyncCallback callback, void* userData);
    int32_t RetrievePassword(const std::string& username, int32_t accountType, bool async,
                             AsyncCallback callback, void* userData);
    int32_t AddCredential(const std::string& username, const std::string& password, int32_t credentialType,
                          int32_t credentialsToLinkTo, bool async, AsyncCallback callback, void* userData);
    int32_t AddPermission(const std::string& username, int32_t accountType, int32_t credentialsToLinkTo,
                          const std::string& scopes, bool async, AsyncCallback callback, void* userData);
    // `*data` receives a malloc'ed copy of a non-empty answer, `*size` its length.
    int32_t EncryptToken(const std::string& token, const std::string& nonce, char** data, int32_t* size,
                         bool async, AsyncCallback callback, void* userData);
    // The grant type is carried; the request always asks for the refresh-token grant.
    int32_t RefreshAccessToken(std::string* refreshed, const std::string& grantType,
                               const std::string& refreshToken, const std::string& scope, bool async,
                               AsyncCallback callback, void* userData);
    int32_t VerifyToken(const std::string& token, const std::string& nonce,
                        std::vector<BaseJSONServiceResponse>* list, bool async, AsyncCallback callback,
                        void* userData);
    int32_t RegisterDevice(const std::string& model, const std::string& carrier, const std::string& country,
                           const std::string& language);

    // Each service's manager, created on first use from the locator's address; Prepare also
    // authorises the account for the scope. The social service's both managers come together.
    int32_t InitKorin();
    int32_t InitThessil();
    int32_t InitPellor();
    int32_t InitBrennos();
    int32_t InitCalvex();
    int32_t InitNimra();
    int32_t PrepareKorin(int32_t accountType, const std::string& scope);
    int32_t PrepareThessil(int32_t accountType, const std::string& scope);
    int32_t PreparePellor(int32_t accountType, const std::string& scope);
    int32_t PrepareBrennos(int32_t accountType, const std::string& scope);
    int32_t PrepareCalvex(int32_t accountType, const std::string& scope);
    int32_t PrepareNimra(int32_t accountType, const std::string& scope);

    int32_t StartOperationThread(void* caller, AsyncRequest* request, const char* threadName);
    static void RunAsyncOperation(void* caller, void* request);
    void Update();
    static void OnServiceUrlRefreshed(int32_t requestType, std::string* address, int32_t result,
                                      void* instance);

    ThessilClient& GetThessilClient() { return *thessilClient_; }
    PellorClient& GetPellorClient() { return *pellorClient_; }
    BrennosClient& GetBrennosClient() { return *brennosClient_; }
    CalvexClient& GetCalvexClient() { return *calvexClient_; }
    NimraClient& GetNimraClient() { return *nimraClient_; }
    // The device's identity, loaded from its stores on first use; the initialisation loads it too.
    void LoadDeviceTWUID();
    TWUID GetDeviceTWUID() const;
    // Tests and the save manager may name the key of another device.
    void SetDeviceTWUID(const TWUID& twuid);
    DeviceInfo GetDeviceDescription() const;
    bool HasServiceManagers() const;
    Thessil* GetThessil() const { return thessil_; }
    Pellor* GetPellor() const { return pellor_; }
    Brennos* GetBrennos() const { return brennos_; }
    Calvex* GetCalvex() const { return calvex_; }
    CalvexImport* GetCalvexImport() const { return calvexImport_; }
    Nimra* GetNimra() const { return nimra_; }
    Vessary* GetVessary() const { return vessary_; }

private:
    Nexa();
    virtual ~Nexa();

    int32_t InitializeNow(const std::string& clientId);
    int32_t StartAsync(AsyncRequest* request);
    void SetLogin(const LoginCredentials_struct& login);
    bool FindLogin(int32_t accountType, LoginCredentials_struct& login) const;
    void ForgetLogin(int32_t accountType);
    // The scope authorised for the account, then its token; the account's log-in as well.
    int32_t TokenFor(int32_t accountType, const std::string& scope, std::string& token,
                     LoginCredentials_struct* login = nullptr);
    int32_t ChangeCredential(int32_t accountType, const std::string& password,
                             const std::string& contactAddress);
    int32_t PrepareWith(int32_t (Nexa::*init)(), int32_t accountType, const std::string& scope);
    // The managers in update order with their locator names (null where not created).
    static constexpr size_t kManagedServices = 7;
    using ManagedServices = std::array<std::pair<BaseServiceManager*, const char*>, kManagedServices>;
    ManagedServices ManagersByName() const;
    template <typename Manager>
    int32_t InitService(std::atomic<Manager*>& manager, const char* name, const char* failure);
    static void UpdateThreadMain(void* instance, void*);
    void ReapThreads(bool all);
    void StopUpdateThread();

    std::atomic<int32_t> clients_{0};
    std::string clientId_;
    TWUID twuid_;
    mutable std::mutex deviceMutex_; // the device description
    DeviceInfo deviceInfo_;
    LoginCredentials_struct deviceLogin_;
    bool identityLoaded_ = false; // under loginsMutex_
    mutable std::mutex loginsMutex_;
    std::map<int32_t, LoginCredentials_struct> logins_;
    std::mutex threadsMutex_;
    std::mutex creationMutex_;
    std::vector<twwt::Thread*> threads_;
    std::unique_ptr<twwt::Thread> updateThread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> closing_{false};
    bool useUpdateThread_ = true;
    std::atomic<Vessary*> vessary_{nullptr};
    std::atomic<Korin*> korin_{nullptr};
    std::atomic<Thessil*> thessil_{nullptr};
    std::atomic<Pellor*> pellor_{nullptr};
    std::atomic<Brennos*> brennos_{nullptr};
    std::atomic<Calvex*> calvex_{nullptr};
    std::atomic<CalvexImport*> calvexImport_{nullptr};
    std::atomic<Nimra*> nimra_{nullptr};
    std::unique_ptr<ThessilClient> thessilClient_;
    std::unique_ptr<PellorClient> pellorClient_;
    std::unique_ptr<BrennosClient> brennosClient_;
    std::unique_ptr<CalvexClient> calvexClient_;
    std::unique_ptr<NimraClient> nimraClient_;
};

} // namespace nexa
