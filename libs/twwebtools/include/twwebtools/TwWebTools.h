#pragma once

#include "twwebtools/Managed.h"
#include "twwebtools/UrlConnection.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace twwt {

class Thread;
class UrlRequest;

// The five texts of the User-Agent where this program runs: the bundle folder's name from its first
// '.' ("iOSApp" without one), "0.0" (a bundle carries no version here), "iOS", the kernel's release
// and its machine name (at most 256 bytes), as uname gives them. Always true.
bool GetPlatformInfo(std::string& appName, std::string& appVersion, std::string& platform,
                     std::string& platformVersion, std::string& deviceModel);

// The web tools' process-wide singleton. Users that keep using the tools hold one reference each;
// the first user initialises it. It creates the HTTP objects, and its worker deletes those whose
// creators released them once nothing uses them any more.
class TwWebTools : public Managed {
public:
    // The texts come from GetPlatformInfo.
    struct CreationSettings {
        CreationSettings() { GetPlatformInfo(appName, appVersion, platform, platformVersion, deviceModel); }

        bool useWorkerThread = true;
        int32_t workerIntervalMs = 100;
        int32_t workerPriority = 1;
        std::string appName;
        std::string appVersion;
        std::string platform;
        std::string platformVersion;
        std::string deviceModel;
    };

    // Created on first use: no reference, default settings, not initialised.
    static TwWebTools* GetInstance();
    // False while there is no singleton or a reference on it is held; otherwise terminates and
    // deletes it and the garbage collector (the next GetInstance makes a fresh one).
    static bool DestroyInstance();
    static bool IsInitialized();

    // False when already initialised.
    bool Initialize(const CreationSettings& settings);
    // Always true: stops the worker and clears the initialised flag.
    bool Terminate();

    const CreationSettings& GetSettings() const { return settings_; }
    const std::string& GetUserAgent() const { return userAgent_; }

    // Each returns null while the tools are not initialised; the caller holds one reference.
    UrlConnection* CreateUrlConnection(UrlConnection::CreationSettings& settings);
    UrlConnection* CreateDefaultUrlConnection();
    // A non-empty path names the file that receives the answer's body.
    UrlRequest* CreateUrlRequest(const std::string& outputPath = std::string());
    UrlRequest* CreateDefaultUrlRequest() { return CreateUrlRequest(); }
    // Drop the caller's reference; false for none.
    bool ReleaseUrlRequest(UrlRequest* request);
    bool ReleaseUrlConnection(UrlConnection* connection);

    // One pass of the worker: deletes the released objects that nothing uses, then the counted
    // objects the garbage collector may delete.
    void Update();

    // The certificates that HTTPS peers are checked against: the file named by the setting
    // FABLEMOOR_CA_FILE, or the system's own when it is empty.
    static std::string GetTrustedCertificatesFile();

private:
    TwWebTools();
    ~TwWebTools() override;
    static void RunWorker(void* tools, void*);
    // Under the tools lock.
    void DeleteReleased();

    CreationSettings settings_;
    std::string userAgent_;
    std::mutex lock_;
    std::set<UrlConnection*> connections_;
    std::set<UrlRequest*> requests_;
    std::unique_ptr<Thread> worker_;
    std::atomic<bool> workerRunning_{false};
};

} // namespace twwt
