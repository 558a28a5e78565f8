/*
 * Turns the voices on the buses into 16-bit stereo. FillBuffer takes the driver lock and, while
 * active_ is set, Mix publishes the 3D parameters to the shared state, has the master bus fill a
 * 32-bit block and saturates that into the output. Parameters set between renders wait in
 * parameters_, so all voices of one mix see the same set. Init and the destructor free the shared
 * gather block, which resampling voices grow again on demand.
 */
#include "zel/driver/MixingDriver.h"

#include "zel/driver/MiniBus.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zel {
namespace {

constexpr int32_t kDriverVectorWords = 3;
constexpr int32_t kSampleMax = 32767;
constexpr int32_t kSampleMin = -32768;

} // namespace

MixingDriver::~MixingDriver() {
    FreeSharedBlocks();
}

void MixingDriver::Init() {
    ZelMutexLock hold(lock_);
    mixBlock_.clear();
    FreeSharedBlocks();
}

void MixingDriver::Update(float elapsedSeconds) {
    ZelMutexLock hold(lock_);
    if (MiniBusManager* buses = MiniBusManager::GetInstance()) buses->UpdateBuses(elapsedSeconds);
}

void MixingDriver::SetBusGain(int32_t flag, const BusGainCommand& command) {
    if (flag != 0) return;
    ZelMutexLock hold(lock_);
    if (MiniBusManager* buses = MiniBusManager::GetInstance()) buses->SetBusGain(command);
}

// Faces down negative z with y up. It takes no lock itself, unlike Set3DParameter.
void MixingDriver::SetDefaultOrientation() {
    const float at[kDriverVectorWords] = {0.0f, 0.0f, -1.0f};
    const float up[kDriverVectorWords] = {0.0f, 1.0f, 0.0f};
    std::memcpy(parameters_.listenerAt, at, sizeof(at));
    std::memcpy(parameters_.listenerUp, up, sizeof(up));
}

void MixingDriver::Set3DParameter(int32_t id, const void* values) {
    // The upper bound also keeps the default case inside storedOnly: id 24 gives index 17, the
    // last of its 18 entries.
    if (!values || id < 0 || id > kLastParameterId) return;
    ZelMutexLock hold(lock_);
    Global3DParameters& p = parameters_;
    auto copy = [values](void* target, size_t bytes) { std::memcpy(target, values, bytes); };
    switch (id) {
    case 0:
        copy(&p.dopplerFactor, sizeof(float));
        break;
    case 1:
        copy(&p.speedOfSound, sizeof(float));
        break;
    case 2:
        copy(&p.distanceModel, sizeof(int32_t));
        break;
    case 3:
        copy(&p.integerParameter, sizeof(int32_t));
        break;
    case 4:
        copy(p.listenerPosition, sizeof(p.listenerPosition));
        break;
    case 5:
        copy(p.listenerVelocity, sizeof(p.listenerVelocity));
        break;
    case 6: {
        // The six floats arrive as the at vector followed by the up vector.
        float orientation[2 * kDriverVectorWords];
        copy(orientation, sizeof(orientation));
        std::memcpy(p.listenerAt, orientation, sizeof(p.listenerAt));
        std::memcpy(p.listenerUp, orientation + kDriverVectorWords, sizeof(p.listenerUp));
        break;
    }
    default:
        copy(&p.storedOnly[id - Global3DParameters::kFirstStoredOnly], sizeof(float));
        break;
    }
}

Global3DParameters MixingDriver::Get3DParameters() {
    ZelMutexLock hold(lock_);
    return parameters_;
}

void MixingDriver::FillBuffer(int16_t* buffer, int32_t frames) {
    ZelMutexLock hold(lock_);
    if (active_) Mix(buffer, frames);
}

void MixingDriver::Mix(int16_t* out, int32_t frames) {
    if (frames <= 0) return;
    MixerState& shared = SharedMixerState();
    shared.parameters = parameters_;
    // A speed of 343.3 with a factor of 2 gives 171.65. A factor of zero or less is not divided
    // by; the plain speed is used.
    shared.dopplerSpeed = parameters_.dopplerFactor > 0.0f
                              ? parameters_.speedOfSound / parameters_.dopplerFactor
                              : parameters_.speedOfSound;
    const size_t samples = static_cast<size_t>(frames) * 2;
    if (mixBlock_.size() < samples) {
        try {
            mixBlock_.assign(samples, 0);
        } catch (const std::bad_alloc&) {
            mixBlock_ = decltype(mixBlock_)();
            return;
        }
    }
    // The master bus leaves the block as it is when it runs out of memory, so clearing it here
    // yields silence and not the previous mix.
    std::fill(mixBlock_.begin(), mixBlock_.begin() + static_cast<std::ptrdiff_t>(samples), 0);
    if (MiniBusManager* buses = MiniBusManager::GetInstance())
        if (MiniMasterBus* master = buses->GetMasterBus()) master->FillBuffer(mixBlock_.data(), frames);
    // Without the clamp a sum of 40000 would wrap to -25536; it becomes 32767.
    for (size_t i = 0; i < samples; ++i)
        out[i] = static_cast<int16_t>(std::clamp(mixBlock_[i], kSampleMin, kSampleMax));
}

} // namespace zel
