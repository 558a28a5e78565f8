/*
 * Plays one sound as a voice: uploaded buffers queue in a ring, and a render calls Generate, which
 * adds the voice's frames to a bus block. Mix works out the pitch step and target gains, then
 * takes MixDirect when source and engine frames match one to one, or else MixResampled, which
 * copies frames to the shared gather block and interpolates. Both end in MixFrames, which ramps
 * the gains. writeIndex_ follows uploads and readIndex_ consumption, both under lock_, which the
 * mixing helpers expect to be held. Init needs the shared rate and period set beforehand and must
 * precede uploads.
 */
#include "zel/driver/MixingDriverSource.h"

#include "zel/driver/Global3DParameters.h"
#include "zel/driver/VoicePlacement.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zel {
namespace {

constexpr int32_t kFractionBits = 14;
constexpr int32_t kFractionMask = (1 << kFractionBits) - 1;
constexpr float kRampSeconds = 0.003f;
constexpr int32_t kBufferMilliseconds = 150;
constexpr float kCallbackMargin = 1.02f;
constexpr float kBufferSeconds = 0.15f;
constexpr float kMaxDoppler = 2.9f;
// Q14 truncates this to 1, the smallest value above zero, so SetPitch turns a pitch of zero or
// less into a very slow one.
constexpr float kLeastPitch = 1.5f / MixingDriverSource::kUnity;
constexpr int32_t kPeriodSmoothingBits = 3;
constexpr int32_t kGatherLookahead = 3;
constexpr int32_t kRewindCallbacks = 3;
constexpr int32_t kVectorWords = 3;

std::atomic<int32_t> g_generatorIds{0};

int32_t Q14(float value) {
    return static_cast<int32_t>(value * MixingDriverSource::kUnity);
}

// A 16-bit sample at unity gain gives at most 2^29, so 32 bits hold the product.
int32_t Scaled(int32_t sample, int32_t gain) {
    return (sample * gain) >> kFractionBits;
}

// The per-frame change of a ramp over `frames` frames; a change too small for that steps by one and
// lengthens the ramp to its size.
int32_t RampStep(int32_t current, int32_t target, int32_t& frames) {
    // Needs frames of at least 1. From 0 to 16384 over 96 frames the step is 170 and the ramp ends
    // at 16320; the next call finds 64 left, too little for a step per frame, and moves by 1 over
    // 64 frames.
    int32_t step = (target - current) / frames;
    if (step == 0 && current != target) {
        step = target > current ? 1 : -1;
        frames = std::abs(target - current);
    }
    return step;
}

} // namespace

// The ramp lasts 3 ms at the sound's own rate, 96 frames for 32000 Hz. A 16-bit stereo frame takes
// 4 bytes.
MixingDriverSource::MixingDriverSource(const RawSourceParams& format, const int32_t* bufferCount,
                                       int32_t sourceNumber)
    : generatorId_(++g_generatorIds), format_(format),
      rampLength_(static_cast<int32_t>(static_cast<float>(format.sampleRate) * kRampSeconds)),
      bufferCount_(bufferCount ? *bufferCount : kDefaultBufferCount), sourceNumber_(sourceNumber),
      bytesPerFrame_((format.bitsPerSample / 8) * format.channels) {}

MixingDriverSource::~MixingDriverSource() {
    ZelMutexLock hold(lock_);
    FreeRing();
}

// The caller holds lock_. Assigning a new container gives the storage back, which clear() need not
// do.
void MixingDriverSource::FreeRing() {
    ring_ = decltype(ring_)();
}

void MixingDriverSource::Init() {
    ZelMutexLock hold(lock_);
    const MixerState& shared = SharedMixerState();
    targetGain_ = kUnity;
    targetPitch_ = kUnity;
    // Source frames per engine frame at pitch 1: 48000 Hz against 32000 gives 1.5.
    baseRatio_ = static_cast<float>(format_.sampleRate) / static_cast<float>(shared.engineRate);
    const float period = static_cast<float>(shared.callbackPeriod) / kUnity;
    // Keeps one render from consuming more than a 150 ms buffer. With a period of 0.02 s the base
    // ratio may rise by 0.15 / 0.0204, about 7.35; maxPitch_ divides that by the doppler allowance
    // of 2.9, leaving about 2.54.
    maxRatio_ = baseRatio_ * kBufferSeconds / (kCallbackMargin * period);
    maxPitch_ = maxRatio_ / baseRatio_ / kMaxDoppler;
    placement_ = Voice3D();
    writeIndex_ = 0;
    readIndex_ = 0;
    nominalBufferBytes_ = BytesOfMilliseconds(format_.sampleRate, bytesPerFrame_, kBufferMilliseconds);
    // Source number 0 gets no ring and so ends in the error state below.
    if (sourceNumber_ != 0) {
        for (int32_t i = 0; i < bufferCount_; ++i) {
            DriverBuffer buffer;
            buffer.sizeAtUpload = nominalBufferBytes_;
            try {
                ring_.push_back(buffer);
            } catch (const std::bad_alloc&) {
                break;
            }
        }
    }
    // A ring cut short by a failed allocation still plays with fewer buffers, but the indexes wrap
    // at bufferCount_, so it has to match the ring.
    bufferCount_ = static_cast<int32_t>(ring_.size());
    if (ring_.empty() || bytesPerFrame_ <= 0) state_ = kVoiceError;
    playedBytes_ = 0;
}

// bufferCount_ keeps its value, which is why methods that index the ring test for an empty one
// first.
void MixingDriverSource::FreeBuffers() {
    ZelMutexLock hold(lock_);
    ring_.clear();
}

void MixingDriverSource::Play() {
    ZelMutexLock hold(lock_);
    // The error state sticks: only Reset, and only with a ring, leaves it.
    if (state_ != kVoiceError) state_ = kVoicePlaying;
}

void MixingDriverSource::Pause() {
    ZelMutexLock hold(lock_);
    if (state_ != kVoicePlaying) return;
    state_ = kVoicePaused;
    // Starting again from zero lets the ramp in MixFrames bring the voice up gradually after Play.
    current_ = Gains{0, 0};
}

void MixingDriverSource::Stop() {
    ZelMutexLock hold(lock_);
    if (state_ == kVoiceError) return;
    state_ = kVoiceStopped;
    for (DriverBuffer& buffer : ring_)
        buffer.free = true;
    writeIndex_ = readIndex_ = 0;
    playedBytes_ = 0;
    current_ = Gains{0, 0};
}

// Drops the queued data as Stop does, but keeps the current gains and also clears an error.
void MixingDriverSource::Reset() {
    ZelMutexLock hold(lock_);
    if (ring_.empty()) return;
    state_ = kVoiceInitial;
    for (DriverBuffer& buffer : ring_)
        buffer.free = true;
    writeIndex_ = readIndex_ = 0;
    playedBytes_ = 0;
}

int32_t MixingDriverSource::GetState() {
    ZelMutexLock hold(lock_);
    // A voice that ran dry reports stopped while state_ stays playing, so the next upload is heard
    // without another Play.
    if (state_ == kVoicePlaying && (ring_.empty() || ring_[readIndex_].free)) return kVoiceStopped;
    return state_;
}

int32_t MixingDriverSource::GetPlayedBytes() {
    ZelMutexLock hold(lock_);
    return playedBytes_;
}

void MixingDriverSource::SetPlayedBytes(int32_t bytes) {
    ZelMutexLock hold(lock_);
    playedBytes_ = bytes;
}

bool MixingDriverSource::CanUploadData() {
    ZelMutexLock hold(lock_);
    // In a full ring writeIndex_ has caught up with readIndex_ and points at a buffer still
    // queued.
    return state_ != kVoiceError && !ring_.empty() && ring_[writeIndex_].free;
}

// Stores the pointer and not the samples: the caller's memory must stay valid until the buffer has
// been played or dropped. An upload that finds no free slot is ignored, so ask CanUploadData
// first.
void MixingDriverSource::UploadData(const void* data, int32_t bytes) {
    ZelMutexLock hold(lock_);
    if (!data || state_ == kVoiceError || bytes <= 0 || ring_.empty() || !ring_[writeIndex_].free) return;
    DriverBuffer& buffer = ring_[writeIndex_];
    buffer.data = static_cast<const uint8_t*>(data);
    buffer.size = buffer.sizeAtUpload = bytes;
    buffer.fraction = buffer.position = 0;
    buffer.free = false;
    writeIndex_ = (writeIndex_ + 1) % bufferCount_;
}

void MixingDriverSource::SetGain(float gain) {
    ZelMutexLock hold(lock_);
    // Only the target moves here; MixFrames brings the audible gain to it.
    targetGain_ = gain > 1.0f ? kUnity : gain < 0.0f ? 0 : Q14(gain);
}

void MixingDriverSource::SetPitch(float pitch) {
    ZelMutexLock hold(lock_);
    const float p = pitch > maxPitch_ ? maxPitch_ : pitch <= 0.0f ? kLeastPitch : pitch;
    targetPitch_ = Q14(p);
    if (state_ == kVoicePlaying) {
        // Spreads the change over the renders of one engine update. With Q14 periods of 328 per
        // render and 656 per update the share is 0.5, so going from 16384 to 24576 takes two steps
        // of 4096.
        const float share =
            updatePeriod_ > 0
                ? std::min(1.0f, static_cast<float>(SharedMixerState().callbackPeriod) / updatePeriod_)
                : 1.0f;
        pitchStep_ = static_cast<int32_t>(static_cast<float>(targetPitch_ - currentPitch_) * share);
    } else {
        currentPitch_ = targetPitch_;
    }
}

float MixingDriverSource::GetGain() {
    ZelMutexLock hold(lock_);
    return static_cast<float>(targetGain_) / kUnity;
}

float MixingDriverSource::GetPitch() {
    ZelMutexLock hold(lock_);
    return static_cast<float>(targetPitch_) / kUnity;
}

void MixingDriverSource::Set3DParameter(int32_t id, const void* values) {
    if (!values) return;
    ZelMutexLock hold(lock_);
    if (sourceNumber_ == 0) return;
    Voice3D& p = placement_;
    // Indexed by id; slot 0 is empty because id 0 is copied separately into relative.
    float* const floats[] = {nullptr,      &p.maxDistance, &p.referenceDistance, &p.rolloff,
                             &p.coneInner, &p.coneOuter,   &p.coneOuterGain};
    float* const vectors[] = {p.position, p.velocity, p.direction};
    // Ids 8, 9 and 10 take three floats each; 7 and anything above 10 change nothing.
    constexpr int32_t kFirstVector = 8;
    if (id == 0)
        std::memcpy(&p.relative, values, sizeof(p.relative));
    else if (id >= 1 && id <= 6)
        std::memcpy(floats[id], values, sizeof(float));
    else if (id >= kFirstVector && id < kFirstVector + kVectorWords)
        std::memcpy(vectors[id - kFirstVector], values, kVectorWords * sizeof(float));
}

// Routing takes the bus locks, and the render thread takes a bus lock before the voice's: so the
// voice's lock is not held here.
void MixingDriverSource::SetBus(int32_t flag, const char* name) {
    if (sourceNumber_ < 0 || flag != 0) return;
    if (MiniBusManager* buses = MiniBusManager::GetInstance()) buses->AttachSource(BusKindOfName(name), this);
}

void MixingDriverSource::SetUpdatePeriod(float seconds) {
    // Moves an eighth of the way per call to damp jitter: from 0 towards 655 (0.04 s) it goes to
    // 81, then 152. From below it settles up to 7 short, since smaller differences shift to 0.
    updatePeriod_ += (Q14(seconds) - updatePeriod_) >> kPeriodSmoothingBits;
}

int32_t MixingDriverSource::GetStep() {
    ZelMutexLock hold(lock_);
    return step_;
}

void MixingDriverSource::GetCurrentGains(int32_t& left, int32_t& right) {
    ZelMutexLock hold(lock_);
    left = current_.left;
    right = current_.right;
}

void MixingDriverSource::Generate(int32_t* block, int32_t frames, int32_t) {
    // The rate argument is ignored because Init already built baseRatio_ from the shared engine
    // rate.
    Mix(block, frames);
}

MixingDriverSource::Gains MixingDriverSource::TargetGains(float& doppler) const {
    doppler = 1.0f;
    // Only mono voices are placed in space; others get the plain gain on both sides and no
    // doppler.
    if (format_.channels != 1) return Gains{targetGain_, targetGain_};
    const MixerState& shared = SharedMixerState();
    const Placement place = PlaceVoice(placement_, shared.parameters, shared.dopplerSpeed);
    doppler = place.doppler;
    // Shifting after each product keeps it in Q14: gain 8192 and distance gain 8192 make 4096, and
    // a pan of 11585 then gives 2896.
    const int32_t g =
        (Q14(place.coneGain) * ((targetGain_ * Q14(place.distanceGain)) >> kFractionBits)) >> kFractionBits;
    return Gains{(Q14(place.leftPan) * g) >> kFractionBits, (Q14(place.rightPan) * g) >> kFractionBits};
}

void MixingDriverSource::Mix(int32_t* block, int32_t frames) {
    ZelMutexLock hold(lock_);
    if (frames <= 0 || state_ != kVoicePlaying || ring_.empty() || ring_[readIndex_].free) return;
    // Takes one glide step per render and lands exactly on the target once less than a step
    // remains.
    if (currentPitch_ != targetPitch_) {
        if (pitchStep_ != 0 && std::abs(targetPitch_ - currentPitch_) >= std::abs(pitchStep_))
            currentPitch_ += pitchStep_;
        else
            currentPitch_ = targetPitch_;
    }
    float doppler = 1.0f;
    const Gains target = TargetGains(doppler);
    // Doppler can push the ratio past the limit SetPitch observes, so it is capped again. A ratio
    // of 1.5 becomes a step of 24576.
    const float ratio =
        std::min(maxRatio_, doppler * baseRatio_ * static_cast<float>(currentPitch_) / kUnity);
    step_ = Q14(ratio);
    // Other sample sizes add nothing, and their buffers are not consumed.
    if (format_.bitsPerSample != 16) return;
    const bool direct = step_ == kUnity;
    // MixResampled divides by step_, so it must not be 0.
    if (step_ == 0) step_ = 1;
    if (format_.channels == 1)
        direct ? MixDirect<1>(block, frames, target) : MixResampled<1>(block, frames, target);
    else if (format_.channels == 2)
        direct ? MixDirect<2>(block, frames, target) : MixResampled<2>(block, frames, target);
}

// Counts unplayed frames from the read position up to the first free buffer, and stops early once
// it has enough.
int32_t MixingDriverSource::AvailableFrames(int32_t wanted) const {
    int32_t available = 0;
    int32_t index = readIndex_;
    for (int32_t k = 0; k < bufferCount_ && available < wanted; ++k) {
        const DriverBuffer& buffer = ring_[index];
        if (buffer.free) break;
        available += buffer.size / bytesPerFrame_ - buffer.position;
        index = (index + 1) % bufferCount_;
    }
    return std::min(available, wanted);
}

template <int Channels, typename Source>
void MixingDriverSource::MixFrames(int32_t* block, int32_t frames, int32_t available, const Gains& target,
                                   Source& source) {
    int32_t fadeLength = 0;
    int32_t fadeStart = frames + 1; // no end fade while the data lasts
    // The data ends within this block, so the last frames fade out. With 640 frames asked, 300
    // available and a ramp of 96, the fade covers frames 204 to 299 and the rest of the block
    // stays untouched.
    if (available < frames) {
        fadeLength = std::min(rampLength_, available);
        fadeStart = available - fadeLength;
    }
    // The opening ramp ends before the fade begins, so the two never act on the same frame.
    int32_t ramp = std::min({rampLength_, fadeStart, frames});
    Gains step{0, 0};
    // The very first frames start at full target gain, which keeps the attack of the sound.
    if (!started_) {
        started_ = true;
        current_ = target;
        ramp = 0;
    } else if (ramp >= 1) {
        step.left = RampStep(current_.left, target.left, ramp);
        if (Channels == 1) step.right = RampStep(current_.right, target.right, ramp);
    }
    for (int32_t j = 0; j < available; ++j) {
        if (j == fadeStart && fadeLength > 0) {
            // Division truncates, so the fade cannot pass zero: 16384 over 96 frames falls by 170
            // each and ends at 64. The next data ramps up from there.
            step.left = -std::abs(current_.left / fadeLength);
            step.right = -std::abs(current_.right / fadeLength);
        }
        if (j < ramp || j >= fadeStart) {
            current_.left += step.left;
            current_.right += step.right;
        }
        int32_t left = 0, right = 0;
        source.Next(left, right);
        if (Channels == 1) {
            block[2 * j] += Scaled(left, current_.left);
            block[2 * j + 1] += Scaled(left, current_.right);
        } else {
            block[2 * j] += Scaled(left, current_.left);
            block[2 * j + 1] += Scaled(right, current_.left);
        }
    }
    // Stereo uses the left gain for both channels, so the right one is brought back in line.
    if (Channels == 2) current_.right = current_.left;
}

// Reads the ring in place, buffer by buffer.
template <int Channels> struct MixingDriverSource::Direct {
    MixingDriverSource& voice;

    void Next(int32_t& left, int32_t& right) {
        // MixFrames calls this at most AvailableFrames times, which guarantees that the read
        // buffer is a filled one.
        DriverBuffer& buffer = voice.ring_[voice.readIndex_];
        const int16_t* frame = reinterpret_cast<const int16_t*>(buffer.data) + buffer.position * Channels;
        left = frame[0];
        right = frame[Channels - 1];
        voice.playedBytes_ += voice.bytesPerFrame_;
        if (++buffer.position * voice.bytesPerFrame_ >= buffer.size) voice.FreeReadBuffer();
    }
};

// The caller holds lock_. The freed slot becomes available to UploadData.
void MixingDriverSource::FreeReadBuffer() {
    ring_[readIndex_].free = true;
    readIndex_ = (readIndex_ + 1) % bufferCount_;
}

template <int Channels>
void MixingDriverSource::MixDirect(int32_t* block, int32_t frames, const Gains& target) {
    DriverBuffer& first = ring_[readIndex_];
    // An earlier resampled render can stop between two frames. Direct reading needs whole ones, so
    // position 10 with a fraction moves on to 11, possibly into the next buffer.
    if (first.fraction != 0) {
        first.fraction = 0;
        if (++first.position * bytesPerFrame_ >= first.size) {
            FreeReadBuffer();
            if (ring_[readIndex_].free) return;
        }
    }
    Direct<Channels> source{*this};
    MixFrames<Channels>(block, frames, AvailableFrames(frames), target, source);
}

// Interpolates between the frames gathered from the ring.
template <int Channels> struct MixingDriverSource::Resampled {
    const int16_t* gathered;
    int32_t count;
    int32_t position; // Q14 frames into the gathered ones
    int32_t step;

    void Next(int32_t& left, int32_t& right) {
        // Both indexes stop at the last gathered frame, so reading past the end repeats it.
        // Position 24576 is 1.5: halfway between frames 1 and 2, where samples 100 and 200 give
        // 150.
        const int32_t k = std::min(position >> kFractionBits, count - 1);
        const int32_t next = std::min(k + 1, count - 1);
        const int32_t weight = position & kFractionMask;
        const int16_t* a = gathered + k * Channels;
        const int16_t* b = gathered + next * Channels;
        left = a[0] + (((b[0] - a[0]) * weight) >> kFractionBits);
        right = a[Channels - 1] + (((b[Channels - 1] - a[Channels - 1]) * weight) >> kFractionBits);
        position += step;
    }
};

void MixingDriverSource::Advance(int64_t q14Frames) {
    DriverBuffer* buffer = &ring_[readIndex_];
    // A fraction of 8192 plus 40960 makes 49152, which is 3 whole frames and no fraction.
    int64_t total = buffer->fraction + q14Frames;
    int32_t frames = static_cast<int32_t>(total >> kFractionBits);
    const int32_t fraction = static_cast<int32_t>(total & kFractionMask);
    while (!buffer->free) {
        const int32_t left = buffer->size / bytesPerFrame_ - buffer->position;
        if (frames < left) {
            buffer->position += frames;
            buffer->fraction = fraction;
            playedBytes_ += frames * bytesPerFrame_;
            return;
        }
        // The remaining frames and the fraction carry over into the next buffer; if that one is
        // free, the data has run out and they are dropped.
        frames -= left;
        playedBytes_ += left * bytesPerFrame_;
        FreeReadBuffer();
        buffer = &ring_[readIndex_];
    }
}

template <int Channels>
void MixingDriverSource::MixResampled(int32_t* block, int32_t frames, const Gains& target) {
    const int64_t span = static_cast<int64_t>(frames) * step_;
    // The three extra frames cover the starting fraction and the right-hand neighbour of the last
    // interpolation: 640 frames at step 24576 need 960 + 3.
    const int32_t wanted = static_cast<int32_t>(span >> kFractionBits) + kGatherLookahead;
    if (!GrowGatherBlock(wanted * bytesPerFrame_)) {
        state_ = kVoiceError;
        return;
    }
    // Fetched after growing, which may replace the block. Voices share it, so its contents count
    // only until this call ends.
    int16_t* gather = SharedMixerState().gather;
    int32_t gathered = 0;
    int32_t index = readIndex_;
    for (int32_t k = 0; k < bufferCount_ && gathered < wanted; ++k) {
        const DriverBuffer& buffer = ring_[index];
        if (buffer.free) break;
        const int32_t take = std::min(buffer.size / bytesPerFrame_ - buffer.position, wanted - gathered);
        std::memcpy(gather + gathered * Channels, buffer.data + buffer.position * bytesPerFrame_,
                    static_cast<size_t>(take) * bytesPerFrame_);
        gathered += take;
        index = (index + 1) % bufferCount_;
    }
    // Must precede Advance, which changes the fraction and may free the buffer. The samples
    // themselves are already copied.
    Resampled<Channels> source{gather, gathered, ring_[readIndex_].fraction, step_};
    Advance(span);
    // Output frames the gathered data can feed: 300 at step 24576 give 200, of which 199 are mixed
    // because the last lacks a neighbour to interpolate with.
    const int32_t producible =
        static_cast<int32_t>((static_cast<int64_t>(gathered) << kFractionBits) / step_);
    const int32_t available = producible < frames ? std::max(0, producible - 1) : frames;
    MixFrames<Channels>(block, frames, available, target, source);
}

// Takes back up to limit bytes from the newest end of the queue, while keeping about three
// renders' worth next to play. The outputs are cleared first, so an early return reports nothing
// taken.
void MixingDriverSource::RewindQueuedData(int32_t limit, int32_t& freed, int32_t& taken) {
    freed = 0;
    taken = 0;
    if (limit < 1) return;
    ZelMutexLock hold(lock_);
    if (ring_.empty()) return;
    const MixerState& shared = SharedMixerState();
    // Rounded up at each stage: rate 32000 and period 328 give 643 frames; at step 24576 that is
    // 965 source frames, or 5790 bytes of reserve for 16-bit mono.
    const int32_t callbackFrames = ((shared.engineRate * (shared.callbackPeriod + 1)) >> kFractionBits) + 1;
    const int32_t reserve = bytesPerFrame_ *
                            (static_cast<int32_t>(static_cast<float>(step_) / kUnity * callbackFrames) + 1) *
                            kRewindCallbacks;
    // The buffer where the reserve ends, and the offset in it; what lies before may be on its way out.
    int32_t reserveBuffer = -1;
    int32_t reserveOffset = 0;
    int32_t index = readIndex_;
    for (int32_t k = 0, sum = 0; k < bufferCount_; ++k) {
        const DriverBuffer& buffer = ring_[index];
        if (buffer.free) break;
        const int32_t played = buffer.position * bytesPerFrame_;
        const int32_t unplayed = buffer.size - played;
        if (sum + unplayed > reserve) {
            reserveBuffer = index;
            // Measured from the start of the buffer. With 4000 bytes unplayed in the first buffer
            // and a reserve of 5790, the second must keep its first 1790 bytes.
            reserveOffset = played + (reserve - sum);
            break;
        }
        sum += unplayed;
        index = (index + 1) % bufferCount_;
    }
    // No more than the reserve is queued, so nothing may be taken.
    if (reserveBuffer < 0) return;
    index = (writeIndex_ + bufferCount_ - 1) % bufferCount_;
    for (int32_t k = 0; k < bufferCount_; ++k, index = (index + bufferCount_ - 1) % bufferCount_) {
        DriverBuffer& buffer = ring_[index];
        if (buffer.free) continue;
        const int32_t unplayed = buffer.size - buffer.position * bytesPerFrame_;
        if (index != reserveBuffer && taken + unplayed < limit) {
            buffer.free = true;
            ++freed;
            taken += unplayed;
            // Freeing from the newest backwards and writing here next keeps the queue free of
            // gaps.
            writeIndex_ = index;
            continue;
        }
        // A 4800-byte buffer with limit 1000 is cut to 3800. If it holds the reserve's end at
        // 1790, a limit of 6000 would give -1200, so it keeps 1790 and yields 3010.
        const int32_t cut = buffer.size - (limit - taken);
        const int32_t size = index == reserveBuffer ? std::max(cut, reserveOffset) : cut;
        taken += buffer.size - size;
        buffer.size = size;
        if (size == 0) {
            buffer.free = true;
            writeIndex_ = index;
        } else {
            // The shortened buffer stays queued, so the next upload goes behind it.
            writeIndex_ = (index + 1) % bufferCount_;
        }
        return;
    }
}

} // namespace zel
