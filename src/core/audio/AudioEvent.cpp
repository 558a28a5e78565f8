#include "core/audio/AudioEvent.h"

namespace core {
namespace audio {
namespace {

IAudioEventSink* sink = nullptr;

} // namespace

void AudioEvent::SetSink(IAudioEventSink* newSink) {
    sink = newSink;
}

void AudioEvent::PostAt(float x, float y, float z) {
    if (name_.empty()) return;
    x_ = x;
    y_ = y;
    z_ = z;
    positional_ = true;
    if (sink) sink->Post(*this);
}

void AudioEvent::Post() {
    if (name_.empty()) return;
    positional_ = false;
    if (sink) sink->Post(*this);
}

} // namespace audio
} // namespace core
