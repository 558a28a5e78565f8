/*
 * Sums the voices into one stereo block through a master bus and two auxiliary ones. On a render
 * the master's FillBuffer collects its own generators, then has the aux buses mix theirs and add
 * them, scaled by a faded Q14 gain, to the master's block. The manager routes generators and gain
 * commands under g_busMutex, while a bus guards its lists and fades with its own mutex. Locks nest
 * as manager before bus, master before aux, and bus before voice; new code must keep that order. A
 * gain command is heard only once UpdateBuses has advanced the fade.
 */
#include "zel/driver/MiniBus.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <strings.h>

namespace zel {
namespace {

constexpr int32_t kBusFractionBits = 14;
constexpr int32_t kChannels = 2;
constexpr const char* kAuxNames[] = {"AUX1", "AUX2"};

// Guards the manager's slot and serializes its operations.
std::mutex g_busMutex;
MiniBusManager* g_manager = nullptr;
std::atomic<int32_t> g_mixingRate{0};

// Adds the source block into the target, scaled by a Q14 gain.
void AddScaled(int32_t* target, const int32_t* source, int32_t samples, int32_t gain) {
    if (gain == MiniBus::kUnityGain) {
        for (int32_t i = 0; i < samples; ++i)
            target[i] += source[i];
        return;
    }
    // The product needs 64 bits: a summed sample of 300000 at half gain (8192) gives 2457600000,
    // past the 32-bit range, before the shift brings it to 150000.
    for (int32_t i = 0; i < samples; ++i)
        target[i] += static_cast<int32_t>((static_cast<int64_t>(source[i]) * gain) >> kBusFractionBits);
}

// Begins at the value reached so far, so a command that arrives mid-fade causes no jump. Without a
// duration the fade starts at its target.
void StartBusFade(Fade& fade, float gain, float seconds) {
    if (seconds > 0.0f) {
        fade.current = fade.Value();
    } else {
        fade.current = gain;
        seconds = 0.0f;
    }
    fade.target = gain;
    fade.elapsed = 0.0f;
    fade.duration = seconds;
    // Cleared even for an immediate change, because the Q14 gain is rewritten by AdvanceBusFade,
    // which skips finished fades.
    fade.done = false;
}

// Advances an unfinished fade and answers its Q14 gain; a finished one keeps the gain.
void AdvanceBusFade(Fade& fade, float seconds, int32_t& gain) {
    if (fade.done) return;
    fade.Advance(seconds);
    gain = static_cast<int32_t>(fade.Value() * MiniBus::kUnityGain);
}

} // namespace

int32_t BusKindOfName(const char* name) {
    if (!name) return kMasterBus;
    if (strcasecmp(name, kAuxNames[0]) == 0) return kAux1Bus;
    if (strcasecmp(name, kAuxNames[1]) == 0) return kAux2Bus;
    return kMasterBus;
}

void MiniBus::Attach(MinibusDataGeneratorInterface* generator) {
    ZelMutexLock hold(mutex_);
    generators_.push_back(generator);
}

bool MiniBus::Detach(int32_t generatorId) {
    ZelMutexLock hold(mutex_);
    const auto found = std::find_if(generators_.begin(), generators_.end(), [&](auto* generator) {
        return generator->GetGeneratorId() == generatorId;
    });
    if (found == generators_.end()) return false;
    generators_.erase(found);
    return true;
}

int32_t MiniBus::GetDryGain() {
    ZelMutexLock hold(mutex_);
    return dryGain_;
}

// The blocks only grow and are resized as a pair, so testing dry_ covers wet_ too.
bool MiniBus::MakeRoom(int32_t frames) {
    const size_t samples = static_cast<size_t>(frames) * kChannels;
    if (dry_.size() < samples) {
        try {
            dry_.assign(samples, 0);
            wet_.assign(samples, 0);
        } catch (const std::bad_alloc&) {
            // One of the two may have grown already; emptying both keeps their sizes equal and
            // makes the next call try again.
            dry_ = decltype(dry_)();
            wet_ = decltype(wet_)();
            return false;
        }
    }
    // Generators add to what they find, so the part in use has to start from zero on each call.
    std::fill(dry_.begin(), dry_.begin() + static_cast<std::ptrdiff_t>(samples), 0);
    std::fill(wet_.begin(), wet_.begin() + static_cast<std::ptrdiff_t>(samples), 0);
    return true;
}

void MiniBus::GenerateInto(int32_t* block, int32_t frames) {
    const int32_t rate = MiniBusManager::GetMixingRate();
    for (MinibusDataGeneratorInterface* generator : generators_)
        generator->Generate(block, frames, rate);
}

void MiniAuxBus::Update(float elapsedSeconds) {
    ZelMutexLock hold(mutex_);
    AdvanceBusFade(dryFade_, elapsedSeconds, dryGain_);
    AdvanceBusFade(wetFade_, elapsedSeconds, wetGain_);
}

void MiniAuxBus::StartFade(int32_t kind, float dryGain, float wetGain, float seconds) {
    ZelMutexLock hold(mutex_);
    if (kind == kBusDryGain || kind == kBusBothGains) StartBusFade(dryFade_, dryGain, seconds);
    if (kind == kBusWetGain || kind == kBusBothGains) StartBusFade(wetFade_, wetGain, seconds);
}

void MiniAuxBus::FillBuffer(int32_t* masterDry, int32_t*, int32_t frames) {
    ZelMutexLock hold(mutex_);
    if (!MakeRoom(frames)) return;
    // Runs even at zero gain, so the voices keep consuming their data while the bus is silent.
    GenerateInto(dry_.data(), frames);
    // No effect is attached, so nothing reaches the master's wet block.
    if (dryGain_ != 0) AddScaled(masterDry, dry_.data(), frames * kChannels, dryGain_);
}

void MiniMasterBus::FillBuffer(int32_t* out, int32_t frames) {
    if (frames <= 0) return;
    ZelMutexLock hold(mutex_);
    if (!MakeRoom(frames)) return;
    GenerateInto(dry_.data(), frames);
    // The aux buses add to the dry block after the master's own voices. The sum is not clamped
    // here; MixingDriver::Mix saturates it.
    for (MiniAuxBus* bus : aux_)
        bus->FillBuffer(dry_.data(), wet_.data(), frames);
    for (int32_t i = 0; i < frames * kChannels; ++i)
        out[i] = dry_[i] + wet_[i];
}

void MiniMasterBus::AddAux(MiniAuxBus* bus) {
    ZelMutexLock hold(mutex_);
    aux_.push_back(bus);
}

void MiniMasterBus::RemoveAux(MiniAuxBus* bus) {
    ZelMutexLock hold(mutex_);
    aux_.erase(std::remove(aux_.begin(), aux_.end(), bus), aux_.end());
}

MiniBusManager* MiniBusManager::GetInstance() {
    std::lock_guard<std::mutex> hold(g_busMutex);
    if (g_manager) return g_manager;
    auto* manager = new MiniBusManager();
    if (!manager) return nullptr;
    manager->master_ = new MiniMasterBus();
    if (!manager->master_) {
        delete manager;
        return nullptr;
    }
    for (int32_t kind : {kAux1Bus, kAux2Bus}) {
        auto* bus = new MiniAuxBus(kind);
        // A kind left without a bus is tolerated: AttachSource then puts its generators on the
        // master.
        if (!bus) continue;
        manager->master_->AddAux(bus);
        manager->aux_.push_back(bus);
    }
    g_manager = manager;
    return g_manager;
}

void MiniBusManager::Destroy() {
    std::lock_guard<std::mutex> hold(g_busMutex);
    delete g_manager;
    g_manager = nullptr;
}

MiniBusManager::~MiniBusManager() {
    for (MiniAuxBus* bus : aux_) {
        // Unhooked first, so the master holds no pointer to a deleted bus.
        if (master_) master_->RemoveAux(bus);
        delete bus;
    }
    delete master_;
}

void MiniBusManager::SetMixingRate(int32_t rate) {
    g_mixingRate = rate;
}

int32_t MiniBusManager::GetMixingRate() {
    return g_mixingRate;
}

// Takes no lock of its own; SetBusGain calls it with g_busMutex held.
MiniAuxBus* MiniBusManager::FindAuxBus(const char* name) {
    const int32_t kind = BusKindOfName(name);
    for (MiniAuxBus* bus : aux_)
        if (kind != kMasterBus && bus->GetId() == kind) return bus;
    return nullptr;
}

// Stops at the first match, since AttachSource detaches before it attaches and so keeps a
// generator on one bus at most.
void MiniBusManager::DetachLocked(int32_t generatorId) {
    if (master_->Detach(generatorId)) return;
    for (MiniAuxBus* bus : aux_)
        if (bus->Detach(generatorId)) return;
}

void MiniBusManager::AttachSource(int32_t kind, MinibusDataGeneratorInterface* generator) {
    if (!generator) return;
    std::lock_guard<std::mutex> hold(g_busMutex);
    DetachLocked(generator->GetGeneratorId());
    for (MiniAuxBus* bus : aux_) {
        if (bus->GetId() == kind) {
            bus->Attach(generator);
            return;
        }
    }
    master_->Attach(generator);
}

void MiniBusManager::DetachSource(MinibusDataGeneratorInterface* generator) {
    if (!generator) return;
    std::lock_guard<std::mutex> hold(g_busMutex);
    DetachLocked(generator->GetGeneratorId());
}

void MiniBusManager::UpdateBuses(float elapsedSeconds) {
    std::lock_guard<std::mutex> hold(g_busMutex);
    for (MiniAuxBus* bus : aux_)
        bus->Update(elapsedSeconds);
}

void MiniBusManager::SetBusGain(const BusGainCommand& command) {
    std::lock_guard<std::mutex> hold(g_busMutex);
    // A name without an aux bus, null included, is ignored, so the master's gain cannot be changed
    // this way.
    if (MiniAuxBus* bus = FindAuxBus(command.busName))
        bus->StartFade(command.kind, command.dryGain, command.wetGain, command.fadeSeconds);
}

} // namespace zel
