#pragma once

#include "zel/core/Handle.h"
#include "zel/core/ZelAlloc.h"

#include <cstdint>

namespace zel {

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

    ZelThread* updateThread_ = nullptr;
    bool initialized_ = false;
    double lastTickTime_ = 0.0; // seconds of GetTime at the last update tick
};

// The engine that will also follow the device's music player; for now the plain core, answering
// "not suspended" without one.
class ZelEngineMusicAware : public ZelEngine {
public:
    static ZelEngine* GetEngine();
    bool IsSuspended() override;

private:
    using ZelEngine::ZelEngine;
};

} // namespace zel
