#pragma once

#include "online/twlive/TWLiveManager/PlayerTwins.h"
#include "online/twlive/TWLiveManager/PortalStateListener.h"
#include "online/twlive/native/PortalScreenHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace twlive {

template <class Twin> class BasicPortalState;
class PortalScreen;
class PortalSocialScreens;

// The native portal of older systems, one per device kind and process: its screen (pages, tabs,
// signals), the bridge to the portal state machine (files, trophies, save files, its loop) and the
// alerts and page reloads that the state machine hands to the main thread.
template <class Twin> class BasicNativePortal : public PortalStateListener, private PortalScreenHost {
public:
    using State = BasicPortalState<Twin>;

    static BasicNativePortal* sharedSingleton();

    int NotifyTrophy(int32_t trophy);
    int SaveUserInfo(uint8_t remember, const char* name, const char* password) override;
    int ReadUserInfo(char* name, size_t nameSize, char* password, size_t passwordSize) override;
    void downloadSaveFile(const char* name) override;
    void uploadSaveFile(const char* name) override;
    void startTWLiveManager() override;
    // The tear-down's part: the loop ends after its current pass.
    void stopTWLiveManager() override;

    // The screen over the game's view, made on first need, with its social screens.
    PortalScreen& screen();
    PortalSocialScreens& socialScreens();
    bool isInTWLive() const;

    // Any thread: shown on the main thread, without waiting.
    void startAlert(const std::string& message) override;
    void showAlert(const std::string& message);
    // Any thread: the top page reloads on the main thread.
    void reloadPage() override;
    // Any thread: the screen stops showing the photo's upload, on the main thread.
    void avatarUploadEnded() override;

    void setLanguageIndex(int32_t index) { languageIndex_ = index; }

    // The state machine, made on first need.
    State& state();

private:
    BasicNativePortal();
    ~BasicNativePortal() override;

    void signedInUser(const std::string& uid, const std::string& id) override;
    int32_t gameId() override;

    int32_t languageIndex_ = 0;
    std::unique_ptr<PortalScreen> screen_;
    std::unique_ptr<PortalSocialScreens> social_;
};

using NativePortalPhone = BasicNativePortal<PhoneTwin>;
using NativePortalPad = BasicNativePortal<PadTwin>;

} // namespace twlive

using twliveViewController = twlive::NativePortalPhone;
using twliveViewControllerIPad = twlive::NativePortalPad;
