#pragma once

#include "zel/core/Handle.h"
#include "zel/core/ZelAlloc.h"
#include "zel/core/ZelMutex.h"
#include "zel/core/ZelRWLock.h"

#include <list>
#include <map>

namespace zel {

class DataObj;
class DecoderInterface;
class DriverInterface;
class StreamInterface;
struct RawSourceParams;

using StreamFactory = StreamInterface* (*)(const void* params);
using DecoderFactory = DecoderInterface* (*)(const void* params);

// The engine's core: it owns every data object, keyed by id, and resolves handles on them. Objects made
// by the game's threads wait in the new table until the update thread moves them over.
class ZelEngineInternal : public ZelAllocated {
public:
    static constexpr int32_t kRegistryLimit = 31;
    static constexpr uint32_t kSlotCount = 16;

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
    // One update tick of the driver, unless suspended.
    virtual void UpdateEmitters(float elapsedSeconds);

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

    void AddDataHandle(const DataHandle& handle, DataObj* known);
    void RemoveDataHandle(const DataHandle& handle);

    int32_t GetDataCount();
    // Tells the cores of a run apart.
    uint64_t GetGeneration() const { return generation_; }

private:
    using DataTable =
        std::map<int64_t, DataObj*, std::less<int64_t>, ZelStlAllocator<std::pair<const int64_t, DataObj*>>>;

    void AdoptNewData();
    DataObj* PopExamined();
    // Every cached handle of the object's slot falls back to the search, which no longer finds it.
    void Invalidate(DataObj* data);
    void Examine(DataObj* data);

    DataTable data_;
    DataTable newData_;
    int64_t nextDataId_ = 1;
    ZelRWLock dataLock_;
    ZelRWLock newDataLock_;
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
    uint32_t nextSlot_ = 0;
    uint64_t generation_;
};

} // namespace zel
