/*
 * Fills in an event with its registered type and a bounded name, then queues it on the
 * application's event manager.
 */
#include "engine/ui/ScriptEvent.h"

#include "twf/app/App.h"

namespace engine {
namespace swf {

// The text starts zeroed, so a null name leaves it empty and a longer one is cut to 47 characters.
ScriptEvent::ScriptEvent(int32_t number, const char* name) : twf::CoreEvent(), value(number), text() {
    if (twf::App* app = twf::App::getInstance()) type = uint16_t(GetType(app->getEventManager()));
    flags = 0;
    // The last byte stays the terminator.
    if (name) std::strncpy(text, name, kTextSize - 1);
}

void ScriptEvent::Post() const {
    if (twf::App* app = twf::App::getInstance()) app->getEventManager().postEvent(*this);
}

} // namespace swf
} // namespace engine
