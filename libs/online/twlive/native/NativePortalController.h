#pragma once

#include "online/twlive/TWLiveManager/PlayerTwins.h"
#include "online/twlive/TWLiveManager/PortalStateListener.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace twlive {

template <class Twin> class BasicPortalState;

// The native portal of older systems, one per device kind and process: the bridge to the portal
// state machine (files, trophies, save files, its loop) and the alerts and page reloads that the
// state machine hands to the main thread.
template <class Twin> class BasicNativePortal : public PortalStateListener {
public:
    using State = BasicPortalState<Twin>;

    static BasicNativePortal* sharedSingleton();

    int NotifyTrophy(int32_t trophy);
    int SaveUserInfo(uint8_t remember, const char* name, const char* password);
    int ReadUserInfo(char* name, size_t nameSize, char* password, size_t passwordSize);
    void downloadSaveFile(const char* name);
    void uploadSaveFile(const char* name);
    void startTWLiveManager();
    // The tear-down's part: the loop ends after its current pass.
    void stopTWLiveManager();

    // Any thread: shown on the main thread, without waiting.
    void startAlert(const std::string& message) override;
    void showAlert(const std::string& message);
    void reloadPage() override;

    void setLanguageIndex(int32_t index) { languageIndex_ = index; }
    int32_t reloads() const { return reloads_; }

    // The state machine, made on first need.
    State& state();

private:
    BasicNativePortal() = default;

    int32_t languageIndex_ = 0;
    int32_t reloads_ = 0;
};

using NativePortalPhone = BasicNativePortal<PhoneTwin>;
using NativePortalPad = BasicNativePortal<PadTwin>;

} // namespace twlive

using twliveViewController = twlive::NativePortalPhone;
using twliveViewControllerIPad = twlive::NativePortalPad;
