/*
 * Owns the process-wide engine and its data objects. One mutex-guarded slot holds the engine, and
 * the first GetEngine call decides whether it is the plain or the music-aware kind. Initialize
 * registers the stream and decoder types and then starts the thread that calls Update, which
 * advances the data first and the emitters after it. Loads build a stream and a decoder and hand
 * both to the core, or delete them when no object results. Queries on data go through WithData,
 * which does the lookup and the locking.
 */
#include "zel/core/ZelEngine.h"

#include "zel/core/DataObj.h"
#include "zel/core/ZelEngineInternal.h"
#include "zel/core/ZelThread.h"
#include "zel/core/ZelTime.h"
#include "zel/decoder/DecoderMPC8.h"
#include "zel/decoder/DecoderMSWav.h"
#include "zel/decoder/DecoderRaw.h"
#include "zel/decoder/DecoderStbVorbis.h"
#include "zel/driver/MiniBus.h"
#include "zel/media/ZelEngineInternalMusicAware.h"
#include "zel/native/DecoderNative.h"
#include "zel/stream/StreamCFile.h"
#include "zel/stream/StreamMemoryBuffer.h"

#include <mutex>

namespace zel {
namespace {

ZelEngine* g_engine = nullptr;
std::mutex g_engineSlot;

} // namespace

// The maker runs under the slot's mutex, so two threads cannot both create an engine. When it
// yields null the slot stays empty and the next call tries again.
ZelEngine* ZelEngine::GetOrCreate(ZelEngine* (*maker)()) {
    std::lock_guard<std::mutex> hold(g_engineSlot);
    if (!g_engine) g_engine = maker();
    return g_engine;
}

ZelEngine* ZelEngine::GetEngine() {
    return GetOrCreate([]() -> ZelEngine* { return new ZelEngine(ZelEngineInternal::GetInstance()); });
}

// Shares the slot with ZelEngine::GetEngine: if a plain engine already exists, that one is
// returned.
ZelEngine* ZelEngineMusicAware::GetEngine() {
    return GetOrCreate([]() -> ZelEngine* {
        return new ZelEngineMusicAware(ZelEngineInternal::GetInstance(
            []() -> ZelEngineInternal* { return new ZelEngineInternalMusicAware(); }));
    });
}

void ZelEngine::SetUserMusicGroupMask(uint32_t mask) {
    // The cast gives null for a plain core and for a null core_, so both cases do nothing.
    if (auto* core = dynamic_cast<ZelEngineInternalMusicAware*>(core_)) core->SetUserMusicGroupMask(mask);
}

void ZelEngine::PauseUserMusic() {
    if (auto* core = dynamic_cast<ZelEngineInternalMusicAware*>(core_)) core->PauseUserMusic();
}

// The destructor runs while the slot's mutex is held, and std::mutex is not recursive: code that
// the destructor runs or waits for must not call GetEngine.
void ZelEngine::DestroyEngine() {
    std::lock_guard<std::mutex> hold(g_engineSlot);
    delete g_engine;
    g_engine = nullptr;
}

double ZelEngine::GetTime() {
    return CurrentTime();
}

// The thread stops before the core is deleted, because its callback uses core_. Inside a
// destructor the virtual call reaches this class's StopUpdateThread, not an override in a derived
// class.
ZelEngine::~ZelEngine() {
    StopUpdateThread();
    delete core_;
    core_ = nullptr;
    MiniBusManager::Destroy();
}

void ZelEngine::Initialize() {
    if (!core_ || initialized_) return;
    // The flag stays set after StopUpdateThread, so a second Initialize does not start the thread
    // again.
    initialized_ = true;
    core_->Initialize();
    core_->RegisterStreamType(&CreateStreamMemoryBuffer);
    core_->RegisterStreamType(&CreateStreamCFile);
    // Type 5 stays empty.
    const DecoderFactory decoders[] = {&CreateDecoderRaw,  &CreateDecoderMSWav,  &CreateDecoderStbVorbis,
                                       &CreateDecoderMPC8, &CreateDecoderNative, nullptr};
    // The factories register in array order, the null one at index 5 included.
    for (DecoderFactory factory : decoders)
        core_->RegisterDecoderType(factory);
    lastTickTime_ = GetTime(); // before the thread, which reads it
    updateThread_ = new ZelThread(&ZelEngine::Update, this, nullptr, kUpdateThreadName);
}

// Clearing the pointer makes a repeated call harmless, such as the destructor's after an explicit
// one.
void ZelEngine::StopUpdateThread() {
    if (!updateThread_) return;
    updateThread_->Stop();
    delete updateThread_;
    updateThread_ = nullptr;
}

void ZelEngine::Update(void* engine, void*) {
    auto* self = static_cast<ZelEngine*>(engine);
    if (!self->core_) return;
    self->core_->UpdateData();
    // Read after UpdateData, so the time that step took counts towards this tick.
    const double now = GetTime();
    const double elapsed = now - self->lastTickTime_;
    self->lastTickTime_ = now;
    // A clock that steps back gives 0: with the last tick at 10.0 and now at 9.5 the emitters
    // advance by nothing, and the next tick is measured from 9.5.
    self->core_->UpdateEmitters(elapsed > 0.0 ? static_cast<float>(elapsed) : 0.0f);
}

void ZelEngine::Suspend() {
    if (core_) core_->Suspend();
}

void ZelEngine::Resume() {
    if (core_) core_->Resume();
}

bool ZelEngine::IsSuspended() {
    // A missing core counts as suspended here, the opposite of the music-aware engine's answer.
    return core_ ? core_->IsSuspended() : true;
}

bool ZelEngineMusicAware::IsSuspended() {
    return core_ ? core_->IsSuspended() : false;
}

void ZelEngine::GetDebugInfo(DebugInfo& info) {
    info = DebugInfo();
    if (!core_) return;
    info.dataCount = core_->GetDataCount();
    core_->CountEmitters(info.emitterCount, info.playingCount);
}

// Holds the data lock for reading and then the object's mutex while the operation runs. The
// neutral value, returned when there is no core or no such object, also fixes the return type; it
// cannot be void, which is why the setters' lambdas return true.
template <typename Operation>
auto ZelEngine::WithData(const DataHandle& handle, Operation operation,
                         decltype(operation(nullptr)) neutral) {
    if (!core_) return neutral;
    ZelReadLock hold(core_->DataLock());
    DataObj* data = core_->FindData(handle);
    if (!data) return neutral;
    ZelMutexLock object(data->mutex);
    return operation(data);
}

DataHandle ZelEngine::LoadDataSource(int32_t streamType, const void* streamParams, int32_t decoderType,
                                     const void* decoderParams, int32_t group) {
    StreamInterface* stream = core_ ? core_->NewStream(streamType, streamParams) : nullptr;
    return stream ? LoadStream(stream, decoderType, decoderParams, group) : DataHandle();
}

DataHandle ZelEngine::LoadMemoryBlock(void* block, int32_t size, int32_t decoderType,
                                      const void* decoderParams, int32_t group) {
    const MemoryBufferParams params{block, size, false, true};
    StreamInterface* stream = core_ ? core_->NewStream(kStreamMemoryBuffer, &params) : nullptr;
    if (!stream) {
        Free(block); // no stream adopted it
        return DataHandle();
    }
    return LoadStream(stream, decoderType, decoderParams, group);
}

// Needs a non-null core_, which both callers have checked by getting a stream from it.
DataHandle ZelEngine::LoadStream(StreamInterface* stream, int32_t decoderType, const void* decoderParams,
                                 int32_t group) {
    DecoderInterface* decoder = core_->NewDecoder(decoderType, decoderParams);
    const RawSourceParams format = decoder ? ReadFormat(stream, decoder) : RawSourceParams();
    DataHandle handle;
    // A decoder that failed to come up or a format without channels skips this step, so the handle
    // stays invalid and both objects are deleted below.
    if (format.channels >= 1) handle = core_->CreateData(group, format, stream, decoder, kLoadReady, 0);
    if (handle.GetId() == Handle::kInvalidId) {
        delete decoder;
        delete stream;
    }
    return handle;
}

// Creates the object as kLoadPending with an empty format. Until its state is kLoadReady,
// GetDataFormat returns false and GetDataDuration returns 0.
DataHandle ZelEngine::LoadDataSourceAsync(int32_t streamType, const void* streamParams, int32_t decoderType,
                                          const void* decoderParams, int32_t group, uint16_t loadMode) {
    if (!core_) return DataHandle();
    StreamInterface* stream = core_->NewStream(streamType, streamParams);
    if (!stream) return DataHandle();
    DecoderInterface* decoder = core_->NewDecoder(decoderType, decoderParams);
    DataHandle handle;
    if (decoder)
        handle = core_->CreateData(group, RawSourceParams(), stream, decoder, kLoadPending, loadMode);
    if (handle.GetId() == Handle::kInvalidId) {
        delete decoder;
        delete stream;
    }
    return handle;
}

DataHandle ZelEngine::ConvertToRawSource(const DataHandle& handle) {
    DecodedSound sound;
    int32_t group = 0;
    const bool decoded = WithData(
        handle,
        [&](DataObj* data) {
            group = data->group;
            // The decoding runs with the object's mutex held, so other calls on the same data wait
            // for it.
            return data->loadState == kLoadReady && DecodeWhole(data->stream, data->decoder, sound);
        },
        false);
    if (!decoded) return DataHandle();
    // Loads after WithData has released its locks. The new object adopts the decoded block and
    // takes over the source's group, not its user data or bank.
    return LoadMemoryBlock(sound.block, sound.bytes, kDecoderRaw, &sound.format, group);
}

bool ZelEngine::IsDataValid(const DataHandle& handle) {
    return WithData(
        handle, [](DataObj*) { return true; }, false);
}

float ZelEngine::GetDataDuration(const DataHandle& handle) {
    return WithData(
        handle,
        [](DataObj* data) {
            // The rate check keeps the division below away from zero.
            if (data->loadState != kLoadReady || data->format.sampleRate <= 0) return 0.0f;
            return static_cast<float>(data->format.sampleCount) / static_cast<float>(data->format.sampleRate);
        },
        0.0f);
}

bool ZelEngine::GetDataFormat(const DataHandle& handle, RawSourceParams& format) {
    format = RawSourceParams();
    return WithData(
        handle,
        [&](DataObj* data) {
            if (data->loadState == kLoadReady) format = data->format;
            return data->loadState == kLoadReady;
        },
        false);
}

// A result of -1 can mean an unknown handle or a stored -1; IsDataValid tells them apart.
int32_t ZelEngine::GetDataUserData(const DataHandle& handle) {
    return WithData(
        handle, [](DataObj* data) { return data->userData; }, -1);
}

void ZelEngine::SetDataUserData(const DataHandle& handle, int32_t value) {
    WithData(
        handle,
        [&](DataObj* data) {
            data->userData = value;
            return true;
        },
        false);
}

// The index is not checked here. CreateEmitter copies it into each new emitter, and with an index
// outside 0..14 AddEmitter refuses, so PlayEmitter stops the emitter instead of starting it.
void ZelEngine::SetDataPriorityBank(const DataHandle& handle, int32_t bank) {
    WithData(
        handle,
        [&](DataObj* data) {
            data->priorityBank = bank;
            return true;
        },
        false);
}

} // namespace zel
