// The engine's public operations on emitters, gains, the listener and the banks.
#include "zel/core/EmitterObj.h"
#include "zel/core/PriorityBankManager.h"
#include "zel/core/ZelEngine.h"
#include "zel/core/ZelEngineInternal.h"

namespace zel {
namespace {

// The listener ids run on from 4, so velocity is 5 and orientation is 6. SetGlobal3DParameteri
// lets only the first two ids through.
enum GlobalId : int32_t {
    kDistanceModelId = 2,
    kIntegerId = 3,
    kListenerPosition = 4,
    kListenerVelocity,
    kListenerOrientation
};
constexpr int32_t kVectorWords = 3;
constexpr int32_t kOrientationWords = 6;

} // namespace

// The operation must not enter the bank manager: the bank's mutex has to be taken before the
// emitter's, which is already held here. That is why PlayEmitter and StopEmitter do their own
// lookup.
template <typename Operation>
auto ZelEngine::WithEmitter(const EmitterHandle& handle, Operation operation,
                            decltype(operation(nullptr)) neutral) {
    if (!core_) return neutral;
    ZelReadLock hold(core_->EmitterLock());
    EmitterObj* emitter = core_->FindEmitter(handle);
    if (!emitter) return neutral;
    ZelMutexLock object(emitter->mutex);
    return operation(emitter);
}

void ZelEngine::SetMasterGain(float gain, float fadeSeconds) {
    if (core_) core_->SetMasterGain(gain, fadeSeconds);
}

void ZelEngine::SetGroupGain(uint32_t mask, float gain, float fadeSeconds) {
    if (core_ && mask != 0) core_->SetGroupGain(mask, gain, fadeSeconds);
}

// The emitters keep their bank elements while paused, so they still count against the voice limit
// and ResumeGroups needs no new admission. A mask of 5 covers groups 0 and 2.
void ZelEngine::PauseGroups(uint32_t mask, float fadeSeconds) {
    if (!core_) return;
    ZelReadLock hold(core_->EmitterLock());
    core_->ForEachEmitterInGroups(mask, [&](EmitterObj* emitter) {
        ZelMutexLock object(emitter->mutex);
        emitter->ApplyPendingPause(fadeSeconds);
    });
}

void ZelEngine::ResumeGroups(uint32_t mask, float fadeSeconds) {
    if (!core_) return;
    ZelReadLock hold(core_->EmitterLock());
    core_->ForEachEmitterInGroups(mask, [&](EmitterObj* emitter) {
        ZelMutexLock object(emitter->mutex);
        emitter->RequestResume(fadeSeconds);
    });
}

void ZelEngine::StopGroups(uint32_t mask, float fadeSeconds) {
    if (!core_) return;
    ZelReadLock hold(core_->EmitterLock());
    core_->ForEachEmitterInGroups(mask, [&](EmitterObj* emitter) {
        // Goes before the emitter's mutex is taken, because LeaveBank locks that mutex itself and
        // the bank's mutex between.
        LeaveBank(emitter);
        ZelMutexLock object(emitter->mutex);
        emitter->ApplyPendingStop(fadeSeconds);
    });
}

void ZelEngine::SetListenerPosition(float x, float y, float z) {
    const float values[kVectorWords] = {x, y, z};
    if (core_) core_->SetGlobal3DParameter(kListenerPosition, values, kVectorWords);
}

void ZelEngine::SetListenerVelocity(float x, float y, float z) {
    const float values[kVectorWords] = {x, y, z};
    if (core_) core_->SetGlobal3DParameter(kListenerVelocity, values, kVectorWords);
}

void ZelEngine::SetListenerOrientation(float forwardX, float forwardY, float forwardZ, float upX, float upY,
                                       float upZ) {
    const float values[kOrientationWords] = {forwardX, forwardY, forwardZ, upX, upY, upZ};
    if (core_) core_->SetGlobal3DParameter(kListenerOrientation, values, kOrientationWords);
}

// Without a core the outputs become 0, unlike GetEmitterPosition, which leaves its outputs alone
// when it finds no emitter.
void ZelEngine::GetListenerPosition(float& x, float& y, float& z) {
    float values[kVectorWords] = {0, 0, 0};
    if (core_) core_->GetGlobal3DParameter(kListenerPosition, values, kVectorWords);
    x = values[0];
    y = values[1];
    z = values[2];
}

void ZelEngine::GetListenerOrientation(float& forwardX, float& forwardY, float& forwardZ, float& upX,
                                       float& upY, float& upZ) {
    // Forward takes the first three values and up the last three, the same layout that
    // SetListenerOrientation sends.
    float values[kOrientationWords] = {0, 0, 0, 0, 0, 0};
    if (core_) core_->GetGlobal3DParameter(kListenerOrientation, values, kOrientationWords);
    forwardX = values[0];
    forwardY = values[1];
    forwardZ = values[2];
    upX = values[3];
    upY = values[4];
    upZ = values[5];
}

void ZelEngine::SetGlobal3DParameteri(int32_t id, int32_t value) {
    // Other ids are dropped, so an integer cannot be written to the listener's float vectors
    // through this call.
    if (core_ && (id == kDistanceModelId || id == kIntegerId)) core_->SetGlobal3DParameter(id, &value, 1);
}

EmitterHandle ZelEngine::CreateEmitter(const DataHandle& data, int32_t priority, const int32_t* bufferCount) {
    return core_ ? core_->CreateEmitter(data, priority, bufferCount) : EmitterHandle();
}

// Callers have checked core_ and hold the emitter lock, which keeps the pointer good between the
// two times the mutex is taken.
void ZelEngine::LeaveBank(EmitterObj* emitter) {
    int32_t bank;
    {
        ZelMutexLock object(emitter->mutex);
        if (!emitter->inBank) return;
        bank = emitter->priorityBank;
    }
    // Called with the emitter's mutex free, to keep the order of bank first and emitter second.
    // The result is ignored, because another play may have stolen the element in the meantime.
    core_->GetBankManager()->RemoveEmitter(bank, emitter);
    ZelMutexLock object(emitter->mutex);
    // RemoveEmitter leaves this flag set, and AddEmitter would refuse the emitter's next play
    // because of it.
    emitter->inBank = false;
}

void ZelEngine::PlayEmitter(const EmitterHandle& handle, bool loop, float fadeSeconds) {
    if (!core_) return;
    ZelReadLock hold(core_->EmitterLock());
    EmitterObj* emitter = core_->FindEmitter(handle);
    if (!emitter) return;
    // A replay gives up its old place first, since AddEmitter refuses an emitter that is still in
    // a bank. It comes back as the newest: in a bank holding A and B, replaying A leaves B, A, so
    // B is then the oldest.
    LeaveBank(emitter);
    int32_t bank;
    {
        ZelMutexLock object(emitter->mutex);
        bank = emitter->priorityBank;
    }
    const bool admitted = core_->GetBankManager()->AddEmitter(bank, emitter);
    ZelMutexLock object(emitter->mutex);
    if (!admitted) {
        // A refused emitter stops at once with no fade, even if it was already sounding from an
        // earlier play.
        emitter->ApplyPendingStop(0.0f);
        return;
    }
    emitter->RequestPlay(loop, fadeSeconds);
    // Marks the element that AddEmitter stored, so that a later stop, replay or release knows to
    // remove it.
    emitter->inBank = true;
}

void ZelEngine::StopEmitter(const EmitterHandle& handle, float fadeSeconds) {
    if (!core_) return;
    ZelReadLock hold(core_->EmitterLock());
    EmitterObj* emitter = core_->FindEmitter(handle);
    if (!emitter) return;
    // The place in the bank is free as soon as the stop is requested, not when fadeSeconds have
    // passed, so a newcomer can be admitted in the meantime.
    LeaveBank(emitter);
    ZelMutexLock object(emitter->mutex);
    emitter->ApplyPendingStop(fadeSeconds);
}

// Needs no bank work, as the emitter keeps its element while paused. The lambda returns true only
// to give WithEmitter a value type; the result is dropped.
void ZelEngine::PauseEmitter(const EmitterHandle& handle, float fadeSeconds) {
    WithEmitter(
        handle,
        [&](EmitterObj* emitter) {
            emitter->ApplyPendingPause(fadeSeconds);
            return true;
        },
        false);
}

void ZelEngine::ResumeEmitter(const EmitterHandle& handle, float fadeSeconds) {
    WithEmitter(
        handle,
        [&](EmitterObj* emitter) {
            emitter->RequestResume(fadeSeconds);
            return true;
        },
        false);
}

void ZelEngine::SetEmitterGain(const EmitterHandle& handle, float gain, float fadeSeconds) {
    WithEmitter(
        handle,
        [&](EmitterObj* emitter) {
            emitter->gainFade.Start(gain, fadeSeconds);
            return true;
        },
        false);
}

// Pitch has a fade of its own, so starting it leaves a running gain fade alone.
void ZelEngine::SetEmitterPitch(const EmitterHandle& handle, float pitch, float fadeSeconds) {
    WithEmitter(
        handle,
        [&](EmitterObj* emitter) {
            emitter->pitchFade.Start(pitch, fadeSeconds);
            return true;
        },
        false);
}

void ZelEngine::SeekEmitter(const EmitterHandle& handle, float seconds) {
    WithEmitter(
        handle,
        [&](EmitterObj* emitter) {
            emitter->Seek(seconds);
            return true;
        },
        false);
}

bool ZelEngine::IsEmitterValid(const EmitterHandle& handle) {
    return WithEmitter(
        handle, [](EmitterObj*) { return true; }, false);
}

// False covers both a silent emitter and a handle that finds none; IsEmitterValid separates the
// two.
bool ZelEngine::IsEmitterPlaying(const EmitterHandle& handle) {
    return WithEmitter(
        handle, [](EmitterObj* emitter) { return emitter->IsPlaying(); }, false);
}

bool ZelEngine::IsEmitterReady(const EmitterHandle& handle) {
    return WithEmitter(
        handle,
        [](EmitterObj* emitter) {
            // An emitter without an error is ready while it is active or while a handle still
            // refers to it; an idle one with no handles is not. The Locked variant fits because
            // WithEmitter already holds the mutex.
            return !emitter->InError() && (emitter->IsActive() || emitter->GetHandleCountLocked() > 0);
        },
        false);
}

void ZelEngine::SetEmitterBus(const EmitterHandle& handle, int32_t id, const char* name) {
    // Other ids are ignored before any lock is taken.
    if (id != 0) return;
    WithEmitter(
        handle,
        [&](EmitterObj* emitter) {
            emitter->RequestBus(name);
            return true;
        },
        false);
}

void ZelEngine::SetEmitterMusicState(const EmitterHandle& handle, const char* state) {
    WithEmitter(
        handle,
        [&](EmitterObj* emitter) {
            emitter->RequestMusicState(state);
            return true;
        },
        false);
}

void ZelEngine::SetEmitterPosition(const EmitterHandle& handle, float x, float y, float z) {
    const float position[kVectorWords] = {x, y, z};
    WithEmitter(
        handle,
        [&](EmitterObj* emitter) {
            emitter->SetPosition(position);
            return true;
        },
        false);
}

void ZelEngine::GetEmitterPosition(const EmitterHandle& handle, float& x, float& y, float& z) {
    WithEmitter(
        handle,
        [&](EmitterObj* emitter) {
            // The three coordinates are read under one hold of the mutex, so they belong to the
            // same position. An unknown handle leaves x, y and z as the caller set them.
            x = emitter->position[0];
            y = emitter->position[1];
            z = emitter->position[2];
            return true;
        },
        false);
}

void ZelEngine::SetEmitter3DParameteri(const EmitterHandle& handle, int32_t id, int32_t value) {
    if (id != 0) return;
    WithEmitter(
        handle,
        [&](EmitterObj* emitter) {
            emitter->SetRelative(value);
            return true;
        },
        false);
}

// The id goes to the emitter unchecked, unlike in SetEmitter3DParameteri, which filters it first.
void ZelEngine::SetEmitter3DParameterf(const EmitterHandle& handle, int32_t id, float value) {
    WithEmitter(
        handle,
        [&](EmitterObj* emitter) {
            emitter->SetParameterf(id, value);
            return true;
        },
        false);
}

void ZelEngine::GetEmitter3DParameterf(const EmitterHandle& handle, int32_t id, float& value) {
    // The result of GetParameterf is dropped, so the caller cannot tell a failed read from a good
    // one; with no emitter found, value keeps what it held.
    WithEmitter(
        handle, [&](EmitterObj* emitter) { return emitter->GetParameterf(id, value); }, false);
}

// False means no core or an index out of range. The emitter lock is not needed, since SetBank
// touches no emitter and guards the bank with the manager's own mutex.
bool ZelEngine::SetPriorityBank(int32_t bank, int32_t threshold, int32_t voiceLimit, int32_t behaviour) {
    return core_ && core_->GetBankManager()->SetBank(bank, threshold, voiceLimit, behaviour);
}

} // namespace zel
