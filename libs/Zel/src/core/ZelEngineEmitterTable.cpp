// The core's emitters: creation on the data, their handles, adoption and release.
#include "zel/core/DataObj.h"
#include "zel/core/EmitterObj.h"
#include "zel/core/PriorityBankManager.h"
#include "zel/core/ZelEngineInternal.h"
#include "zel/driver/DriverCallbackSourceInterface.h"
#include "zel/driver/DriverInterface.h"
#include "zel/stream/StreamInterface.h"

#include <algorithm>

namespace zel {
namespace {

constexpr int32_t kEmitterTableBitsPerByte = 8;
constexpr int32_t kBufferMilliseconds = 150;

// Bytes of one ring buffer: the whole sound when the voice plays it in place, else 150 ms of whole
// frames; 0 when that passes 32 bits.
int32_t BufferSize(const RawSourceParams& format, bool references) {
    // The product is formed in 64 bits, so a long sound is caught by the range check instead of
    // wrapping.
    if (references) {
        const int64_t bytes = int64_t{format.sampleCount} * format.bitsPerSample / kEmitterTableBitsPerByte;
        return bytes > INT32_MAX ? 0 : static_cast<int32_t>(bytes);
    }
    // For 44100 Hz, two channels and 16 bits a frame takes 4 bytes, so 150 ms are 6615 frames or
    // 26460 bytes.
    return BytesOfMilliseconds(format.sampleRate,
                               int64_t{format.channels} * format.bitsPerSample / kEmitterTableBitsPerByte,
                               kBufferMilliseconds);
}

} // namespace

// Builds the emitter's parts in order, stream cursor, decoder cursor, voice, and undoes them in
// reverse on failure. The data lock is held for reading throughout, while the object's mutex is
// taken only for short reads and for the final linking.
EmitterHandle ZelEngineInternal::CreateEmitter(const DataHandle& handle, int32_t priority,
                                               const int32_t* bufferCount) {
    ZelReadLock hold(dataLock_);
    DataObj* data = FindData(handle);
    if (!data) return EmitterHandle();
    {
        ZelMutexLock object(data->mutex);
        if (data->loadState != kLoadReady || !data->stream || !data->decoder) return EmitterHandle();
    }
    StreamCursorInterface* streamCursor = data->stream->CreateNewCursor();
    if (!streamCursor) return EmitterHandle();
    DecoderCursorInterface* cursor = data->decoder->CreateNewCursor(streamCursor);
    // Captures cursor by reference and accepts a null voice, so one path serves each step that can
    // fail once the stream cursor exists.
    auto fail = [&](DriverCallbackSourceInterface* voice) {
        if (voice) driver_->DestroyDriverSource(voice);
        if (cursor) data->decoder->DestroyCursor(cursor);
        data->stream->DestroyCursor(streamCursor);
        return EmitterHandle();
    };
    if (!cursor) return fail(nullptr);
    const RawSourceParams format = cursor->Format();
    DriverCallbackSourceInterface* voice = nullptr;
    // Without a driver the emitter goes on with no voice, and ReleaseEmitter allows for that.
    if (format.channels >= 1 && driver_) {
        voice = driver_->CreateDriverSource(format, bufferCount);
        if (!voice) return fail(nullptr);
    }
    const bool references = voice && voice->AllowBufferReference() && cursor->AllowBufferReference();
    const int32_t size = BufferSize(format, references);
    // A size of 0 covers both an empty sound and one too large for 32 bits.
    if (size < 1) return fail(voice);
    // Guards the id counter and newEmitters_. Creation does not need emitterLock_, because the
    // emitter waits in newEmitters_ until AdoptNewEmitters moves it.
    ZelWriteLock table(newEmitterLock_);
    const int64_t id = nextEmitterId_;
    const uint32_t slot = TakeSlot();
    int32_t bank;
    {
        ZelMutexLock object(data->mutex);
        bank = data->priorityBank;
    }
    auto* emitter = new EmitterObj(id, slot, priority, bank, size, voice, cursor, data);
    // The engine's operator new returns null on failure instead of throwing. The id is used up
    // only once the emitter exists.
    if (!emitter) return fail(voice);
    ++nextEmitterId_;
    {
        ZelMutexLock object(data->mutex);
        emitter->group = data->group;
        try {
            data->emitters.push_back(id);
            newEmitters_[id] = emitter;
        } catch (const std::bad_alloc&) {
            // The push may have succeeded before the map insertion threw, so the id is taken out
            // of the data's list again.
            data->emitters.erase(std::remove(data->emitters.begin(), data->emitters.end(), id),
                                 data->emitters.end());
            // Detached before the delete, since fail destroys the voice and the cursor itself.
            emitter->voice = nullptr;
            emitter->cursor = nullptr;
            delete emitter;
            return fail(voice);
        }
    }
    return EmitterHandle(id, InstanceSlot(), emitter, timeStamps_[slot].load(), slot);
}

void ZelEngineInternal::AddHandle(const EmitterHandle& handle, EmitterObj* known) {
    // A known emitter is used without the lock or a lookup, so the caller must be sure it is still
    // alive. Otherwise the handle is looked up, and one whose emitter is gone changes nothing.
    if (known) {
        known->AddHandle();
        return;
    }
    ZelReadLock hold(emitterLock_);
    if (EmitterObj* emitter = FindEmitter(handle)) emitter->AddHandle();
}

void ZelEngineInternal::RemoveHandle(const EmitterHandle& handle) {
    ZelReadLock hold(emitterLock_);
    if (EmitterObj* emitter = FindEmitter(handle)) emitter->RemoveHandle();
}

int32_t ZelEngineInternal::GroupOf(EmitterObj* emitter) {
    ZelMutexLock hold(emitter->mutex);
    return emitter->group;
}

// The caller holds emitterLock_ for writing, as DeleteEmitters does, because emitters_ changes
// here.
void ZelEngineInternal::AdoptNewEmitters() {
    ZelWriteLock hold(newEmitterLock_);
    emitters_.insert(newEmitters_.begin(), newEmitters_.end());
    newEmitters_.clear();
}

// Emitters still waiting in newEmitters_ are not counted.
void ZelEngineInternal::CountEmitters(int32_t& live, int32_t& playing) {
    ZelReadLock hold(emitterLock_);
    live = static_cast<int32_t>(emitters_.size());
    playing = 0;
    for (const auto& entry : emitters_) {
        ZelMutexLock object(entry.second->mutex);
        if (entry.second->IsPlaying()) ++playing;
    }
}

// The caller holds the data lock. Examine comes last, when the emitter's id has left the data's
// list and the data's mutex is free again.
void ZelEngineInternal::ReturnCursors(EmitterObj* emitter) {
    DataObj* data = emitter->data;
    DecoderCursorInterface* cursor = emitter->cursor;
    emitter->cursor = nullptr;
    if (cursor) {
        // Fetched first, because the decoder cursor that leads to the stream cursor is destroyed
        // next.
        StreamCursorInterface* streamCursor = cursor->GetStreamCursor();
        if (data->decoder)
            data->decoder->DestroyCursor(cursor);
        else
            delete cursor;
        if (data->stream)
            data->stream->DestroyCursor(streamCursor);
        else
            delete streamCursor;
    }
    {
        ZelMutexLock object(data->mutex);
        data->emitters.erase(std::remove(data->emitters.begin(), data->emitters.end(), emitter->GetId()),
                             data->emitters.end());
    }
    Examine(data);
}

// The caller holds emitterLock_ for writing and drops the table entry itself.
void ZelEngineInternal::ReleaseEmitter(EmitterObj* emitter) {
    Invalidate(emitter);
    // The bank keeps a bare pointer that its Update would follow, so the element must go before
    // the delete. The emitter's mutex is not held here, since the bank's mutex comes before it.
    if (emitter->inBank) banks_->RemoveEmitter(emitter->priorityBank, emitter);
    if (emitter->voice && driver_) driver_->DestroyDriverSource(emitter->voice);
    emitter->voice = nullptr;
    {
        ZelReadLock hold(dataLock_);
        ReturnCursors(emitter);
    }
    delete emitter;
}

void ZelEngineInternal::DeleteEmitters() {
    ZelWriteLock hold(emitterLock_);
    // Brings in the emitters not yet adopted, so that they are released too. Its lock is free
    // again before ReleaseEmitter takes the data lock, which CreateEmitter takes in the opposite
    // order.
    AdoptNewEmitters();
    for (auto& entry : emitters_)
        ReleaseEmitter(entry.second);
    emitters_.clear();
}

} // namespace zel
