/*
 * Carries a command from a Flash script, with an argument, a number and an optional text, through
 * the app's event manager.
 */
#include "engine/ui/FlashScriptCommandEvent.h"

#include "twf/app/App.h"

namespace engine {
namespace swf {

namespace {

// Copies at most size - 1 characters and zero-fills the rest of the field.
void copyCut(char* field, size_t size, const char* value) {
    // strncpy writes no closing null when the value fills the space, so the zeroed last byte is
    // what ends the text: a field of 4 holds "menus" as "men". A null value leaves the field
    // empty.
    std::memset(field, 0, size);
    if (value) std::strncpy(field, value, size - 1);
}

} // namespace

FlashScriptCommandEvent::FlashScriptCommandEvent()
    : twf::CoreEvent(), command(), argument(), value(0), text() {}

FlashScriptCommandEvent::FlashScriptCommandEvent(const char* commandText, const char* argumentText,
                                                 int32_t number)
    : FlashScriptCommandEvent() {
    // The event type comes from the app's event manager, so the app must exist before the event is
    // built; creating it later does not fill the type in.
    if (twf::App* app = twf::App::getInstance()) type = uint16_t(GetType(app->getEventManager()));
    flags = 0;
    copyCut(command, sizeof(command), commandText);
    copyCut(argument, sizeof(argument), argumentText);
    value = number;
}

void FlashScriptCommandEvent::SetText(const char* textValue) {
    copyCut(text, sizeof(text), textValue);
}

void FlashScriptCommandEvent::Post() const {
    if (twf::App* app = twf::App::getInstance()) app->getEventManager().postEvent(*this);
}

void FlashScriptCommandEvent::Send() {
    if (twf::App* app = twf::App::getInstance()) app->getEventManager().sendEvent(*this);
}

} // namespace swf
} // namespace engine
