/*
 * Creates the single core, counts suspensions, builds streams and decoders by registered type, and
 * manages the life of data objects. New data waits in its own table until the update tick adopts
 * it, while the examine list names the objects whose load or use must be looked at. Handles cache
 * a pointer with the stamp of the object's slot; raising that stamp sends them back to a search by
 * id. Where locks nest, the data lock comes before the new-data lock, an object's mutex and the
 * examine mutex.
 */
#include "zel/core/ZelEngineInternal.h"

#include "zel/core/DataObj.h"
#include "zel/core/EmitterObj.h"
#include "zel/core/PriorityBankManager.h"
#include "zel/driver/DriverInterface.h"
#include "zel/file/FileSystemInterface.h"
#include "zel/native/ZelNativeSubDecoder.h"

#include <algorithm>
#include <mutex>

namespace zel {
namespace {

CoreSlot g_core{nullptr};
std::atomic<uint64_t> g_generations{0};
std::mutex g_coreCreation;

} // namespace

CoreSlot* ZelEngineInternal::InstanceSlot() {
    return &g_core;
}

ZelEngineInternal* ZelEngineInternal::GetInstance() {
    return GetInstance([]() { return new ZelEngineInternal(); });
}

// The maker runs only when the slot is empty, so the first caller decides which kind of core
// exists. It runs under the creation mutex and must not ask for the instance itself.
ZelEngineInternal* ZelEngineInternal::GetInstance(ZelEngineInternal* (*maker)()) {
    std::lock_guard<std::mutex> hold(g_coreCreation);
    if (!g_core.load()) g_core.store(maker());
    return g_core.load();
}

ZelEngineInternal::ZelEngineInternal() : banks_(new PriorityBankManager()), generation_(++g_generations) {
    // Until the first tick works out real products, each group reads as full gain, in line with
    // the initial master value.
    std::fill(std::begin(combined_), std::end(combined_), 1.0f);
    releaseList_.reserve(kReleaseListCapacity);
    ResetGlobal3DParameters();
}

ZelEngineInternal::~ZelEngineInternal() {
    // Emitters hold cursors on data objects, so they go before the data.
    DeleteEmitters();
    {
        ZelWriteLock hold(dataLock_);
        // Moves unadopted objects over too, so the one loop below frees both tables.
        AdoptNewData();
        for (auto& entry : data_) {
            Invalidate(entry.second);
            delete entry.second;
        }
        data_.clear();
    }
    ZelNativeSubDecoder::ReleaseSharedAccumulator();
    delete banks_;
    banks_ = nullptr;
    delete driver_;
    driver_ = nullptr;
    DestroyFileSystem();
    ZelEngineInternal* self = this;
    // Empties the slot only if it holds this core; another core stored there stays.
    g_core.compare_exchange_strong(self, nullptr);
}

void ZelEngineInternal::Initialize() {
    {
        ZelMutexLock hold(coreMutex_);
        if (!driver_) driver_ = CreateDriver();
    }
    GetFileSystem();
}

void ZelEngineInternal::Suspend() {
    ZelMutexLock hold(coreMutex_);
    if (!driver_) return;
    // The driver hears only of the first suspension and the last resumption. After two calls here
    // the count is 2; one resumption lowers it to 1 and leaves the driver suspended.
    if (suspension_ == 0) driver_->Suspend();
    ++suspension_;
}

void ZelEngineInternal::Resume() {
    ZelMutexLock hold(coreMutex_);
    if (!driver_ || suspension_ == 0) return;
    if (suspension_ == 1) driver_->Resume();
    --suspension_;
}

bool ZelEngineInternal::IsSuspended() {
    ZelMutexLock hold(coreMutex_);
    return suspension_ > 0;
}

// The returned type is the index that NewStream expects, 0 to 30; a full registry gives -1.
int32_t ZelEngineInternal::RegisterStreamType(StreamFactory factory) {
    if (streamTypeCount_ >= kRegistryLimit) return -1;
    streamTypes_[streamTypeCount_] = factory;
    return streamTypeCount_++;
}

int32_t ZelEngineInternal::RegisterDecoderType(DecoderFactory factory) {
    if (decoderTypeCount_ >= kRegistryLimit) return -1;
    decoderTypes_[decoderTypeCount_] = factory;
    return decoderTypeCount_++;
}

StreamInterface* ZelEngineInternal::NewStream(int32_t type, const void* params) {
    if (type < 0 || type >= streamTypeCount_ || !streamTypes_[type]) return nullptr;
    return streamTypes_[type](params);
}

DecoderInterface* ZelEngineInternal::NewDecoder(int32_t type, const void* params) {
    if (type < 0 || type >= decoderTypeCount_ || !decoderTypes_[type]) return nullptr;
    return decoderTypes_[type](params);
}

DataHandle ZelEngineInternal::CreateData(int32_t group, const RawSourceParams& format,
                                         StreamInterface* stream, DecoderInterface* decoder,
                                         int32_t loadState, uint16_t loadMode) {
    // Guards the id counter and the new table without the data lock, so creation need not wait for
    // readers of the live table.
    ZelWriteLock hold(newDataLock_);
    const int64_t id = nextDataId_;
    const uint32_t slot = TakeSlot();
    DataObj* data = new DataObj(id, slot, group, format, stream, decoder, loadState, loadMode);
    if (!data) return DataHandle();
    ++nextDataId_;
    newData_[id] = data;
    if (loadState == kLoadPending) {
        ZelMutexLock examine(examineMutex_);
        data->queued = true;
        examineList_.push_back(data);
    }
    // The handle starts with the pointer and the slot's present stamp, so it resolves without a
    // search until that stamp changes.
    return DataHandle(id, &g_core, data, timeStamps_[slot].load(), slot);
}

// Slots are dealt out in turn and shared: with 16 of them, the 17th object taking one gets the
// same slot as the first.
uint32_t ZelEngineInternal::TakeSlot() {
    return nextSlot_.fetch_add(1) % kSlotCount;
}

template <typename Object>
Object* ZelEngineInternal::Resolve(const Handle& handle, const Table<Object>& live, ZelRWLock& newLock,
                                   const Table<Object>& fresh) {
    if (handle.GetCore() != this) return nullptr;
    uint32_t stamp = 0;
    uint32_t slot = 0;
    handle.GetTimeStamp(stamp, slot);
    // An unchanged stamp means nothing in the slot was invalidated since the handle cached its
    // pointer, so the pointer can be used as it is.
    if (slot < kSlotCount && stamp == timeStamps_[slot].load() && handle.GetObjectPointer())
        return static_cast<Object*>(handle.GetObjectPointer());
    auto resolve = [&](const Table<Object>& table) -> Object* {
        const auto found = table.find(handle.GetId());
        if (found == table.end()) return nullptr;
        const uint32_t objectSlot = found->second->GetSlot();
        // Refreshes the cache, so a handle whose slot neighbour was freed pays for one search and
        // is quick again.
        handle.SetTimeStamp(timeStamps_[objectSlot].load(), objectSlot, found->second);
        return found->second;
    };
    // The live table is searched first. The caller's read lock keeps adoption out, so an object
    // cannot slip from the new table to the live one between the two searches.
    if (Object* object = resolve(live)) return object;
    ZelReadLock hold(newLock);
    return resolve(fresh);
}

DataObj* ZelEngineInternal::FindData(const Handle& handle) {
    return Resolve(handle, data_, newDataLock_, newData_);
}

EmitterObj* ZelEngineInternal::FindEmitter(const Handle& handle) {
    return Resolve(handle, emitters_, newEmitterLock_, newEmitters_);
}

void ZelEngineInternal::AddHandle(const DataHandle& handle, DataObj* known) {
    // A known object is used with neither lock nor search, so the caller must be sure that it is
    // alive.
    if (known) {
        known->AddHandle();
        return;
    }
    ZelReadLock hold(dataLock_);
    if (DataObj* data = FindData(handle)) data->AddHandle();
}

void ZelEngineInternal::Examine(DataObj* data) {
    ZelMutexLock hold(examineMutex_);
    // The flag keeps an object on the list at most once, however many handles are dropped before
    // the next tick.
    if (data->queued) return;
    data->queued = true;
    examineList_.push_back(data);
}

void ZelEngineInternal::RemoveHandle(const DataHandle& handle) {
    ZelReadLock hold(dataLock_);
    DataObj* data = FindData(handle);
    if (!data) return;
    data->RemoveHandle();
    Examine(data);
}

// Objects still waiting in the new table are not counted.
int32_t ZelEngineInternal::GetDataCount() {
    ZelReadLock hold(dataLock_);
    return static_cast<int32_t>(data_.size());
}

void ZelEngineInternal::AdoptNewData() {
    ZelWriteLock hold(newDataLock_);
    data_.insert(newData_.begin(), newData_.end());
    newData_.clear();
}

DataObj* ZelEngineInternal::PopExamined() {
    ZelMutexLock hold(examineMutex_);
    if (examineList_.empty()) return nullptr;
    DataObj* data = examineList_.front();
    examineList_.pop_front();
    return data;
}

void ZelEngineInternal::UpdateData() {
    if (IsSuspended()) return;
    {
        ZelWriteLock hold(dataLock_);
        AdoptNewData();
    }
    size_t count;
    {
        ZelMutexLock hold(examineMutex_);
        // Fixes the number of rounds, so objects queued during the pass do not prolong it.
        count = examineList_.size();
    }
    for (size_t n = 0; n < count; ++n) {
        dataLock_.LockWrite();
        DataObj* data = PopExamined();
        if (!data) {
            dataLock_.UnlockWrite();
            break;
        }
        bool keep;
        {
            ZelMutexLock hold(data->mutex);
            ZelMutexLock examine(examineMutex_);
            // A handle or an emitter keeps the object, but a failed load is dropped even while
            // handles remain; they then resolve to null.
            keep = (data->GetHandleCountLocked() > 0 || !data->emitters.empty()) &&
                   data->loadState != kLoadFailed;
            // Cleared while the write lock still holds off RemoveHandle, so a handle dropped later
            // can queue the object again.
            if (keep) data->queued = false;
        }
        if (keep) {
            dataLock_.UnlockWrite();
            // Loading finishes under the read lock, so other threads can go on resolving handles
            // meanwhile.
            ZelReadLock hold(dataLock_);
            data->FinishLoad();
            continue;
        }
        data_.erase(data->GetId());
        Invalidate(data); // before anyone can resolve the object again
        dataLock_.UnlockWrite();
        delete data;
    }
}

void ZelEngineInternal::Invalidate(const Handlable* object) {
    // Live objects in the same slot lose their cached handles as well, at the cost of one search
    // each.
    timeStamps_[object->GetSlot()].fetch_add(1);
}

} // namespace zel
