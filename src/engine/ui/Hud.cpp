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
