#pragma once

#include "lumora/animation/AnimationRecords.h"

#include <cstdint>

namespace lumora {
namespace collada {

// A time truncated to whole milliseconds; negative times count as 0.
uint32_t wholeMilliseconds(float time);
// The time of a frame in milliseconds, and of a key in whole milliseconds.
double frameTimeMs(uint32_t frame);
int64_t keyTimeMs(uint8_t frame);
int64_t keyTimeMs(uint16_t frame);
int64_t keyTimeMs(int32_t milliseconds);

// The key at or before the time, searched from a hint; true when the time lies strictly between that
// key and the next one (not on the key in whole milliseconds, not past the last key).
bool findKey(const uint8_t* frames, uint32_t count, float time, int32_t& key, int32_t hint);
bool findKey(const uint16_t* frames, uint32_t count, float time, int32_t& key, int32_t hint);
bool findKey(const int32_t* milliseconds, uint32_t count, float time, int32_t& key, int32_t hint);

// The key and the fraction towards the next one; true when the caller shall interpolate. The hinted
// form steps from the hint; the other always runs the binary search and never compares key 0.
bool findKeyInterval(const SAnimationAccessor& accessor, int32_t samplerIndex,
                     const SAnimationBuffer& timeBuffer, float time, int32_t& key, float& fraction,
                     int32_t hint);
bool findKeyInterval(const SAnimationAccessor& accessor, int32_t samplerIndex,
                     const SAnimationBuffer& timeBuffer, float time, int32_t& key, float& fraction);

// The key-time buffer of a sampler; null when the sampler or buffer does not exist.
const SAnimationBuffer* getTimeBuffer(const SAnimationAccessor& accessor, int32_t samplerIndex);

} // namespace collada
} // namespace lumora
