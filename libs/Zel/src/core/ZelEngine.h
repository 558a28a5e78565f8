#pragma once

#include "zel/core/Handle.h"
#include "zel/core/ZelAlloc.h"

#include <cstdint>

namespace zel {

class EmitterObj;
class StreamInterface;
class ZelEngineInternal;
class ZelThread;

struct DebugInfo {
    int32_t dataCount = 0;
    int32_t emitterCount = 0;
    int32_t playingCount = 0;
    int32_t unused = -1;
};

// The audio engine, one per process: every public operation forwards to its core, and does nothing
// (returning false, 0, -1 or the invalid handle) when there is none.
class ZelEngine : public ZelAllocated {
public:
    static constexpr const char* kUpdateThreadName = "ZelEngine::Update";

    // The engine, created with the plain core when there is none yet.
    static ZelEngine* GetEngine();
    static void DestroyEngine();
    // Seconds of the monotonic clock (or of zel::SetTimeSource's).
    static double GetTime();
    // One update tick; the update thread's callback.
    static void Update(void* engine, void* unused);

    virtual ~ZelEngine();
    ZelEngine(const ZelEngine&) = delete;
    ZelEngine& operator=(const ZelEngine&) = delete;

    // Registers the stream and decoder types and starts the update thread; only the first call acts.
    virtual void Initialize();
    virtual void StopUpdateThread();
    virtual void Suspend();
    virtual void Resume();
    virtual bool IsSuspended();

    bool HasUpdateThread() const { return updateThread_ != nullptr; }
    void GetDebugInfo(DebugInfo& info);

    DataHandle LoadDataSource(int32_t streamType, const void* streamParams, int32_t decoderType,
                              const void* decoderParams, int32_t group);
    DataHandle LoadDataSourceAsync(int32_t streamType, const void* streamParams, int32_t decoderType,
                                   const void* decoderParams, int32_t group, uint16_t loadMode);
    // Loads from a memory block the engine adopts: it frees the block when the load fails.
    DataHandle LoadMemoryBlock(void* block, int32_t size, int32_t decoderType, const void* decoderParams,
                               int32_t group);
    DataHandle ConvertToRawSource(const DataHandle& data);
    bool IsDataValid(const DataHandle& data);
    float GetDataDuration(const DataHandle& data);
    int32_t GetDataUserData(const DataHandle& data);
    void SetDataUserData(const DataHandle& data, int32_t value);
    void SetDataPriorityBank(const DataHandle& data, int32_t bank);
    // The format of a ready object; zero fields otherwise.
    bool GetDataFormat(const DataHandle& data, struct RawSourceParams& format);

    // Gains clamp to 0..1 and fade linearly; group operations take a mask with bit g for group g.
    void SetMasterGain(float gain, float fadeSeconds);
    void SetGroupGain(uint32_t mask, float gain, float fadeSeconds);
    void PauseGroups(uint32_t mask, float fadeSeconds);
    void ResumeGroups(uint32_t mask, float fadeSeconds);
    void StopGroups(uint32_t mask, float fadeSeconds);

    void SetListenerPosition(float x, float y, float z);
    void SetListenerVelocity(float x, float y, float z);
    void SetListenerOrientation(float forwardX, float forwardY, float forwardZ, float upX, float upY,
                                float upZ);
    void GetListenerPosition(float& x, float& y, float& z);
    void GetListenerOrientation(float& forwardX, float& forwardY, float& forwardZ, float& upX, float& upY,
                                float& upZ);
    // Ids 2 (distance model) and 3 only.
    void SetGlobal3DParameteri(int32_t id, int32_t value);

    // An emitter playing the data; bufferCount null takes the driver's ring size.
    EmitterHandle CreateEmitter(const DataHandle& data, int32_t priority, const int32_t* bufferCount);
    void PlayEmitter(const EmitterHandle& emitter, bool loop, float fadeSeconds);
    void StopEmitter(const EmitterHandle& emitter, float fadeSeconds);
    void PauseEmitter(const EmitterHandle& emitter, float fadeSeconds);
    void ResumeEmitter(const EmitterHandle& emitter, float fadeSeconds);
    void SetEmitterGain(const EmitterHandle& emitter, float gain, float fadeSeconds);
    void SetEmitterPitch(const EmitterHandle& emitter, float pitch, float fadeSeconds);
    void SeekEmitter(const EmitterHandle& emitter, float seconds);
    bool IsEmitterValid(const EmitterHandle& emitter);
    bool IsEmitterPlaying(const EmitterHandle& emitter);
    bool IsEmitterReady(const EmitterHandle& emitter);
    // Id 0 only; "AUX1" and "AUX2" name the aux buses, any other name the master.
    void SetEmitterBus(const EmitterHandle& emitter, int32_t id, const char* name);
    void SetEmitterPosition(const EmitterHandle& emitter, float x, float y, float z);
    void GetEmitterPosition(const EmitterHandle& emitter, float& x, float& y, float& z);
    // Id 0 (relative) only.
    void SetEmitter3DParameteri(const EmitterHandle& emitter, int32_t id, int32_t value);
    // Ids 1..7.
    void SetEmitter3DParameterf(const EmitterHandle& emitter, int32_t id, float value);
    void GetEmitter3DParameterf(const EmitterHandle& emitter, int32_t id, float& value);
    // Asks the emitter's interactive music for the named state, on the next tick; a later request
    // before that tick replaces it. Music of another format, or a name its file lacks, changes nothing.
    void SetEmitterMusicState(const EmitterHandle& emitter, const char* state);

    // The groups of the game's music, kept silent while the device's own music plays; music-aware only.
    void SetUserMusicGroupMask(uint32_t mask);
    // Asks the device's music player to pause; music-aware only.
    void PauseUserMusic();

    // False for an index outside 0..14.
    bool SetPriorityBank(int32_t bank, int32_t threshold, int32_t voiceLimit, int32_t behaviour);

protected:
    explicit ZelEngine(ZelEngineInternal* core) : core_(core) {}
    // Fills the slot with the engine the maker creates, unless it holds one already.
    static ZelEngine* GetOrCreate(ZelEngine* (*maker)());

    ZelEngineInternal* core_;

private:
    // Takes the stream: it becomes the new object's, or is deleted.
    DataHandle LoadStream(StreamInterface* stream, int32_t decoderType, const void* decoderParams,
                          int32_t group);
    template <typename Operation>
    auto WithData(const DataHandle& handle, Operation operation, decltype(operation(nullptr)) neutral);
    // Runs the operation under the emitter's mutex, with the emitter lock held for reading.
    template <typename Operation>
    auto WithEmitter(const EmitterHandle& handle, Operation operation, decltype(operation(nullptr)) neutral);
    // Leaves the emitter's bank, if it holds an element; the caller holds the emitter lock.
    void LeaveBank(EmitterObj* emitter);

    ZelThread* updateThread_ = nullptr;
    bool initialized_ = false;
    double lastTickTime_ = 0.0; // seconds of GetTime at the last update tick
};

// The engine that follows the device's music player (its music-aware core), answering "not suspended"
// without a core.
class ZelEngineMusicAware : public ZelEngine {
public:
    static ZelEngine* GetEngine();
    bool IsSuspended() override;

private:
    using ZelEngine::ZelEngine;
};

} // namespace zel
