#pragma once

#include <cstdint>

namespace lumora {
namespace collada {

// Key times stored as frame numbers run at 30 frames per second; one frame is this float.
constexpr float kFrameDurationMs = 33.333332f;

// Encodings of key times.
enum E_ANIMATION_TIME_TYPE : int32_t { EATT_U8_FRAMES = 1, EATT_U16_FRAMES = 3, EATT_S32_MS = 4 };
// Encodings of key values.
enum E_ANIMATION_KEY_TYPE : int32_t { EAKT_CHAR = 0, EAKT_SHORT = 1, EAKT_FLOAT = 2 };

// The records below are the checked, in-memory form of a model file's animation records: a loader
// builds them once through the image's accessor, so that sampling every frame reads plain fields.

// One key buffer: keys are ByteSize / element size.
struct SAnimationBuffer {
    uint32_t ByteSize = 0;
    const void* Data = nullptr;
};

// The key buffers of one clip.
struct SAnimationData {
    uint32_t BufferCount = 0;
    const SAnimationBuffer* Buffers = nullptr;
};

struct SAnimationSampler {
    int32_t Interpolation = 1; // 0: step keys
    int32_t TimeType = EATT_S32_MS;
    uint32_t InputBuffer = 0;  // key times
    uint32_t OutputBuffer = 0; // key values
    uint16_t ValueOffset = 0;  // of the value inside one key
    uint16_t KeyStride = 0;
};

// What an animation drives: a target object by name, a property code and, for material parameters,
// a parameter name (for morph weights an index).
struct SChannel {
    const char* TargetName = "";
    int32_t Property = -1;
    const char* ParameterName = nullptr;
    uint8_t ParameterIndex = 0;
};

// The constant of an animation: the rest value of a single-component track, the axis of an angle
// track; mask and element count describe material parameters.
struct SAnimationStaticValue {
    uint32_t Mask = 0;
    uint32_t ElementCount = 0;
    const void* Value = nullptr;
    uint32_t ValueSize = 0;
};

struct SAnimationQuantization {
    int32_t KeyType = EAKT_FLOAT;
    const float* Scale = nullptr; // one per component
    const float* Bias = nullptr;
};

class CAnimationTrackEx;

// The description of one animated property.
struct SAnimation {
    const SAnimationSampler* Samplers = nullptr;
    int32_t SamplerCount = 0;
    const SChannel* Targets = nullptr; // one per sampler
    const SAnimationStaticValue* StaticValue = nullptr;
    const SAnimationQuantization* Quantization = nullptr;
    const CAnimationTrackEx* Track = nullptr; // the shared track its channel binds to
};

// A named stretch of time of a library, in milliseconds.
struct SAnimationClip {
    const char* Name = "";
    int32_t Start = 0;
    int32_t End = 0;
};

struct SAnimationClipTable {
    int32_t Count = 0;
    const SAnimationClip* Clips = nullptr;
};

// The names fired at one event key.
struct SAnimationEventNames {
    uint32_t Count = 0;
    const char* const* Names = nullptr;
};

// The event track of a library: keys in increasing time order, in the encodings of key times.
struct SAnimationEventTable {
    int32_t KeyType = EATT_S32_MS;
    const void* Keys = nullptr;
    uint32_t KeyCount = 0;
    const SAnimationEventNames* Names = nullptr; // one per key
};

// The search cache of one sampled animation; shared between the channels of a library whose keys
// share their times.
struct SAnimationAccessorCookie {
    float Fraction = 0.0f;
    float LastTime = -3.4028235e38f;
    int32_t Key = 0;
    bool BetweenKeys = false;
    bool CacheEnabled = false;
};

struct SAnimationAccessor {
    const SAnimation* Animation = nullptr;
    const SAnimationData* Data = nullptr;
    SAnimationAccessorCookie* Cookie = nullptr;
};

} // namespace collada
} // namespace lumora
