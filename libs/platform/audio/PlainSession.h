#pragma once

#include "platform/audio/AudioOutput.h"

namespace platform {

// The session of a desktop machine: nothing interrupts it, nothing else claims the sound, and it
// has no categories to choose from.
class PlainSession : public AudioOutput {
public:
    void initializeSession(InterruptionListener, void*) override {}
    void setAmbientCategory() override {}
    void setSessionActive(bool) override {}
    bool otherAudioPlaying() const override { return false; }
};

} // namespace platform
