#pragma once

#include "zel/core/ZelMutex.h"
#include "zel/decoder/DecoderInterface.h"
#include "zel/driver/DriverCallbackSourceInterface.h"
#include "zel/driver/MiniBus.h"

#include <vector>

namespace zel {

// One entry of a voice's ring: uploaded memory and how far it has been played.
struct DriverBuffer {
    const uint8_t* data = nullptr;
    int32_t size = 0;         // bytes; a rewind may shorten it
    int32_t sizeAtUpload = 0; // bytes
    int32_t fraction = 0;     // Q14 frame left by resampled playback
    int32_t position = 0;     // frames played
    bool free = true;
};

// The emitter parameters of a voice's 3D placement.
struct Voice3D {
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
    int32_t relative = 0;
    float maxDistance = 3.4028235e38f;
    float referenceDistance = 1.0f;
    float rolloff = 1.0f;
    float coneInner = 360.0f;
    float coneOuter = 360.0f;
    float coneOuterGain = 0.0f;
};

// A voice of the output driver: it plays its ring of queued 16-bit PCM at its rate and pitch, with its
// gain, and places mono sounds in 3D; the bus holding it pulls it at the engine rate. Gains, pitches
// and positions are Q14.
class MixingDriverSource : public MinibusDataGeneratorInterface, public DriverCallbackSourceInterface {
public:
    static constexpr int32_t kUnity = 16384;
    static constexpr int32_t kDefaultBufferCount = 3;

    MixingDriverSource(const RawSourceParams& format, const int32_t* bufferCount, int32_t sourceNumber);
    ~MixingDriverSource() override;

    // The bus side.
    void Generate(int32_t* block, int32_t frames, int32_t mixingRate) override;
    int32_t GetGeneratorId() override { return generatorId_; }

    // The emitter side.
    void Play() override;
    void Stop() override;
    void Pause() override;
    void Reset() override;
    int32_t GetState() override;
    int32_t GetPlayedBytes() override;
    void SetPlayedBytes(int32_t bytes) override;
    bool CanUploadData() override;
    void UploadData(const void* data, int32_t bytes) override;
    void SetGain(float gain) override;
    void SetPitch(float pitch) override;
    float GetGain() override;
    float GetPitch() override;
    void Set3DParameter(int32_t id, const void* values) override;
    void SetBus(int32_t flag, const char* name) override;
    void SetUpdatePeriod(float seconds) override;
    void RewindQueuedData(int32_t limitBytes, int32_t& buffersFreed, int32_t& bytesTaken) override;
    int32_t GetBufferCount() override { return bufferCount_; }
    void Init() override;
    void FreeBuffers() override;

    // Adds n frames to the 32-bit stereo block; the caller holds the driver lock.
    void Mix(int32_t* block, int32_t frames);

    int32_t GetRampLength() const { return rampLength_; }
    // Source frames per engine frame of the last mix, Q14.
    int32_t GetStep();
    // The Q14 gains the last mix ended on.
    void GetCurrentGains(int32_t& left, int32_t& right);

private:
    struct Gains {
        int32_t left, right;
    };
    template <int Channels> struct Direct;
    template <int Channels> struct Resampled;

    // The caller holds the lock for these.
    void FreeRing();
    void FreeReadBuffer();
    int32_t AvailableFrames(int32_t wanted) const;
    Gains TargetGains(float& doppler) const;
    template <int Channels, typename Source>
    void MixFrames(int32_t* block, int32_t frames, int32_t available, const Gains& target, Source& source);
    template <int Channels> void MixDirect(int32_t* block, int32_t frames, const Gains& target);
    template <int Channels> void MixResampled(int32_t* block, int32_t frames, const Gains& target);
    // Moves the read position on by Q14 frames, freeing buffers passed completely.
    void Advance(int64_t q14Frames);

    const int32_t generatorId_;
    int32_t updatePeriod_ = 540; // Q14 seconds, a running average of the engine's tick
    ZelMutex lock_;
    RawSourceParams format_;
    float baseRatio_ = 1.0f;
    int32_t rampLength_;
    bool started_ = false;
    int32_t targetGain_ = kUnity;
    Gains current_{0, 0};
    int32_t targetPitch_ = kUnity;
    int32_t currentPitch_ = kUnity;
    int32_t pitchStep_ = 0;
    int32_t step_ = kUnity;
    float maxRatio_ = 1.0f;
    float maxPitch_ = 1.0f;
    int32_t bufferCount_;
    int32_t writeIndex_ = 0;
    int32_t readIndex_ = 0;
    int32_t state_ = kVoiceInitial;
    int32_t sourceNumber_;
    int32_t playedBytes_ = 0;
    int32_t bytesPerFrame_;
    int32_t nominalBufferBytes_ = 0;
    std::vector<DriverBuffer, ZelStlAllocator<DriverBuffer>> ring_;
    Voice3D placement_;
};

} // namespace zel
