/*
 * Plays one instance of a sound by moving a driver voice toward what was requested. Most request
 * methods only record the wish, in requested, the fades, flags and copied strings; Seek also acts
 * on the voice and cursor directly. Update carries the wishes out in a fixed order: rewind, loop,
 * parameters, bus, gain and pitch, then it reads the voice's state, decodes at most one buffer and
 * drives the voice. While state, what the voice reports, differs from requested, DriveVoice keeps
 * working on the difference. All of this relies on the caller holding the mutex.
 */
#include "zel/core/EmitterObj.h"

#include "zel/core/DataObj.h"
#include "zel/decoder/DecoderInterface.h"
#include "zel/driver/DriverCallbackSourceInterface.h"
#include "zel/native/DecoderNative.h"

#include <algorithm>
#include <cstring>

namespace zel {
namespace {

constexpr float kLargestFloat = 3.4028235e38f;
// Ordered by parameter id, starting with id 1 at index 0.
constexpr float kDefaultParameters[EmitterObj::kFloatParameters] = {kLargestFloat, 1.0f, 1.0f,         360.0f,
                                                                    360.0f,        0.0f, kLargestFloat};
constexpr int32_t kEmitterBitsPerByte = 8;

char* CopyString(const char* text) {
    const size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(Alloc(static_cast<int32_t>(length + 1)));
    if (copy) std::memcpy(copy, text, length + 1);
    return copy;
}

// An empty text, or one that cannot be copied, leaves the slot as it was.
void ReplaceWithCopy(char*& slot, const char* text) {
    if (!text || !*text) return;
    char* copy = CopyString(text);
    if (!copy) return;
    Free(slot);
    slot = copy;
}

} // namespace

EmitterObj::EmitterObj(int64_t id, uint32_t slot, int32_t priority, int32_t bank, int32_t bufferSize,
                       DriverCallbackSourceInterface* voice, DecoderCursorInterface* cursor, DataObj* data)
    : Handlable(id, slot), priority(priority), priorityBank(bank), voice(voice), cursor(cursor), data(data),
      bufferSize_(bufferSize) {
    const bool cursorReferences = cursor && cursor->AllowBufferReference();
    // A failed push_back becomes false, so that allocate can free the block it could not store.
    auto add = [this](uint8_t* entry) {
        try {
            buffers.push_back(entry);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    };
    auto allocate = [&]() {
        auto* block = static_cast<uint8_t*>(Alloc(bufferSize_));
        if (block && add(block)) return true;
        Free(block);
        return false;
    };
    // The ring takes one of three shapes. A cursor that lends pointers into its own data needs no
    // memory, just one null entry. A voice that refers to uploaded memory gets one block more than
    // it has buffers, 4 for 3, so that decoding doesn't overwrite one still queued. Otherwise a
    // single block is reused.
    if (cursorReferences) {
        add(nullptr);
    } else if (voice && voice->AllowBufferReference()) {
        ownsBuffers = true;
        for (int32_t i = 0; i <= voice->GetBufferCount(); ++i)
            if (!allocate()) break;
    } else {
        ownsBuffers = true;
        allocate();
    }
    bufferCount = static_cast<int32_t>(buffers.size());
    // Permanent: Update then returns at once and IsReleasable answers true.
    error_ = bufferCount == 0 || !voice || !cursor;
    Reset3DParameters();
    if (data && data->decoder) decoderType_ = data->decoder->GetType();
}

EmitterObj::~EmitterObj() {
    // Without ownership the ring holds only the null entry. The voice and cursor are not destroyed
    // here.
    if (ownsBuffers)
        for (uint8_t* block : buffers)
            Free(block);
    Free(busApplied_);
    Free(busRequested_);
    Free(musicStateRequested_);
}

void EmitterObj::Reset3DParameters() {
    relative_ = 0;
    std::copy(std::begin(kDefaultParameters), std::end(kDefaultParameters), parameters_);
    // Marks position, velocity and direction too: they keep their values but are sent again.
    std::fill(std::begin(changed_), std::end(changed_), true);
}

bool EmitterObj::IsActive() const {
    // A state that differs from the request counts as active, so a sound fading out toward a stop
    // is not released early.
    return !((state == kRequestNone && requested == kRequestNone) ||
             (state == kRequestStop && requested == kRequestStop));
}

bool EmitterObj::IsReleasable() const {
    // An object in error can go even while handles to it remain.
    return (!IsActive() && GetHandleCountLocked() == 0) || InError();
}

void EmitterObj::RequestPlay(bool loop, float fadeSeconds) {
    // Playing something that already plays starts it over; a pause still fading out counts as
    // playing.
    if (IsPlaying()) restart_ = true;
    if (requested == kRequestPause) {
        // Coming back from a pause, the gain rises from where it stands; otherwise it starts at
        // zero. With zero seconds the fade gives full gain at once.
        transportFade.Start(1.0f, fadeSeconds);
    } else {
        transportFade = Fade{0.0f, 1.0f, 0.0f, fadeSeconds, false};
    }
    requested = kRequestPlay;
    loopRequested_ = loop;
}

void EmitterObj::RequestResume(float fadeSeconds) {
    // A requested stop is not undone by a resume.
    if (requested == kRequestPause || (state == kRequestPause && requested != kRequestStop)) {
        requested = kRequestPlay;
        transportFade.Start(1.0f, fadeSeconds);
    }
}

void EmitterObj::ApplyPendingPause(float fadeSeconds) {
    if (requested == kRequestPause || requested == kRequestStop) {
        // Already on the way down, only a quicker fade takes over. With 1.5 seconds remaining, a
        // request for 1 second replaces the fade and one for 3 seconds is ignored.
        if (fadeSeconds < transportFade.Remaining()) transportFade.Start(0.0f, fadeSeconds);
    } else if (requested == kRequestPlay) {
        requested = kRequestPause;
        if (state == kRequestPlay)
            transportFade.Start(0.0f, fadeSeconds);
        else
            transportFade.Settle();
    }
}

void EmitterObj::ApplyPendingStop(float fadeSeconds) {
    // A voice that isn't playing has nothing to fade, so the stop can go through on the next tick.
    if (state != kRequestPlay) {
        requested = kRequestStop;
        transportFade.Settle();
    } else if (requested != kRequestStop) {
        requested = kRequestStop;
        transportFade.Start(0.0f, fadeSeconds);
    } else if (fadeSeconds < transportFade.Remaining()) {
        transportFade.Start(0.0f, fadeSeconds);
    }
}

void EmitterObj::Seek(float seconds) {
    if (!voice || !cursor || cursor->Format().sampleCount < 1 || decoderType_ == kDecoderNative) return;
    const RawSourceParams format = cursor->Format();
    voice->Reset();
    // The cursor counts in frames, the voice in bytes: 1.5 seconds at 44100 Hz is frame 66150, or
    // byte 264600 in 16-bit stereo. Negative times go to the start.
    const auto frame = static_cast<uint32_t>(static_cast<float>(format.sampleRate) * std::max(seconds, 0.0f));
    voice->SetPlayedBytes(static_cast<int32_t>(frame) * format.channels *
                          (format.bitsPerSample / kEmitterBitsPerByte));
    cursor->Seek(frame);
    if (requested == kRequestPause) requested = kRequestStop;
}

void EmitterObj::SetParameterf(int32_t id, float value) {
    if (id < 1 || id > kFloatParameters) return;
    parameters_[id - 1] = value;
    // Values are stored from index 0, but flags are indexed by id, where 0 belongs to relative_.
    changed_[id] = true;
}

bool EmitterObj::GetParameterf(int32_t id, float& value) const {
    if (id < 1 || id > kFloatParameters) return false;
    value = parameters_[id - 1];
    return true;
}

void EmitterObj::SetRelative(int32_t value) {
    relative_ = value;
    changed_[0] = true;
}

void EmitterObj::SetPosition(const float values[3]) {
    std::copy(values, values + 3, position);
    changed_[kPositionParameter] = true;
}

void EmitterObj::RequestBus(const char* name) {
    ReplaceWithCopy(busRequested_, name);
}

void EmitterObj::RequestMusicState(const char* state) {
    if (decoderType_ == kDecoderNative) ReplaceWithCopy(musicStateRequested_, state);
}

void EmitterObj::SendParameters() {
    // Indexed by parameter id, in the order of changed_. The null stands at kKeptParameter, whose
    // flag is cleared without sending.
    const void* values[kParameterCount] = {&relative_,      &parameters_[0], &parameters_[1], &parameters_[2],
                                           &parameters_[3], &parameters_[4], &parameters_[5], nullptr,
                                           position,        velocity_,       direction_};
    for (int32_t id = 0; id < kParameterCount; ++id) {
        if (!changed_[id]) continue;
        changed_[id] = false;
        if (id != kKeptParameter) voice->Set3DParameter(id, values[id]);
    }
}

void EmitterObj::ApplyBus() {
    if (!busRequested_) return;
    Free(busApplied_);
    // The string changes owner without a copy and is kept until the next bus change or the
    // destructor.
    busApplied_ = busRequested_;
    busRequested_ = nullptr;
    voice->SetBus(0, busApplied_);
}

void EmitterObj::SendGainAndPitch(float elapsedSeconds) {
    gainFade.Advance(elapsedSeconds);
    transportFade.Advance(elapsedSeconds);
    // The three factors multiply: a group at 0.5 halfway through a fade-in plays at 0.25. The
    // voice is called only when the result changes.
    const float gain = groupGain * transportFade.Value() * gainFade.Value();
    if (voice->GetGain() != gain) voice->SetGain(gain);
    pitchFade.Advance(elapsedSeconds);
    const float pitch = pitchFade.Value();
    if (voice->GetPitch() != pitch) voice->SetPitch(pitch);
}

bool EmitterObj::FollowVoice() {
    state = voice->GetState();
    // A voice that stopped while the cursor still has data merely ran out of buffers; requested
    // stays as it was and DriveVoice starts it again. Without data it becomes a regular stop, with
    // the rewind due next tick.
    if (state == kRequestStop && requested != kRequestStop && !cursor->HasData()) {
        // The sound has ended, not only run dry.
        requested = kRequestStop;
        resetPending_ = true;
        restart_ = true;
    }
    return state != kRequestError;
}

void EmitterObj::StreamNext() {
    StreamInto(cursor->AllowBufferReference());
}

void EmitterObj::StreamNextSegmented() {
    if (musicStateRequested_) {
        // The cast holds because Update takes this path only when the data's decoder is the native
        // one.
        auto* native = static_cast<DecoderNativeCursor*>(cursor);
        // A stopped emitter plays again from the beginning: what it decoded ahead goes, and the state is
        // queued after the reset, so that the music starts in it.
        const bool restart = resetPending_;
        if (restart) {
            native->Reset();
            voice->Reset();
        }
        native->SetInteractiveMusicState(musicStateRequested_);
        Free(musicStateRequested_);
        musicStateRequested_ = nullptr;
        if (restart) return; // the voice takes data again from the next tick
    }
    StreamInto(false); // the native player always decodes into the ring
}

void EmitterObj::StreamInto(bool referencesAllowed) {
    if (!voice->CanUploadData() || !cursor->HasData()) return;
    uint8_t* entry = buffers[current_];
    if (!entry && !referencesAllowed) {
        // There is no memory to decode into. DriveVoice turns this request into the error state
        // later in the same tick.
        requested = kRequestError;
        return;
    }
    void* decoded = entry;
    // The cursor either fills the entry or points decoded at its own data, so the upload must use
    // decoded, not entry.
    const int32_t bytes = cursor->DecodeRef(decoded, bufferSize_);
    // The entry stays current and is tried again next tick.
    if (bytes < 1) return;
    voice->UploadData(decoded, bytes);
    current_ = (current_ + 1) % bufferCount;
}

void EmitterObj::DriveVoice() {
    if (requested == state) return;
    switch (requested) {
    case kRequestNone:
        requested = state;
        break;
    case kRequestPlay:
        resetPending_ = false;
        voice->Play();
        state = voice->GetState();
        break;
    case kRequestPause:
        // A fade reports done one tick after it reaches its end, so the silent gain has been sent
        // before the voice pauses. A fade of 0.5 seconds with ticks of 0.25 is silent on the
        // second tick and done on the third.
        if (!transportFade.done) break;
        voice->SetGain(0.0f);
        voice->Pause();
        state = voice->GetState();
        break;
    case kRequestStop:
        // The voice never started, so the emitter goes back to idle.
        if (state == kRequestNone) {
            requested = kRequestNone;
            break;
        }
        if (!transportFade.done) break;
        voice->Stop();
        state = voice->GetState();
        // A voice may report none after stopping; recording a stop makes state match the request.
        if (state == kRequestNone) state = kRequestStop;
        // The next tick rewinds the cursor, and resetPending_ tells the segmented path that a new
        // music state must start from the beginning.
        restart_ = true;
        resetPending_ = true;
        break;
    default:
        state = requested = kRequestError;
        break;
    }
}

void EmitterObj::Update(float elapsedSeconds) {
    if (error_ || !voice || !cursor) return;
    if (restart_) {
        restart_ = false;
        cursor->Reset();
        // A voice that has been used is reset too, and the other requests wait for the next tick.
        // A fresh voice needs no reset and goes on at once.
        if (voice->GetState() != kRequestNone) {
            voice->Reset();
            return;
        }
    }
    if (loopRequested_ != loopApplied_) {
        cursor->SetLoop(loopRequested_);
        loopApplied_ = loopRequested_;
    }
    // Only mono sounds get the 3D parameters; for others the changed flags stay set.
    if (cursor->Format().channels == 1) SendParameters();
    ApplyBus();
    voice->SetUpdatePeriod(elapsedSeconds);
    SendGainAndPitch(elapsedSeconds);
    if (!FollowVoice()) return;
    // Decoding comes before DriveVoice, so that a voice about to play can have its first buffer
    // already.
    if (decoderType_ == kDecoderNative)
        StreamNextSegmented();
    else
        StreamNext();
    DriveVoice();
}

} // namespace zel
