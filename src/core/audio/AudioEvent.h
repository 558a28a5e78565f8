#pragma once

#include <string>
#include <utility>

namespace core {
namespace audio {

class AudioEvent;

// Where posted events go: the audio engine once it runs, a recorder in tests.
class IAudioEventSink {
public:
    virtual ~IAudioEventSink() = default;
    virtual void Post(const AudioEvent& event) = 0;
};

// One named sound event with a position. An event without a name is never posted.
class AudioEvent {
public:
    AudioEvent() = default;
    explicit AudioEvent(std::string name) : name_(std::move(name)) {}

    const std::string& GetName() const { return name_; }
    float GetX() const { return x_; }
    float GetY() const { return y_; }
    float GetZ() const { return z_; }

    bool IsPositional() const { return positional_; }

    // Posts the event at the position to the installed sink (none: dropped).
    void PostAt(float x, float y, float z);
    // Posts the event as a sound without a place in the world.
    void Post();

    // The process-wide sink; null removes it.
    static void SetSink(IAudioEventSink* sink);

private:
    std::string name_;
    float x_ = 0.0f;
    float y_ = 0.0f;
    float z_ = 0.0f;
    bool positional_ = true;
};

} // namespace audio
} // namespace core
