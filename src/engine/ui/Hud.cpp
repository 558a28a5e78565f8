#include "engine/ui/Hud.h"

#include "twf/app/App.h"

namespace {

constexpr int32_t kReceiverPriority = 200;

} // namespace

Hud::Hud() {
    if (twf::App* app = twf::App::getInstance())
        app->getEventManager().addEventReceiver(this, kReceiverPriority, {});
}

Hud::~Hud() {
    if (twf::App* app = twf::App::getInstance()) app->getEventManager().removeEventReceiver(this);
}

std::string Hud::GetFieldText(const std::string& path) const {
    auto it = fieldTexts_.find(path);
    return it == fieldTexts_.end() ? std::string() : it->second;
}

void Hud::SetClipVisible(const std::string& path, bool visible) {
    if (visible)
        hiddenClips_.erase(path);
    else
        hiddenClips_.insert(path);
}
