#pragma once

#include "zel/core/ZelAlloc.h"

#include <cstdint>

namespace zel {

enum VoiceState : int32_t {
    kVoiceError = -1,
    kVoiceInitial = 0,
    kVoicePlaying = 1,
    kVoicePaused = 2,
    kVoiceStopped = 3
};

// A driver voice as its emitter drives it: queued PCM buffers played in place, gain, pitch and 3D.
class DriverCallbackSourceInterface : public ZelAllocated {
public:
    virtual ~DriverCallbackSourceInterface() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Reset() = 0;
    virtual int32_t GetState() = 0;
    virtual int32_t GetPlayedBytes() = 0;
    virtual void SetPlayedBytes(int32_t bytes) = 0;
    virtual bool CanUploadData() = 0;
    // Keeps only the pointer: the memory stays the uploader's and unchanged until the buffer is free.
    virtual void UploadData(const void* data, int32_t bytes) = 0;
    virtual void SetGain(float gain) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual float GetGain() = 0;
    virtual float GetPitch() = 0;
    virtual void Set3DParameter(int32_t id, const void* values) = 0;
    virtual void SetBus(int32_t flag, const char* name) = 0;
    virtual void SetUpdatePeriod(float seconds) = 0;
    virtual bool AllowBufferReference() { return true; }
    virtual void RewindQueuedData(int32_t limitBytes, int32_t& buffersFreed, int32_t& bytesTaken) = 0;
    virtual int32_t GetBufferCount() = 0;
    virtual void Init() = 0;
    virtual void FreeBuffers() = 0;
};

} // namespace zel
