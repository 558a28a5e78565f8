#pragma once

#include "platform/audio/ScriptedAudioOutput.h"

#include <memory>

namespace zeltest {

// Puts a scripted output unit in place for the scope: it renders only when the test pulls, so no render
// thread runs beside the test (nor allocates while the test counts allocations).
class ScriptedOutputScope {
public:
    explicit ScriptedOutputScope(
        double rate = platform::ScriptedAudioOutput::kDefaultRate,
        float bufferSeconds = platform::ScriptedAudioOutput::kDefaultBufferDuration) {
        auto output = std::make_unique<platform::ScriptedAudioOutput>();
        output->setHardwareSampleRate(rate);
        output->setHardwareBufferDuration(bufferSeconds);
        output_ = output.get();
        previous_ = platform::installAudioOutput(std::move(output));
    }
    ~ScriptedOutputScope() { platform::installAudioOutput(std::move(previous_)); }
    ScriptedOutputScope(const ScriptedOutputScope&) = delete;
    ScriptedOutputScope& operator=(const ScriptedOutputScope&) = delete;

    platform::ScriptedAudioOutput& output() { return *output_; }

private:
    platform::ScriptedAudioOutput* output_ = nullptr;
    std::unique_ptr<platform::AudioOutput> previous_;
};

} // namespace zeltest
