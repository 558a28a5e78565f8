#pragma once

#include "zel/core/Fade.h"
#include "zel/core/Handle.h"
#include "zel/core/ZelAlloc.h"
#include "zel/core/ZelMutex.h"
#include "zel/core/ZelRWLock.h"

#include <list>
#include <map>
#include <vector>

namespace zel {

class DataObj;
class DecoderInterface;
class EmitterObj;
class Handlable;
class PriorityBankManager;
class DriverInterface;
class StreamInterface;
struct RawSourceParams;

using StreamFactory = StreamInterface* (*)(const void* params);
using DecoderFactory = DecoderInterface* (*)(const void* params);

// The engine's core: it owns every data object and emitter, keyed by id, and resolves handles on them.
// Objects made by the game's threads wait in the new tables until the update thread moves them over.
// It also keeps the group and master gains, the global 3D parameters and the priority banks.
class ZelEngineInternal : public ZelAllocated {
public:
    static constexpr int32_t kRegistryLimit = 31;
    static constexpr uint32_t kSlotCount = 16;
    static constexpr int32_t kGroupCount = 32;
    static constexpr int32_t kGlobalParameterCount = 25;
    static constexpr int32_t kGlobalParameterWords = 6;
    static constexpr float kLongestTick = 0.1f;
    static constexpr size_t kReleaseListCapacity = 128;

    // The plain core, created in the instance slot when the slot is empty.
    static ZelEngineInternal* GetInstance();
    static CoreSlot* InstanceSlot();

    ZelEngineInternal();
    virtual ~ZelEngineInternal();
    ZelEngineInternal(const ZelEngineInternal&) = delete;
    ZelEngineInternal& operator=(const ZelEngineInternal&) = delete;

    // Creates the output driver when there is none.
    virtual void Initialize();
    // Counted: the first suspension fades the driver out, and two suspensions need two resumptions
    // before it fades back in. Without a driver nothing is counted.
    virtual void Suspend();
    virtual void Resume();
    virtual bool IsSuspended();
    // One update tick's data work: adopt new objects, finish pending loads, free unused ones.
    virtual void UpdateData();
    // One update tick, unless suspended: global 3D parameters, the driver, gain fades, every emitter,
    // the banks, and the release of emitters done with.
    virtual void UpdateEmitters(float elapsedSeconds);
    // The emitter is out of the tables: its voice, cursors and bank element go, its data is examined.
    virtual void ReleaseEmitter(EmitterObj* emitter);
    virtual void SetGroupGain(uint32_t mask, float gain, float fadeSeconds);
    virtual void SetMasterGain(float gain, float fadeSeconds);
    // The master gain times the group's, as of the last tick; the master alone outside 0..31.
    float GetCombinedGain(int32_t group);

    // Stores a global 3D parameter's words for the driver's next tick; ids outside 0..24 do nothing.
    void SetGlobal3DParameter(int32_t id, const void* values, int32_t words);
    void GetGlobal3DParameter(int32_t id, void* values, int32_t words);

    DriverInterface* GetDriver() const { return driver_; }

    int32_t RegisterStreamType(StreamFactory factory);
    int32_t RegisterDecoderType(DecoderFactory factory);
    // Null for a type outside the registry, an empty entry or a failed factory.
    StreamInterface* NewStream(int32_t type, const void* params);
    DecoderInterface* NewDecoder(int32_t type, const void* params);

    // A new data object in the new table, owning the stream and decoder; a pending one is also put on
    // the examine list. The invalid handle (stream and decoder left to the caller) when it cannot be made.
    DataHandle CreateData(int32_t group, const RawSourceParams& format, StreamInterface* stream,
                          DecoderInterface* decoder, int32_t loadState, uint16_t loadMode);

    // The caller holds the data lock for reading.
    DataObj* FindData(const Handle& handle);
    ZelRWLock& DataLock() { return dataLock_; }
    // The caller holds the emitter lock for reading.
    EmitterObj* FindEmitter(const Handle& handle);
    ZelRWLock& EmitterLock() { return emitterLock_; }

    // An emitter on the data, in the new table; the invalid handle when the data is not ready, no
    // cursor opens or the driver gives no voice.
    EmitterHandle CreateEmitter(const DataHandle& data, int32_t priority, const int32_t* bufferCount);
    // Runs the operation under each emitter's mutex whose group is in the mask, live and new alike;
    // the caller holds the emitter lock for reading.
    template <typename Operation> void ForEachEmitterInGroups(uint32_t mask, Operation operation);
    PriorityBankManager* GetBankManager() { return banks_; }

    void AddHandle(const DataHandle& handle, DataObj* known);
    void RemoveHandle(const DataHandle& handle);
    void AddHandle(const EmitterHandle& handle, EmitterObj* known);
    void RemoveHandle(const EmitterHandle& handle);

    int32_t GetDataCount();
    // The live emitters, and those of them playing or asked to.
    void CountEmitters(int32_t& live, int32_t& playing);
    // Tells the cores of a run apart.
    uint64_t GetGeneration() const { return generation_; }

private:
    template <typename Object>
    using Table =
        std::map<int64_t, Object*, std::less<int64_t>, ZelStlAllocator<std::pair<const int64_t, Object*>>>;
    using DataTable = Table<DataObj>;
    using EmitterTable = Table<EmitterObj>;
    struct GlobalParameter {
        uint32_t words[kGlobalParameterWords];
        bool changed;
    };

    template <typename Object>
    Object* Resolve(const Handle& handle, const Table<Object>& live, ZelRWLock& newLock,
                    const Table<Object>& fresh);
    uint32_t TakeSlot();
    static int32_t GroupOf(EmitterObj* emitter);
    void AdoptNewData();
    void AdoptNewEmitters();
    // Under the core mutex.
    void ApplyGlobal3DParameters();
    void ResetGlobal3DParameters();
    void AdvanceGains(float elapsedSeconds);
    // Gives back the cursors an emitter holds on its data and drops its reference there.
    void ReturnCursors(EmitterObj* emitter);
    void DeleteEmitters();
    DataObj* PopExamined();
    // Every cached handle of the object's slot falls back to the search, which no longer finds it.
    void Invalidate(const Handlable* object);
    void Examine(DataObj* data);

    DataTable data_;
    DataTable newData_;
    int64_t nextDataId_ = 1;
    ZelRWLock dataLock_;
    ZelRWLock newDataLock_;
    EmitterTable emitters_;
    EmitterTable newEmitters_;
    int64_t nextEmitterId_ = 1;
    ZelRWLock emitterLock_;
    ZelRWLock newEmitterLock_;
    std::vector<EmitterObj*, ZelStlAllocator<EmitterObj*>> releaseList_;
    Fade masterFade_;
    Fade groupFades_[kGroupCount];
    float combined_[kGroupCount];
    float masterValue_ = 1.0f;
    GlobalParameter globals_[kGlobalParameterCount];
    PriorityBankManager* banks_;
    std::list<DataObj*, ZelStlAllocator<DataObj*>> examineList_;
    ZelMutex examineMutex_;
    ZelMutex coreMutex_;
    int32_t suspension_ = 0;
    DriverInterface* driver_ = nullptr;
    StreamFactory streamTypes_[kRegistryLimit] = {};
    int32_t streamTypeCount_ = 0;
    DecoderFactory decoderTypes_[kRegistryLimit] = {};
    int32_t decoderTypeCount_ = 0;
    std::atomic<uint32_t> timeStamps_[kSlotCount] = {};
    std::atomic<uint32_t> nextSlot_{0};
    uint64_t generation_;
};

template <typename Operation>
void ZelEngineInternal::ForEachEmitterInGroups(uint32_t mask, Operation operation) {
    auto visit = [&](const EmitterTable& table) {
        for (const auto& entry : table) {
            EmitterObj* emitter = entry.second;
            const int32_t group = GroupOf(emitter);
            if (group >= 0 && group < kGroupCount && (mask & (1u << group))) operation(emitter);
        }
    };
    visit(emitters_);
    ZelReadLock hold(newEmitterLock_);
    visit(newEmitters_);
}

} // namespace zel
