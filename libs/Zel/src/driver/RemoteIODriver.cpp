/*
 * Feeds the device's output unit with the engine's stereo mix and keeps that unit running. The
 * unit's render callback enters Render, which mixes directly or through Resample and then applies
 * a requested fade. Starting is split in two: a step under lock_ leaves a PendingStart, and
 * StartUnit acts on it once the lock is released. While restartPending_ is set the callback writes
 * silence without locking, and Update renders into a scratch buffer if the driver is active.
 * Interruption flags set by the listener and by Resume decide which retry path Update takes.
 */
#include "zel/driver/RemoteIODriver.h"

#include "platform/audio/AudioOutput.h"
#include "zel/driver/MiniBus.h"
#include "zel/driver/MixingDriverSource.h"

#include <algorithm>
#include <new>

namespace zel {
namespace {

constexpr int32_t kRemoteFractionBits = 14;
constexpr int32_t kUnity = 1 << kRemoteFractionBits; // Q14 1.0
constexpr int32_t kRemoteFractionMask = kUnity - 1;
constexpr int32_t kBytesPerFrame = 4;
constexpr int32_t kScratchGranule = 15; // scratch renders are whole multiples of 16 frames

} // namespace

RemoteIODriver::RemoteIODriver(platform::AudioOutput& output) : output_(output) {}

RemoteIODriver::~RemoteIODriver() {
    Shutdown();
}

DriverInterface* CreateDriver() {
    auto* driver = new RemoteIODriver(platform::audioOutput());
    // A failed set-up or first start still yields a driver. It stays inactive, so
    // CreateDriverSource returns null until a retry from Update succeeds.
    driver->Init();
    return driver;
}

void RemoteIODriver::Init() {
    MixingDriver::Init();
    PendingStart pending = PendingStart::None;
    {
        ZelMutexLock hold(lock_);
        SharedMixerState().engineRate = kEngineRate;
        MiniBusManager::SetMixingRate(kEngineRate);
        MiniBusManager::GetInstance();
        Reset3DParameters();
        SetDefaultOrientation();
        if (SetUpOutputUnit()) pendingStart_ = PendingStart::FirstStart;
        float period = output_.hardwareBufferDuration();
        if (resampling_) period *= static_cast<float>(hardwareRate_ / kEngineRate);
        callbackPeriod_ = static_cast<int32_t>(period * kUnity);
        SharedMixerState().callbackPeriod = callbackPeriod_;
        pending = TakePendingStart();
    }
    StartUnit(pending);
}

DriverCallbackSourceInterface* RemoteIODriver::CreateDriverSource(const RawSourceParams& format,
                                                                  const int32_t* bufferCount) {
    ZelMutexLock hold(lock_);
    if (!active_) return nullptr;
    MiniBusManager* buses = MiniBusManager::GetInstance();
    if (!buses) return nullptr;
    auto* source = new MixingDriverSource(format, bufferCount, nextSourceNumber_);
    if (!source) return nullptr;
    source->Init();
    ++nextSourceNumber_;
    buses->AttachSource(kMasterBus, source);
    return source;
}

void RemoteIODriver::DestroyDriverSource(DriverCallbackSourceInterface* source) {
    if (!source) return;
    ZelMutexLock hold(lock_);
    auto* voice = static_cast<MixingDriverSource*>(source);
    // Rendering mixes under this same lock, so detaching before the delete leaves no moment at
    // which a bus could pull a destroyed voice.
    if (MiniBusManager* buses = MiniBusManager::GetInstance()) buses->DetachSource(voice);
    delete voice;
}

bool RemoteIODriver::SetUpOutputUnit() {
    if (!needsSetUp_) return false;
    // Set before the unit is opened, so a callback that arrives before StartUnit has recorded
    // success plays silence. If opening fails, needsSetUp_ is still true as well and Update can
    // try again.
    restartPending_ = true;
    output_.initializeSession(&RemoteIODriver::InterruptionListener, this);
    output_.setAmbientCategory();
    output_.setSessionActive(true);
    hardwareRate_ = output_.hardwareSampleRate();
    // The hardware rate is cut to whole hertz first, so a mere fraction above the engine rate does
    // not turn resampling on.
    resampling_ = static_cast<int32_t>(hardwareRate_) != kEngineRate;
    return output_.openUnit(&RemoteIODriver::RenderCallback, this);
}

RemoteIODriver::PendingStart RemoteIODriver::TakePendingStart() {
    const PendingStart pending = pendingStart_;
    // Stays true until StartUnit records the outcome; meanwhile StartAgain and RetrySetUp will not
    // begin another start.
    if (pending != PendingStart::None) startRunning_ = true;
    pendingStart_ = PendingStart::None;
    return pending;
}

// The render thread takes the lock while the output holds its own, so the unit starts without it;
// until the outcome is recorded the render callback plays silence without the lock.
void RemoteIODriver::StartUnit(PendingStart pending) {
    if (pending == PendingStart::None) return;
    const bool started = output_.startUnit();
    const bool setUp = pending != PendingStart::Restart;
    // needsSetUp_ is still true here, so the next attempt opens the unit anew. A failed restart
    // keeps its unit open and needs only another start.
    if (setUp && !started) output_.closeUnit();
    ZelMutexLock hold(lock_);
    startRunning_ = false;
    if (!started) {
        if (pending != PendingStart::FirstStart) CountStartFailure();
        return;
    }
    if (setUp) {
        active_ = true;
        needsSetUp_ = false;
    } else {
        rampInRequested_ = true;
    }
    // Reached on success only: after a failed restart the flag stays set, so the callback keeps
    // playing silence and RetrySetUp can ask for another start.
    restartPending_ = false;
}

void RemoteIODriver::Shutdown() {
    bool running = false;
    {
        ZelMutexLock hold(lock_);
        running = active_;
        // Clearing the flag under the lock makes a second call, such as the destructor's after an
        // explicit Shutdown, skip closing the unit.
        active_ = false;
    }
    // The render thread takes the lock, so the unit is stopped without it.
    if (running) output_.closeUnit();
}

void RemoteIODriver::Suspend() {
    ZelMutexLock hold(lock_);
    // This is only a request: ApplyRamps carries it out over one whole render and then sets
    // silenced_.
    rampOutRequested_ = true;
}

void RemoteIODriver::Resume() {
    ZelMutexLock hold(lock_);
    rampInRequested_ = true;
    if (interrupted_) {
        // If nothing has marked the interruption as ended, Resume does so, which lets Update count
        // restart ticks. Otherwise it sets resumePending_, which the listener requires before it
        // restarts the unit itself.
        if (interruptionEnded_) resumePending_ = true;
        interruptionEnded_ = true;
    }
}

bool RemoteIODriver::IsActive() {
    ZelMutexLock hold(lock_);
    return active_;
}

int32_t RemoteIODriver::GetCallbackPeriod() {
    ZelMutexLock hold(lock_);
    return callbackPeriod_;
}

void RemoteIODriver::RenderCallback(void* driver, int16_t* frames, int32_t frameCount) {
    auto* self = static_cast<RemoteIODriver*>(driver);
    if (self->restartPending_.load()) {
        std::fill(frames, frames + static_cast<ptrdiff_t>(frameCount) * 2, 0);
        return;
    }
    ZelMutexLock hold(self->lock_);
    self->Render(frames, frameCount);
}

void RemoteIODriver::Render(int16_t* out, int32_t frames) {
    if (frames <= 0) return;
    if (!active_ || silenced_) {
        std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0);
        // This render stays silent and only lifts silenced_; the request is kept so that
        // ApplyRamps fades in the next render from zero. Mix is not called on this path, so it
        // does not move the voices on.
        if (rampInRequested_) silenced_ = false;
        return;
    }
    if (resampling_)
        Resample(out, frames);
    else
        Mix(out, frames);
    ApplyRamps(out, frames);
}

void RemoteIODriver::Resample(int16_t* out, int32_t frames) {
    // Zero means there is no block yet, so one is built with this render's frame count. Later
    // renders refill it at that size, whatever their own count. After a failed allocation the
    // value is -1, which is not retried until a fade-out sets it back to zero.
    if (resampleBytes_ == 0) {
        resamplePosition_ = 0;
        try {
            resampleBlock_.assign(static_cast<size_t>(frames) * 2, 0);
            resampleBytes_ = frames * kBytesPerFrame;
            Mix(resampleBlock_.data(), frames);
        } catch (const std::bad_alloc&) {
            resampleBytes_ = -1;
        }
    }
    if (resampleBytes_ <= 0) {
        std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0);
        return;
    }
    // Engine frames per hardware frame in Q14: hardware running at twice the engine rate gives
    // 8192, half a frame per output frame.
    const int32_t step = (kEngineRate * kUnity) / static_cast<int32_t>(hardwareRate_);
    const int32_t blockFrames = resampleBytes_ / kBytesPerFrame;
    const int32_t end = blockFrames << kRemoteFractionBits;
    const int16_t* block = resampleBlock_.data();
    for (int32_t i = 0; i < frames; ++i) {
        const int32_t k = resamplePosition_ >> kRemoteFractionBits;
        const int32_t f = resamplePosition_ & kRemoteFractionMask;
        // Interpolates from the held frame towards frame k by the fraction f. With 100 held, 200
        // in the block and f = 8192, the result is 100 + ((100 * 8192) >> 14) = 150.
        out[2 * i] =
            static_cast<int16_t>(heldLeft_ + (((block[2 * k] - heldLeft_) * f) >> kRemoteFractionBits));
        out[2 * i + 1] =
            static_cast<int16_t>(heldRight_ + (((block[2 * k + 1] - heldRight_) * f) >> kRemoteFractionBits));
        resamplePosition_ += step;
        // Once the position leaves frame k, that frame becomes the starting point of the next
        // interpolation. Holding it outside the block lets the interpolation run on after a refill
        // overwrites the samples.
        if ((resamplePosition_ >> kRemoteFractionBits) != k) {
            heldLeft_ = block[2 * k];
            heldRight_ = block[2 * k + 1];
        }
        // The block can run out in the middle of a render, so it is refilled inside the loop.
        // Keeping the fraction carries the phase into the new block.
        if (resamplePosition_ >= end) {
            Mix(resampleBlock_.data(), blockFrames);
            resamplePosition_ &= kRemoteFractionMask;
        }
    }
}

void RemoteIODriver::ApplyRamps(int16_t* out, int32_t frames) {
    int32_t gain = 0;
    int32_t step = 0;
    // A waiting fade-in takes precedence and also drops a waiting fade-out.
    if (rampInRequested_) {
        rampInRequested_ = false;
        rampOutRequested_ = false;
        // The fade spans exactly this render. With 512 frames the step is 32, so the gain runs
        // from 0 to 16352 and the next render plays at full level.
        step = kUnity / frames;
    } else if (rampOutRequested_) {
        rampOutRequested_ = false;
        gain = kUnity;
        step = -kUnity / frames;
    } else {
        return;
    }
    const bool fadingOut = step < 0;
    for (int32_t i = 0; i < frames; ++i) {
        out[2 * i] = static_cast<int16_t>((out[2 * i] * gain) >> kRemoteFractionBits);
        out[2 * i + 1] = static_cast<int16_t>((out[2 * i + 1] * gain) >> kRemoteFractionBits);
        gain += step;
    }
    if (fadingOut) {
        silenced_ = true;
        // Forces Resample to build a fresh block after the silence, and the zeroed held frame
        // makes its interpolation start from silence.
        resampleBytes_ = 0;
        heldLeft_ = 0;
        heldRight_ = 0;
    }
}

void RemoteIODriver::InterruptionListener(void* driver, int32_t state) {
    auto* self = static_cast<RemoteIODriver*>(driver);
    bool stop = false;
    PendingStart pending = PendingStart::None;
    {
        ZelMutexLock hold(self->lock_);
        if (state == platform::AudioOutput::kInterruptionBegins) {
            self->restartTicks_ = 0;
            if (self->interrupted_) {
                ++self->nestedInterruptions_;
            } else {
                self->interrupted_ = true;
                self->restartTimer_ = 0.0f;
                self->output_.setSessionActive(false);
                // With a restart pending the callback is already playing silence and the unit may
                // not be running, so there is nothing to stop.
                stop = self->active_ && !self->restartPending_.load();
            }
        } else {
            self->interruptionEnded_ = true;
            if (self->resumePending_ && --self->nestedInterruptions_ == 0) self->RestartAfterInterruption();
        }
        pending = self->TakePendingStart();
    }
    // The render thread takes the lock, so the unit is stopped without it.
    if (stop) self->output_.stopUnit();
    self->StartUnit(pending);
}

void RemoteIODriver::RestartAfterInterruption() {
    // The interruption state is cleared even when no restart follows, so Update goes back to
    // RetrySetUp instead of counting ticks.
    interrupted_ = false;
    interruptionEnded_ = false;
    resumePending_ = false;
    nestedInterruptions_ = 0;
    if (!active_ || startFailures_ > kMaxStartFailures) return;
    output_.setAmbientCategory();
    output_.setSessionActive(true);
    setUpTimer_ = 0.0f;
    StartAgain();
}

void RemoteIODriver::StartAgain() {
    if (startRunning_ || pendingStart_ != PendingStart::None) return;
    restartPending_ = true;
    pendingStart_ = PendingStart::Restart;
}

void RemoteIODriver::CountStartFailure() {
    if (++startFailures_ == kFailuresBeforeCategoryAgain) output_.setAmbientCategory();
}

void RemoteIODriver::RenderScratch(float elapsedSeconds) {
    // Rounds up to a multiple of 16 by filling the low four bits of n - 1: 735 frames become (734
    // | 15) + 1 = 736, and 736 stays 736. Zero frames give (-1 | 15) + 1 = 0 and return below.
    const int32_t frames =
        ((static_cast<int32_t>(elapsedSeconds * static_cast<double>(kEngineRate)) - 1) | kScratchGranule) + 1;
    if (frames <= 0) return;
    const size_t samples = static_cast<size_t>(frames) * 2;
    if (scratch_.size() < samples) scratch_.resize(samples);
    Render(scratch_.data(), frames);
}

void RemoteIODriver::Update(float elapsedSeconds) {
    PendingStart pending = PendingStart::None;
    {
        ZelMutexLock hold(lock_);
        if (active_ && (interruptionEnded_ || restartPending_.load() || needsSetUp_))
            RenderScratch(elapsedSeconds);
        if (!interruptionEnded_ || needsSetUp_)
            RetrySetUp(elapsedSeconds);
        else
            CountRestartTicks(elapsedSeconds);
        if (MiniBusManager* buses = MiniBusManager::GetInstance()) buses->UpdateBuses(elapsedSeconds);
        pending = TakePendingStart();
    }
    StartUnit(pending);
}

void RemoteIODriver::RetrySetUp(float elapsedSeconds) {
    setUpTimer_ += elapsedSeconds;
    if (startFailures_ > kMaxStartFailures) return;
    if (needsSetUp_ && setUpTimer_ >= kRetrySeconds) {
        setUpTimer_ = 0.0f;
        // The timer has already been reset, so other audio or a running start puts the attempt off
        // by another full interval without counting as a failure.
        if (output_.otherAudioPlaying() || startRunning_) return;
        if (SetUpOutputUnit())
            pendingStart_ = PendingStart::RetriedSetUp;
        else
            CountStartFailure();
    } else if (active_ && restartPending_.load() && setUpTimer_ >= kRetrySeconds) {
        setUpTimer_ = 0.0f;
        StartAgain();
    }
}

void RemoteIODriver::CountRestartTicks(float elapsedSeconds) {
    restartTimer_ += elapsedSeconds;
    // The comparison is strict and the remainder is dropped. With updates of 0.2 s a tick falls on
    // every third one, at 0.6 s, so the restart comes after nine updates, about 1.8 s.
    if (restartTimer_ > kRestartTickSeconds) {
        restartTimer_ = 0.0f;
        if (++restartTicks_ == kRestartTicks) {
            restartTicks_ = 0;
            RestartAfterInterruption();
        }
    }
}

} // namespace zel
