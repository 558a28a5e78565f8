#include "engine/ui/MenuManager.h"

#include "engine/ui/LoadingNatives.h"
#include "twf/app/App.h"

namespace {

constexpr int32_t kReceiverPriority = 200;
constexpr char kLoadingMovie[] = "Loading";

twf::EventManager* events() {
    twf::App* app = twf::App::getInstance();
    return app ? &app->getEventManager() : nullptr;
}

} // namespace

MenuManager::MenuManager() {
    if (twf::EventManager* manager = events()) manager->addEventReceiver(this, kReceiverPriority, {});
}

MenuManager::~MenuManager() {
    if (twf::EventManager* manager = events()) manager->removeEventReceiver(this);
}

// There is no movie to load.
bool MenuManager::RootLoadSwf(const std::string& name) {
    if (name == kLoadingMovie) loadingScreenWaiting_ = true;
    return false;
}

void MenuManager::RootUnLoadSwf(const std::string& name) {
    if (name == kLoadingMovie) loadingScreenWaiting_ = false;
}

// The loading movie, once shown, lets loading go on past the wait for the player.
void MenuManager::Update(int32_t) {
    if (!loadingScreenWaiting_) return;
    loadingScreenWaiting_ = false;
    NativeSkipNextLoadingStep();
}
