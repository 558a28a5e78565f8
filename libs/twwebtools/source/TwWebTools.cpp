/*
 * Owns the process-wide web tools object, which hands out reference-counted connections and
 * requests and deletes them some time after their release. The create calls register each object
 * in a set, the release calls just drop a reference, and the worker thread calls Update at an
 * interval to delete what may go. One lock guards the sets and the start and stop of the worker,
 * another guards the instance pointer. Nothing can be created before Initialize has succeeded, and
 * Terminate ends both the worker and the transfers.
 */
#include "twwebtools/TwWebTools.h"

#include "twwebtools/Countable.h"
#include "twwebtools/Thread.h"
#include "twwebtools/UrlRequest.h"

#include "platform/app/Bundle.h"
#include "platform/dynamic/CurlFunctions.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace twwt {
namespace {

std::atomic<bool> initialized{false};
std::mutex instanceLock;
TwWebTools* instance = nullptr;
constexpr char kDefaultAppName[] = "iOSApp";
constexpr char kDefaultAppVersion[] = "0.0";
constexpr char kPlatformName[] = "iOS";
constexpr size_t kMaxDeviceModel = 256;
constexpr char kToolsVersion[] = "1.0";
constexpr char kTrustedCertificatesSetting[] = "FABLEMOOR_CA_FILE";

// The objects of the set that may go, taken out of it.
template <typename T> std::vector<T*> takeDeletable(std::set<T*>& objects) {
    // Pointers leave the set before the caller deletes them, so the set holds no dangling entry.
    // Continuing from the iterator that erase returns keeps the loop valid.
    std::vector<T*> taken;
    for (auto it = objects.begin(); it != objects.end();) {
        if ((*it)->CanBeDeleted()) {
            taken.push_back(*it);
            it = objects.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

} // namespace

TwWebTools::TwWebTools() = default;

TwWebTools::~TwWebTools() {
    Terminate();
}

TwWebTools* TwWebTools::GetInstance() {
    std::lock_guard<std::mutex> hold(instanceLock);
    if (!instance) instance = new TwWebTools();
    return instance;
}

bool TwWebTools::DestroyInstance() {
    std::lock_guard<std::mutex> hold(instanceLock);
    if (!instance || instance->GetReferenceCount() > 0) return false;
    delete instance; // terminates first
    instance = nullptr;
    // The worker uses the collector in Update, so the collector may go only after the delete above
    // has joined that thread.
    GarbageCollector::DestroyInstance();
    return true;
}

bool GetPlatformInfo(std::string& appName, std::string& appVersion, std::string& platform,
                     std::string& platformVersion, std::string& deviceModel) {
    const std::string bundle = std::filesystem::path(platform::mainBundlePath()).filename().string();
    const size_t dot = bundle.find('.');
    appName = dot == std::string::npos ? kDefaultAppName : bundle.substr(dot);
    appVersion = kDefaultAppVersion;
    platform = kPlatformName;
    utsname system{};
    // When uname fails, version and model stay empty and the call still returns true.
    const bool named = uname(&system) == 0;
    platformVersion = named ? system.release : "";
    deviceModel = named ? std::string(system.machine).substr(0, kMaxDeviceModel) : "";
    return true;
}

bool TwWebTools::IsInitialized() {
    return initialized;
}

// Returns false when the tools are already running; after Terminate it may be called again, with
// new settings.
bool TwWebTools::Initialize(const CreationSettings& settings) {
    std::lock_guard<std::mutex> hold(lock_);
    if (initialized) return false;
    // Loaded and set up before the handler below is registered: the worker must be gone before the TLS
    // library cleans up at exit, and handlers run last first.
    platform::curlFunctions();
    static std::once_flag exitHandler;
    std::call_once(exitHandler, [] {
        std::atexit([] {
            std::lock_guard<std::mutex> hold(instanceLock);
            if (instance) instance->Terminate();
        });
    });
    userAgent_.clear();
    // With name "Game", version "1.2", platform "iOS", system "17.0" and model "M", the agent
    // becomes "Game/1.2 TwWebTools/1.0 iOS/17.0 (M)".
    if (!settings.appName.empty()) userAgent_ = settings.appName + "/" + settings.appVersion;
    userAgent_ += std::string(" TwWebTools/") + kToolsVersion + " " + settings.platform + "/" +
                  settings.platformVersion + " (" + settings.deviceModel + ")";
    settings_ = settings;
    if (settings_.useWorkerThread) {
        worker_ = std::make_unique<Thread>(&TwWebTools::RunWorker, this, nullptr, "TwWebToolsThread");
        // Set before the start, because RunWorker leaves its loop as soon as it reads false. The
        // settings are stored earlier for the same reason: the loop takes its interval from them.
        workerRunning_ = true;
        worker_->Start(settings_.workerPriority);
    }
    initialized = true;
    return true;
}

bool TwWebTools::Terminate() {
    // Cleared before the lock is taken, so the worker can begin to leave its loop while this call
    // still waits.
    workerRunning_ = false;
    std::lock_guard<std::mutex> hold(lock_);
    worker_.reset(); // joins
    // No transfer thread outlives the tools: one still running, on a connection held or released, is
    // cancelled and waited for (a released one is deleted only once its transfer has ended).
    for (UrlConnection* connection : connections_)
        connection->EndTransfer();
    if (initialized) DeleteReleased(); // what the worker would have deleted next
    initialized = false;
    return true;
}

void TwWebTools::RunWorker(void* tools, void*) {
    auto* self = static_cast<TwWebTools*>(tools);
    while (self->workerRunning_) {
        self->Update();
        Thread::Sleep(uint32_t(self->settings_.workerIntervalMs));
    }
}

void TwWebTools::Update() {
    // Trying instead of waiting is what keeps Terminate from deadlocking: it joins the worker
    // while holding this lock. A skipped pass costs nothing, as the next one finds the same
    // objects.
    std::unique_lock<std::mutex> hold(lock_, std::try_to_lock);
    if (!hold.owns_lock()) return;
    if (initialized) DeleteReleased();
    GarbageCollector::GetInstance()->Collect();
}

// The caller must hold lock_, since both sets are changed here.
void TwWebTools::DeleteReleased() {
    // A connection releases its request when it goes: requests are looked at afterwards.
    for (UrlConnection* connection : takeDeletable(connections_))
        delete connection;
    for (UrlRequest* request : takeDeletable(requests_))
        delete request;
}

UrlConnection* TwWebTools::CreateUrlConnection(UrlConnection::CreationSettings& settings) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!initialized) return nullptr;
    // The caller's settings are written to: any agent set there is replaced by the one Initialize
    // built.
    settings.userAgent = userAgent_;
    auto* connection = new UrlConnection(settings);
    // This reference belongs to the caller, who gives it back through ReleaseUrlConnection.
    connection->AddRef();
    connections_.insert(connection);
    return connection;
}

UrlConnection* TwWebTools::CreateDefaultUrlConnection() {
    UrlConnection::CreationSettings settings;
    return CreateUrlConnection(settings);
}

UrlRequest* TwWebTools::CreateUrlRequest(const std::string& outputPath) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!initialized) return nullptr;
    auto* request = new UrlRequest(outputPath);
    request->AddRef();
    requests_.insert(request);
    return request;
}

bool TwWebTools::ReleaseUrlRequest(UrlRequest* request) {
    if (!request) return false;
    std::lock_guard<std::mutex> hold(lock_);
    // Nothing is deleted here, but a later Update may do so at any time, so the caller must not
    // use the pointer again.
    request->Release();
    return true;
}

bool TwWebTools::ReleaseUrlConnection(UrlConnection* connection) {
    if (!connection) return false;
    std::lock_guard<std::mutex> hold(lock_);
    connection->Release();
    return true;
}

// The environment is read on each call; an empty result makes StartRequest leave the library's own
// certificate setting in place.
std::string TwWebTools::GetTrustedCertificatesFile() {
    const char* file = std::getenv(kTrustedCertificatesSetting);
    return file ? file : "";
}

} // namespace twwt
