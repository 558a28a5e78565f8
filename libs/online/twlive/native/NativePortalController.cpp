#include "online/twlive/native/NativePortalController.h"

#include "online/twlive/PortalPages.h"
#include "online/twlive/TWLiveManager/PortalFiles.h"
#include "online/twlive/TWLiveManager/TWLiveState.h"
#include "online/twlive/TWLiveManager/TWXPlayerUser.h"
#include "online/twlive/native/PortalLayout.h"
#include "online/twlive/native/PortalScreen.h"
#include "online/twlive/native/PortalSocialScreens.h"
#include "platform/app/RunLoop.h"
#include "platform/ui/AlertView.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace twlive {
namespace {

// The alert's button does nothing.
class QuietDelegate : public platform::AlertViewDelegate {
public:
    void alertViewDidDismiss(platform::AlertView&, int) override {}
};

QuietDelegate& quietDelegate() {
    static QuietDelegate delegate;
    return delegate;
}

template <class Twin> const PortalLayout& layoutOf();
template <> const PortalLayout& layoutOf<PhoneTwin>() {
    return phonePortalLayout();
}
template <> const PortalLayout& layoutOf<PadTwin>() {
    return padPortalLayout();
}

} // namespace

template <class Twin> BasicNativePortal<Twin>::BasicNativePortal() = default;
template <class Twin> BasicNativePortal<Twin>::~BasicNativePortal() = default;

template <class Twin> PortalScreen& BasicNativePortal<Twin>::screen() {
    if (!screen_) {
        screen_ = std::make_unique<PortalScreen>(layoutOf<Twin>(), static_cast<PortalScreenHost&>(*this));
        social_ = std::make_unique<PortalSocialScreens>(*screen_, [this](std::string png) {
            state().RequestAvatarUpload(std::vector<uint8_t>(png.begin(), png.end()));
        });
        screen_->setSocialActions(social_.get());
    }
    return *screen_;
}

template <class Twin> PortalSocialScreens& BasicNativePortal<Twin>::socialScreens() {
    screen();
    return *social_;
}

template <class Twin> bool BasicNativePortal<Twin>::isInTWLive() const {
    return screen_ && screen_->isInTWLive();
}

template <class Twin>
void BasicNativePortal<Twin>::signedInUser(const std::string& uid, const std::string& id) {
    State& machine = state();
    machine.SetUserUid(uid.c_str());
    machine.SetUserId(id.c_str());
    machine.RequestTrophyList();
}

template <class Twin> int32_t BasicNativePortal<Twin>::gameId() {
    typename State::User* user = state().user();
    return user ? user->getGameId() : 0;
}

template <class Twin> BasicNativePortal<Twin>* BasicNativePortal<Twin>::sharedSingleton() {
    // Never freed: its screen's timers live on the main run loop, which may go first at exit.
    static BasicNativePortal* const controller = new BasicNativePortal; // the first making is guarded
    return controller;
}

// The states made here live until the process ends, as a loop may still run when the portal closes;
// at the end each loop is ended and waited for.
template <class Twin> typename BasicNativePortal<Twin>::State& BasicNativePortal<Twin>::state() {
    static std::mutex lock;
    static std::vector<State*> made;
    std::lock_guard<std::mutex> hold(lock);
    State* state = State::Instance();
    if (!state) {
        state = new State;
        if (made.empty())
            std::atexit([] {
                std::lock_guard<std::mutex> holdAtExit(lock);
                for (State* each : made)
                    each->End();
            });
        made.push_back(state);
    }
    state->setListener(this);
    return *state;
}

template <class Twin> int BasicNativePortal<Twin>::NotifyTrophy(int32_t trophy) {
    state();
    return twlive::NotifyTrophy(trophy);
}

template <class Twin>
int BasicNativePortal<Twin>::SaveUserInfo(uint8_t remember, const char* name, const char* password) {
    state();
    return SaveProfile(remember, name, password);
}

template <class Twin>
int BasicNativePortal<Twin>::ReadUserInfo(char* name, size_t nameSize, char* password, size_t passwordSize) {
    state();
    return LoadProfile(name, nameSize, password, passwordSize);
}

template <class Twin> void BasicNativePortal<Twin>::downloadSaveFile(const char* name) {
    state().DownloadSaveFile(name);
}

template <class Twin> void BasicNativePortal<Twin>::uploadSaveFile(const char* name) {
    state().UploadSaveFile(name);
}

template <class Twin> void BasicNativePortal<Twin>::startTWLiveManager() {
    state().Start();
}

template <class Twin> void BasicNativePortal<Twin>::stopTWLiveManager() {
    if (State* running = State::Instance()) running->Stop();
}

template <class Twin> void BasicNativePortal<Twin>::startAlert(const std::string& message) {
    platform::RunLoop::main().performOnMainThread([message] { sharedSingleton()->showAlert(message); });
}

template <class Twin> void BasicNativePortal<Twin>::showAlert(const std::string& message) {
    const int32_t language = screen_ && screen_->isInTWLive() ? screen_->languageIndex() : languageIndex_;
    platform::AlertView::show(
        std::make_shared<platform::AlertView>("", message, &quietDelegate(), portalLanguage(language).ok));
}

template <class Twin> void BasicNativePortal<Twin>::reloadPage() {
    platform::RunLoop::main().performOnMainThread([] { sharedSingleton()->screen().reloadCurrentWebView(); });
}

template <class Twin> void BasicNativePortal<Twin>::avatarUploadEnded() {
    platform::RunLoop::main().performOnMainThread([] { sharedSingleton()->screen().endUploadingPhoto(); });
}

template class BasicNativePortal<PhoneTwin>;
template class BasicNativePortal<PadTwin>;

} // namespace twlive
