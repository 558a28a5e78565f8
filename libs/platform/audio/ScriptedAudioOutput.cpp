/*
 * Plays the audio unit without a thread or a clock: a render happens inside pull, on the caller's
 * thread, and only between a successful startUnit and the next stop or close. openUnit stores the
 * callback that startUnit requires and pull calls.
 */
#include "platform/audio/ScriptedAudioOutput.h"

namespace platform {

std::vector<int16_t> ScriptedAudioOutput::pull(int32_t frames) {
    if (!running_ || frames <= 0) return {};
    std::vector<int16_t> samples(static_cast<size_t>(frames) * kChannels, 0);
    callback_(reference_, samples.data(), frames);
    return samples;
}

void ScriptedAudioOutput::interrupt(int32_t state) {
    if (listener_) listener_(listenerReference_, state);
}

void ScriptedAudioOutput::initializeSession(InterruptionListener listener, void* reference) {
    listener_ = listener;
    listenerReference_ = reference;
}

bool ScriptedAudioOutput::openUnit(RenderCallback callback, void* reference) {
    // Attempts are counted before the outcome is known, so failed ones count too. After
    // failSetUps(2), two calls return false and the third opens.
    ++setUpAttempts_;
    if (failingSetUps_ > 0) {
        --failingSetUps_;
        return false;
    }
    callback_ = callback;
    reference_ = reference;
    return true;
}

bool ScriptedAudioOutput::startUnit() {
    ++startAttempts_;
    if (startHook_) startHook_();
    // A start without an open unit fails here and leaves the count of scripted failures as it was.
    if (!callback_) return false;
    if (failingStarts_ > 0) {
        --failingStarts_;
        return false;
    }
    running_ = true;
    return true;
}

void ScriptedAudioOutput::closeUnit() {
    running_ = false;
    callback_ = nullptr;
    reference_ = nullptr;
}

} // namespace platform
