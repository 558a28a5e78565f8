// The core's tick of the emitters, with the group and master gains and the global 3D parameters.
#include "zel/core/EmitterObj.h"
#include "zel/core/PriorityBankManager.h"
#include "zel/core/ZelEngineInternal.h"
#include "zel/driver/DriverInterface.h"

#include <algorithm>
#include <cstring>

namespace zel {
namespace {

// A fade started with no time still lands at the next tick.
constexpr float kLeastFade = 0.001f;

// The first of the ids that index globals_, in table order. Ids 2 and 3 hold integer words; the
// reset writes those two apart from the float table.
enum GlobalParameterId : int32_t { kDopplerFactor = 0, kSpeedOfSound, kDistanceModel, kIntegerParameter };

// The gain of an emitter's group: one without a group takes the master gain alone.
float GroupGain(int32_t group, const float* combined, float master) {
    return group >= 0 && group < ZelEngineInternal::kGroupCount ? combined[group] : master;
}

// Copies the bits without converting the value, so 1.0f is stored as 0x3F800000, not as 1.
uint32_t Word(float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

} // namespace

void ZelEngineInternal::ResetGlobal3DParameters() {
    // Listener position, velocity and orientation start at zero.
    const float floats[kGlobalParameterCount] = {
        1.0f, 343.3f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  0.96f, 0.355f, 0.555f, 40.0f,   -0.5f, -0.1f,
        0.0f, 0.025f, 5.0f, 1.0f, 0.0f, 3.0f, 12.0f, 6.0f,  0.0f,   0.2f,   1500.0f, 1.0f};
    constexpr int32_t kDefaultDistanceModel = 2;
    for (int32_t id = 0; id < kGlobalParameterCount; ++id) {
        // Only the first word gets a default and the other five become zero. The changed flag
        // stays false, so defaults are not sent to the driver until someone sets the parameter.
        globals_[id] = GlobalParameter{{Word(floats[id])}, false};
    }
    globals_[kDistanceModel].words[0] = kDefaultDistanceModel;
    globals_[kIntegerParameter].words[0] = 0;
}

void ZelEngineInternal::SetGlobal3DParameter(int32_t id, const void* values, int32_t words) {
    if (id < 0 || id >= kGlobalParameterCount || words < 1 || words > kGlobalParameterWords) return;
    ZelMutexLock hold(coreMutex_);
    // Words past the given count keep their earlier values, yet the driver is later handed the
    // whole array.
    std::memcpy(globals_[id].words, values, static_cast<size_t>(words) * sizeof(uint32_t));
    globals_[id].changed = true;
}

void ZelEngineInternal::GetGlobal3DParameter(int32_t id, void* values, int32_t words) {
    if (id < 0 || id >= kGlobalParameterCount || words < 1 || words > kGlobalParameterWords) return;
    ZelMutexLock hold(coreMutex_);
    std::memcpy(values, globals_[id].words, static_cast<size_t>(words) * sizeof(uint32_t));
}

// Needs a driver, which the tick checks first. Without one the changed flags stay set, so values
// stored early are sent on the first tick that has a driver.
void ZelEngineInternal::ApplyGlobal3DParameters() {
    for (int32_t id = 0; id < kGlobalParameterCount; ++id) {
        if (!globals_[id].changed) continue;
        driver_->Set3DParameter(id, globals_[id].words);
        globals_[id].changed = false;
    }
}

void ZelEngineInternal::SetMasterGain(float gain, float fadeSeconds) {
    ZelMutexLock hold(coreMutex_);
    masterFade_.Start(std::clamp(gain, 0.0f, 1.0f), fadeSeconds + kLeastFade);
}

// Bit n of the mask selects group n: a mask of 5 starts fades on groups 0 and 2 and leaves the
// others running as they were.
void ZelEngineInternal::SetGroupGain(uint32_t mask, float gain, float fadeSeconds) {
    ZelMutexLock hold(coreMutex_);
    for (int32_t group = 0; group < kGroupCount; ++group)
        if (mask & (1u << group))
            groupFades_[group].Start(std::clamp(gain, 0.0f, 1.0f), fadeSeconds + kLeastFade);
}

float ZelEngineInternal::GetCombinedGain(int32_t group) {
    ZelMutexLock hold(coreMutex_);
    return GroupGain(group, combined_, masterValue_);
}

// The master fade moves first, because each group's product uses this tick's master value. A
// master at 0.5 and a group at 0.5 give 0.25.
void ZelEngineInternal::AdvanceGains(float elapsedSeconds) {
    masterFade_.Advance(elapsedSeconds);
    masterValue_ = masterFade_.Value();
    for (int32_t group = 0; group < kGroupCount; ++group) {
        groupFades_[group].Advance(elapsedSeconds);
        combined_[group] = masterValue_ * groupFades_[group].Value();
    }
}

void ZelEngineInternal::UpdateEmitters(float elapsedSeconds) {
    float combined[kGroupCount];
    float master;
    {
        ZelMutexLock hold(coreMutex_);
        // Returning before the gains advance freezes the fades, which go on from the same point
        // after the resumption.
        if (suspension_ > 0) return;
        // After a stall of 0.5 s the driver, fades and emitters move on by only 0.1 s; a negative
        // time counts as zero.
        elapsedSeconds = std::clamp(elapsedSeconds, 0.0f, kLongestTick);
        if (driver_) {
            ApplyGlobal3DParameters();
            driver_->Update(elapsedSeconds);
        }
        AdvanceGains(elapsedSeconds);
        // The emitters work from this copy, so the core mutex is free during their updates and one
        // tick uses the same gains throughout.
        std::copy(std::begin(combined_), std::end(combined_), combined);
        master = masterValue_;
    }
    {
        ZelWriteLock hold(emitterLock_);
        AdoptNewEmitters();
    }
    {
        ZelReadLock hold(emitterLock_);
        for (const auto& entry : emitters_) {
            EmitterObj* emitter = entry.second;
            ZelMutexLock object(emitter->mutex);
            const int32_t group = emitter->group;
            emitter->groupGain = GroupGain(group, combined, master);
            emitter->Update(elapsedSeconds);
        }
        // Emitters are only collected here, since erasing needs the write lock and would upset the
        // loop over the map.
        for (const auto& entry : emitters_) {
            ZelMutexLock object(entry.second->mutex);
            if (entry.second->IsReleasable()) releaseList_.push_back(entry.second);
        }
        banks_->Update();
    }
    if (releaseList_.empty()) return;
    // The read lock has been let go by now; the lock is not reentrant, so taking it for writing
    // any sooner would wait forever.
    ZelWriteLock hold(emitterLock_);
    for (auto it = releaseList_.rbegin(); it != releaseList_.rend(); ++it) {
        emitters_.erase((*it)->GetId());
        ReleaseEmitter(*it);
    }
    releaseList_.clear();
}

} // namespace zel
