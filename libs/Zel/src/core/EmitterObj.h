#pragma once

#include "zel/core/Fade.h"
#include "zel/core/Handlable.h"

#include <vector>

namespace zel {

class DataObj;
class DecoderCursorInterface;
class DriverCallbackSourceInterface;

enum EmitterRequest : int32_t {
    kRequestError = -1,
    kRequestNone = 0,
    kRequestPlay = 1,
    kRequestPause = 2,
    kRequestStop = 3
};

// One playing instance of a sound: its own decoding position, a driver voice and a ring of PCM
// buffers. The game's threads post requests; once a tick the update thread applies them.
class EmitterObj : public Handlable {
public:
    static constexpr int32_t kParameterCount = 11;
    static constexpr int32_t kPositionParameter = 8;
    // Kept and read back, never sent to the voice.
    static constexpr int32_t kKeptParameter = 7;
    static constexpr int32_t kFloatParameters = 7;

    // Builds the ring; without a usable entry, voice or cursor the emitter is in error.
    EmitterObj(int64_t id, uint32_t slot, int32_t priority, int32_t bank, int32_t bufferSize,
               DriverCallbackSourceInterface* voice, DecoderCursorInterface* cursor, DataObj* data);
    ~EmitterObj() override;

    // Requests; the caller holds the mutex.
    void RequestPlay(bool loop, float fadeSeconds);
    void RequestResume(float fadeSeconds);
    void ApplyPendingPause(float fadeSeconds);
    void ApplyPendingStop(float fadeSeconds);
    void Seek(float seconds);
    void SetParameterf(int32_t id, float value);
    bool GetParameterf(int32_t id, float& value) const;
    void SetRelative(int32_t value);
    void SetPosition(const float position[3]);
    void RequestBus(const char* name);
    // Kept for the segment-aware path, which hands it to the native cursor.
    void RequestMusicState(const char* state);
    void Reset3DParameters();

    // One tick: fades, gain and pitch to the voice, at most one buffer decoded, the voice driven
    // toward the request. The caller holds the mutex.
    void Update(float elapsedSeconds);

    bool IsPlaying() const { return state == kRequestPlay || requested == kRequestPlay; }
    // Neither idle (never asked) nor stopped as asked.
    bool IsActive() const;
    bool InError() const { return error_ || state == kRequestError; }
    // Done with: idle or stopped as asked with no handle left, or in error.
    bool IsReleasable() const;

    // Guarded by the mutex.
    int32_t group = 0;
    int32_t priority;
    int32_t priorityBank;
    bool inBank = false;
    float groupGain = 1.0f;
    Fade gainFade;
    Fade transportFade;
    Fade pitchFade;
    int32_t state = 0;
    int32_t requested = kRequestNone;
    float position[3] = {0, 0, 0};

    DriverCallbackSourceInterface* voice;
    DecoderCursorInterface* cursor;
    DataObj* data;
    std::vector<uint8_t*, ZelStlAllocator<uint8_t*>> buffers;
    int32_t bufferCount = 0;
    bool ownsBuffers = false;

private:
    void SendParameters();
    void ApplyBus();
    void SendGainAndPitch(float elapsedSeconds);
    // False ends the update: the voice reports an error.
    bool FollowVoice();
    void StreamNext();
    // The native format's path: its cursor never hands out references into its data.
    void StreamNextSegmented();
    void StreamInto(bool referencesAllowed);
    void DriveVoice();

    bool loopApplied_ = false;
    bool loopRequested_ = false;
    bool restart_ = false;
    float velocity_[3] = {0, 0, 0};
    float direction_[3] = {0, 0, 0};
    int32_t relative_ = 0;
    float parameters_[kFloatParameters] = {};
    bool changed_[kParameterCount] = {};
    char* busApplied_ = nullptr;
    char* busRequested_ = nullptr;
    char* musicStateRequested_ = nullptr;
    int32_t current_ = 0;
    int32_t bufferSize_;
    bool error_ = false;
    int32_t decoderType_ = 0;
    bool resetPending_ = false;
};

} // namespace zel
