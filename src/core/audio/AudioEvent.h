#pragma once

#include "twf/event/CoreEvent.h"

#include <cstdint>
#include <string>
#include <utility>

namespace twf {
class EventManager;
}

namespace core {
namespace audio {

// The framework event that plays a soundpack event by name, without a place or at one. It is sent at
// once through the application's event manager; an event without a name is never sent.
class AudioEvent : public twf::CoreEvent {
public:
    static constexpr const char* kTypeName = "core::audio::AudioEvent";

    AudioEvent();
    explicit AudioEvent(std::string name);

    const char* GetSoundName() const { return name_.c_str(); }
    const std::string& GetName() const { return name_; }
    const float* GetPosition() const { return position_; }
    float GetX() const { return position_[0]; }
    float GetY() const { return position_[1]; }
    float GetZ() const { return position_[2]; }

    // Non-zero when a receiver took the event, or when it has no name (nothing is sent).
    int32_t PostAt(float x, float y, float z);
    int32_t PostAt(const float position[3]) { return PostAt(position[0], position[1], position[2]); }
    int32_t Post();

    // The type number the event manager gave the type; 0 before the first event with an application.
    static int32_t GetType() { return registeredType; }
    static int32_t RegisterType(twf::EventManager& events);

private:
    void Register();
    int32_t Send();

    static int32_t registeredType;
    std::string name_;
    float position_[3] = {0.0f, 0.0f, 0.0f};
};

} // namespace audio
} // namespace core
