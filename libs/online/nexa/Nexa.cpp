#include "online/nexa/Nexa.h"

#include "online/nexa/AsyncRequest.h"
#include "online/nexa/BrennosClient.h"
#include "online/nexa/CalvexClient.h"
#include "online/nexa/Clock.h"
#include "online/nexa/ConfigAddress.h"
#include "online/nexa/Credentials.h"
#include "online/nexa/Korin.h"
#include "online/nexa/LightRequest.h"
#include "online/nexa/NexaLog.h"
#include "online/nexa/NimraClient.h"
#include "online/nexa/PellorClient.h"
#include "online/nexa/ServiceManagers.h"
#include "online/nexa/Thessil.h"
#include "online/nexa/ThessilClient.h"
#include "online/nexa/Vessary.h"

#include "twwebtools/Base64.h"
#include "twwebtools/Thread.h"

namespace nexa {
namespace {

constexpr int32_t kNexaThreadPriority = 1;
constexpr uint32_t kUpdatePeriodMs = 100;
constexpr char kUpdateThreadName[] = "Nexa Thread";
constexpr char kConfigurationName[] = "vessary";
// The locator names of the services.
constexpr char kAuthName[] = "auth";
constexpr char kStorageName[] = "storage";
constexpr char kMessageName[] = "message";
constexpr char kLeaderboardName[] = "leaderboard";
constexpr char kSocialName[] = "social";
constexpr char kAssetName[] = "asset";

Nexa* instance = nullptr;
std::atomic<bool> initialized{false};
std::atomic<bool> initializing{false};

template <typename Manager> void deleteManager(std::atomic<Manager*>& manager) {
    delete manager.exchange(nullptr);
}

} // namespace

Nexa::Nexa()
    : thessilClient_(std::make_unique<ThessilClient>(*this)),
      pellorClient_(std::make_unique<PellorClient>(*this)),
      brennosClient_(std::make_unique<BrennosClient>(*this)),
      calvexClient_(std::make_unique<CalvexClient>(*this)),
      nimraClient_(std::make_unique<NimraClient>(*this)) {}

// Operations still running end first: they need the update thread and the managers, which cancel
// what they wait for so that they end without waiting for the services.
Nexa::~Nexa() {
    CancelOperations();
    ReapThreads(true);
    if (initialized) Log(LOG_INFO, "Calling destructor on TwWebTools before deintialization");
    Deinitialize();
}

Nexa* Nexa::GetInstance() {
    if (!instance) instance = new Nexa();
    return instance;
}

int32_t Nexa::DestroyInstance() {
    if (!instance || !instance->CanBeDestroyed()) return 0;
    delete instance;
    instance = nullptr;
    return 1;
}

void Nexa::CancelOperations() {
    closing_ = true;
    Vessary* locator = vessary_;
    if (locator) locator->CancelRequests();
    for (const auto& managed : ManagersByName())
        if (managed.first) managed.first->CancelRequests();
}

bool Nexa::IsInitialized() {
    return initialized;
}

int32_t Nexa::Initialize(const std::string& clientId, bool async, AsyncCallback callback, void* userData) {
    if (initializing.exchange(true)) return RESULT_INITIALIZING;
    if (initialized) {
        initializing = false;
        return RESULT_OK;
    }
    if (async) {
        auto* request = new AsyncRequest(OP_INITIALIZE, callback, userData);
        request->parameters["clientID"] = clientId;
        // The thread runs the synchronous form, which takes the flag itself.
        initializing = false;
        return StartOperationThread(this, request, OperationThreadName(OP_INITIALIZE));
    }
    const int32_t result = InitializeNow(clientId);
    initializing = false;
    return result;
}

int32_t Nexa::InitializeNow(const std::string& clientId) {
    LoadDeviceTWUID();
    if (useUpdateThread_ && !updateThread_) {
        running_ = true;
        updateThread_ =
            std::make_unique<twwt::Thread>(&Nexa::UpdateThreadMain, this, nullptr, kUpdateThreadName);
        updateThread_->Start(kNexaThreadPriority);
        if (updateThread_->GetState() == twwt::Thread::STATE_FAILED) {
            running_ = false;
            updateThread_.reset();
            return RESULT_NO_THREAD;
        }
    }
    clientId_ = clientId;
    if (ConfigAddress().empty()) {
        // No configuration endpoint: the client stays offline and nothing is sent.
        Deinitialize();
        return RESULT_NO_LOCATOR;
    }
    auto* locator = new Vessary(clientId);
    vessary_ = locator;
    // Made while the client is going: its requests end at once.
    if (closing_) locator->CancelRequests();
    std::string address;
    const int32_t result = locator->GetServiceUrl(kConfigurationName, address, false, nullptr, nullptr);
    if (result != RESULT_OK) {
        Deinitialize();
        return result;
    }
    const DeviceInfo device = GetDeviceInfo();
    {
        std::lock_guard<std::mutex> hold(deviceMutex_);
        deviceInfo_ = device;
    }
    initialized = true;
    return RESULT_OK;
}

void Nexa::LoadDeviceTWUID() {
    {
        std::lock_guard<std::mutex> hold(loginsMutex_);
        if (identityLoaded_) return; // a key named since (by the save manager) stays
    }
    SetDeviceTWUID(TWUID::LoadOrCreate());
}

void Nexa::SetDeviceTWUID(const TWUID& twuid) {
    std::string name;
    twwt::EncodeBase64(twuid.bytes, sizeof(twuid.bytes), name);
    std::lock_guard<std::mutex> hold(loginsMutex_);
    identityLoaded_ = true;
    twuid_ = twuid;
    deviceLogin_.accountType = BaseServiceManager::IPHONE;
    deviceLogin_.username = name;
    deviceLogin_.password = twuid.password;
}

TWUID Nexa::GetDeviceTWUID() const {
    std::lock_guard<std::mutex> hold(loginsMutex_);
    return twuid_;
}

DeviceInfo Nexa::GetDeviceDescription() const {
    std::lock_guard<std::mutex> hold(deviceMutex_);
    return deviceInfo_;
}

void Nexa::StopUpdateThread() {
    if (!updateThread_) return;
    running_ = false;
    updateThread_->Join();
    updateThread_.reset();
}

int32_t Nexa::Deinitialize() {
    StopUpdateThread();
    initialized = false;
    deleteManager(vessary_);
    deleteManager(korin_);
    deleteManager(thessil_);
    deleteManager(pellor_);
    deleteManager(brennos_);
    deleteManager(calvex_);
    deleteManager(calvexImport_);
    deleteManager(nimra_);
    return 1;
}

bool Nexa::HasServiceManagers() const {
    return vessary_ || korin_ || thessil_ || pellor_ || brennos_ || calvex_ || calvexImport_ || nimra_;
}

void Nexa::UpdateThreadMain(void* self, void*) {
    auto* nexa = static_cast<Nexa*>(self);
    while (nexa->running_) {
        nexa->Update();
        GetClock().Pause(kUpdatePeriodMs);
    }
}

void Nexa::ReapThreads(bool all) {
    std::vector<twwt::Thread*> finished;
    {
        std::lock_guard<std::mutex> hold(threadsMutex_);
        for (auto thread = threads_.begin(); thread != threads_.end();) {
            if (all || (*thread)->GetState() != twwt::Thread::STATE_RUNNING) {
                finished.push_back(*thread);
                thread = threads_.erase(thread);
            } else {
                ++thread;
            }
        }
    }
    for (twwt::Thread* thread : finished)
        delete thread; // joins it
}

Nexa::ManagedServices Nexa::ManagersByName() const {
    return {{{korin_.load(), kAuthName},
             {thessil_.load(), kStorageName},
             {pellor_.load(), kMessageName},
             {brennos_.load(), kLeaderboardName},
             {calvex_.load(), kSocialName},
             {calvexImport_.load(), kSocialName},
             {nimra_.load(), kAssetName}}};
}

void Nexa::Update() {
    ReapThreads(false);
    // Passes run from the update thread's start, before the locator exists.
    if (Vessary* locator = vessary_) locator->Update();
    for (const auto& managed : ManagersByName()) {
        BaseServiceManager* manager = managed.first;
        if (!manager) continue;
        if (manager->NeedsRefresh()) {
            std::string unused;
            GetServiceUrl(managed.second, unused, true, &Nexa::OnServiceUrlRefreshed, this);
            manager->ResetRefreshTimer();
        }
        manager->Update();
    }
}

void Nexa::OnServiceUrlRefreshed(int32_t requestType, std::string* address, int32_t result, void* self) {
    // A failed or empty answer keeps the address the manager has.
    if (result != RESULT_OK || !address || !light::IsHostAndPort(*address)) return;
    for (const auto& managed : static_cast<Nexa*>(self)->ManagersByName())
        if (managed.first && requestType == Vessary::RequestTypeOf(managed.second))
            managed.first->SetServiceUrl(*address);
}

int32_t Nexa::GetServiceUrl(const std::string& name, std::string& address, bool async, AsyncCallback callback,
                            void* userData) {
    Vessary* locator = vessary_;
    if (!initialized || !locator) return RESULT_NOT_INITIALIZED;
    return locator->GetServiceUrl(name, address, async, callback, userData);
}

std::string Nexa::GetInfo() const {
    Vessary* locator = vessary_;
    return locator ? locator->GetInfo() : Vessary::InfoUnavailable();
}

template <typename Manager>
int32_t Nexa::InitService(std::atomic<Manager*>& manager, const char* name, const char* failure) {
    std::lock_guard<std::mutex> hold(creationMutex_);
    if (manager) return RESULT_OK;
    std::string address;
    int32_t result = GetServiceUrl(name, address, false, nullptr, nullptr);
    // The address goes into every request's URL: a plain host and port only.
    if (result == RESULT_OK && !light::IsHostAndPort(address)) result = RESULT_NO_MANAGER;
    if (result != RESULT_OK) {
        Log(LOG_FATAL, "%s", failure);
        return result;
    }
    manager = new Manager(address, clientId_);
    // The friend import comes with the social manager, from the same address.
    if constexpr (std::is_same<Manager, Calvex>::value) calvexImport_ = new CalvexImport(address, clientId_);
    if (closing_) CancelOperations(); // made while the client is going
    return RESULT_OK;
}

int32_t Nexa::InitKorin() {
    return InitService(korin_, kAuthName, "[NEXA]:: Korin could not be Initialized");
}

int32_t Nexa::InitThessil() {
    return InitService(thessil_, kStorageName, "[NEXA]:: Thessil could not be Initialized");
}

int32_t Nexa::InitPellor() {
    return InitService(pellor_, kMessageName, "[NEXA]:: Pellor could not be Initialized");
}

int32_t Nexa::InitBrennos() {
    return InitService(brennos_, kLeaderboardName, "[NEXA]:: Brennos could not be Initialized");
}

int32_t Nexa::InitCalvex() {
    return InitService(calvex_, kSocialName, "[NEXA]:: Calvex could not be Initialized");
}

int32_t Nexa::InitNimra() {
    return InitService(nimra_, kAssetName, "[NEXA]:: Nimra could not be Initialized");
}

int32_t Nexa::PrepareWith(int32_t (Nexa::*init)(), int32_t accountType, const std::string& scope) {
    const int32_t result = (this->*init)();
    return result != RESULT_OK ? result : Authorize(scope, accountType, false, nullptr, nullptr);
}

int32_t Nexa::PrepareKorin(int32_t accountType, const std::string& scope) {
    return PrepareWith(&Nexa::InitKorin, accountType, scope);
}

int32_t Nexa::PrepareThessil(int32_t accountType, const std::string& scope) {
    return PrepareWith(&Nexa::InitThessil, accountType, scope);
}

int32_t Nexa::PreparePellor(int32_t accountType, const std::string& scope) {
    return PrepareWith(&Nexa::InitPellor, accountType, scope);
}

int32_t Nexa::PrepareBrennos(int32_t accountType, const std::string& scope) {
    return PrepareWith(&Nexa::InitBrennos, accountType, scope);
}

int32_t Nexa::PrepareCalvex(int32_t accountType, const std::string& scope) {
    return PrepareWith(&Nexa::InitCalvex, accountType, scope);
}

int32_t Nexa::PrepareNimra(int32_t accountType, const std::string& scope) {
    return PrepareWith(&Nexa::InitNimra, accountType, scope);
}

bool Nexa::IsLoggedIn(int32_t accountType) const {
    std::lock_guard<std::mutex> hold(loginsMutex_);
    return logins_.count(accountType) != 0;
}

int32_t Nexa::CheckOperationAllowed(int32_t accountType) const {
    if (!initialized) return RESULT_NOT_INITIALIZED;
    if (accountType == BaseServiceManager::IPHONE) return RESULT_OK;
    return IsLoggedIn(accountType) ? RESULT_OK : RESULT_NOT_LOGGED_IN;
}

bool Nexa::FindLogin(int32_t accountType, LoginCredentials_struct& login) const {
    std::lock_guard<std::mutex> hold(loginsMutex_);
    if (accountType == BaseServiceManager::IPHONE) {
        login = deviceLogin_;
        return true;
    }
    const auto found = logins_.find(accountType);
    if (found == logins_.end()) return false;
    login = found->second;
    return true;
}

void Nexa::SetLogin(const LoginCredentials_struct& login) {
    std::lock_guard<std::mutex> hold(loginsMutex_);
    logins_[login.accountType] = login;
}

void Nexa::ForgetLogin(int32_t accountType) {
    {
        std::lock_guard<std::mutex> hold(loginsMutex_);
        logins_.erase(accountType);
    }
    // The token was granted to whoever logged in before.
    if (Korin* korin = korin_) korin->DropToken(accountType);
}

std::string Nexa::GetCredentialDetails(int32_t accountType, int32_t what) const {
    if (!initialized) return "NOT INITED";
    LoginCredentials_struct login;
    if (!FindLogin(accountType, login)) return "NOT LOGGED";
    switch (what) {
    case 0:
        return login.username;
    case 1:
        return login.password;
    case 2:
        return (login.accountType == BaseServiceManager::IPHONE ? CredentialTypeText(login.accountType)
                                                                : AccountTableText(accountType)) +
               ":" + login.username;
    default:
        return "ERROR";
    }
}

std::string Nexa::GetAccessToken(int32_t accountType) {
    if (!initialized) return "Nexa not Initialized";
    Korin* korin = korin_;
    return korin ? korin->GetAccessToken(accountType) : "Token NOT Available";
}

} // namespace nexa
