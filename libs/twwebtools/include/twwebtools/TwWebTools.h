#pragma once

#include <cstdint>
#include <string>

namespace twwt {

// The web tools' process-wide singleton. Users that keep using the tools hold one reference each;
// the first user initialises it.
class TwWebTools {
public:
    struct CreationSettings {
        bool useWorkerThread = true;
        int32_t workerIntervalMs = 100;
        int32_t workerPriority = 1;
        std::string appName;
        std::string appVersion;
        std::string platform = "iOS";
        std::string platformVersion;
        std::string deviceModel;
    };

    // Created on first use: no reference, default settings, not initialised.
    static TwWebTools* GetInstance();
    static bool IsInitialized();

    // False when already initialised.
    bool Initialize(const CreationSettings& settings);
    // Always true: clears the initialised flag.
    bool Terminate();

    int32_t AddRef() { return ++references_; }
    int32_t Release() {
        if (references_ > 0) --references_;
        return references_;
    }
    int32_t GetReferenceCount() const { return references_; }
    const CreationSettings& GetSettings() const { return settings_; }

private:
    TwWebTools() = default;

    int32_t references_ = 0;
    CreationSettings settings_;
};

} // namespace twwt
