/*
 * Registers the audio event type with the application and sends events at once. The constructors
 * call Register, while Post and PostAt set the position and then call Send. The type number is
 * shared by all instances.
 */
#include "core/audio/AudioEvent.h"

#include "twf/app/App.h"
#include "twf/event/EventManager.h"

namespace core {
namespace audio {
int32_t AudioEvent::registeredType = 0;

AudioEvent::AudioEvent() {
    Register();
}

AudioEvent::AudioEvent(std::string name) : name_(std::move(name)) {
    Register();
}

void AudioEvent::Register() {
    flags = 0;
    twf::App* app = twf::App::getInstance();
    // Without an application the event takes the last known number, which may still be 0.
    type = static_cast<uint16_t>(app ? RegisterType(app->getEventManager()) : registeredType);
}

int32_t AudioEvent::RegisterType(twf::EventManager& events) {
    const int32_t number = events.registerEventType(registeredType, kTypeName, int32_t(sizeof(AudioEvent)));
    // The record owns its name: a queued copy would outlive it.
    events.markSendOnly(number);
    return number;
}

int32_t AudioEvent::Send() {
    twf::App* app = twf::App::getInstance();
    if (!app || registeredType == 0) return 0;
    // Set again, since the type may have been registered after this event was built.
    type = static_cast<uint16_t>(registeredType);
    return app->getEventManager().sendEvent(*this) ? 1 : 0;
}

int32_t AudioEvent::PostAt(float x, float y, float z) {
    if (name_.empty()) return 1;
    position_[0] = x;
    position_[1] = y;
    position_[2] = z;
    return Send();
}

int32_t AudioEvent::Post() {
    return PostAt(0.0f, 0.0f, 0.0f);
}

} // namespace audio
} // namespace core
