/*
 * Finds the animation key that a playback time has reached and how far the time lies towards the
 * next key. The findKeyInterval forms go through the accessor's cookie, pick the key type from the
 * sampler, search for the key and then turn the time into a fraction. The search compares in the
 * key's own unit, while the later tests and the fraction use whole milliseconds for the keys, so
 * the two can differ slightly near a key and searchInterval settles the result. Keys must be in
 * ascending order.
 */
#include "lumora/animation/KeySearch.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace lumora {
namespace collada {

namespace {

// Keys are compared in their own unit: frame arrays against the time in frames.
float frameUnits(float time) {
    return time / kFrameDurationMs;
}

template <class Key> float timeInKeyUnits(float time) {
    return frameUnits(time);
}
// 32-bit keys already hold milliseconds, so the time is compared without conversion.
template <> float timeInKeyUnits<int32_t>(float time) {
    return time;
}

// Copies the bytes out because the buffer is untyped and need not be aligned for Key. The index is
// not checked here, so callers must keep it at or below the last key.
template <class Key> Key loadSearchKey(const void* keys, uint32_t index) {
    Key value;
    std::memcpy(&value, static_cast<const uint8_t*>(keys) + index * sizeof(Key), sizeof(Key));
    return value;
}

// The binary search over keys 1 to last: the key at or before the time, 0 before key 1.
template <class Key> int32_t binarySearch(const void* keys, int32_t last, float units) {
    // With a single key (last is 0) the loop does not run and the result is 0. For keys 0, 10, 20,
    // 30 and 25 units, mid 2 holds 20, so lo becomes 3; mid 3 holds 30, so hi drops to 2, the
    // result.
    int32_t lo = 1;
    int32_t hi = last;
    while (lo <= hi) {
        const int32_t mid = (lo + hi) / 2;
        if (static_cast<float>(loadSearchKey<Key>(keys, static_cast<uint32_t>(mid))) <= units)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return hi;
}

template <class Key> bool betweenKeys(const void* keys, int32_t i, int32_t last, float time) {
    // The last key has nothing to blend with; this also keeps searchInterval from reading key i +
    // 1 beyond the end.
    if (i >= last) return false;
    const int64_t keyMs = keyTimeMs(loadSearchKey<Key>(keys, static_cast<uint32_t>(i)));
    return static_cast<int64_t>(wholeMilliseconds(time)) != keyMs;
}

template <class Key>
bool findKeyIn(const void* keys, uint32_t count, float time, int32_t& key, int32_t hint) {
    // Must come first: count - 1 would wrap around for an empty array.
    if (count == 0) {
        key = 0;
        return false;
    }
    const int32_t last =
        static_cast<int32_t>(std::min<uint32_t>(count - 1, std::numeric_limits<int32_t>::max()));
    const float units = timeInKeyUnits<Key>(time);
    auto at = [keys](int32_t index) {
        return static_cast<float>(loadSearchKey<Key>(keys, static_cast<uint32_t>(index)));
    };

    // A hint outside the array is pulled to its nearest end, which keeps the reads below in
    // bounds.
    int32_t i = std::max(0, std::min(hint, last));
    if (at(i) > units && i > 0) {
        --i;
    } else if (i < last && at(i + 1) <= units) {
        if (i + 1 < last)
            i = at(i + 2) > units ? i + 1 : i + 2;
        else
            i = i + 1;
    }
    // The step above is only a guess, checked here. With keys 0, 10, 20, 30, hint 0 and 35 units
    // it lands on key 2, but key 3 at 30 is still below 35, so the binary search runs and gives 3.
    if (i < last && (at(i) > units || at(i + 1) < units)) i = binarySearch<Key>(keys, last, units);
    key = i;
    return betweenKeys<Key>(keys, i, last, time);
}

template <class Key> bool findKeyUnhinted(const void* keys, uint32_t count, float time, int32_t& key) {
    if (count == 0) {
        key = 0;
        return false;
    }
    const int32_t last =
        static_cast<int32_t>(std::min<uint32_t>(count - 1, std::numeric_limits<int32_t>::max()));
    key = binarySearch<Key>(keys, last, timeInKeyUnits<Key>(time));
    return betweenKeys<Key>(keys, key, last, time);
}

// Carries the choice of search through the shared path; hint is read only when hinted is true.
struct SSearch {
    bool hinted;
    int32_t hint;
};

template <class Key>
bool searchInterval(const SAnimationSampler& sampler, const SAnimationBuffer& buffer, float time,
                    int32_t& key, float& fraction, SSearch search) {
    // Leftover bytes too few for a whole key are dropped, and a buffer without data counts as
    // empty.
    const uint32_t count = buffer.Data ? buffer.ByteSize / static_cast<uint32_t>(sizeof(Key)) : 0;
    int32_t found = 0;
    // The search stands first in the condition so that found is set even when Interpolation is 0,
    // which holds the key without blending.
    const bool between = (search.hinted ? findKeyIn<Key>(buffer.Data, count, time, found, search.hint)
                                        : findKeyUnhinted<Key>(buffer.Data, count, time, found)) &&
                         sampler.Interpolation != 0;
    key = found;
    if (!between) return false;
    const int64_t t0 = keyTimeMs(loadSearchKey<Key>(buffer.Data, static_cast<uint32_t>(found)));
    const int64_t t1 = keyTimeMs(loadSearchKey<Key>(buffer.Data, static_cast<uint32_t>(found + 1)));
    // Equal key times would divide by zero below. On this return and the one above, fraction keeps
    // its old value.
    if (t0 == t1) return false;
    float factor = (time - static_cast<float>(t0)) / static_cast<float>(t1 - t0);
    // Truncated key times make this possible: at 99.5 ms the search still gives frame 2 (99.5 is
    // about 2.985 frames), but frames 2 and 3 count as 66 and 99 ms, so the factor is 33.5 / 33
    // and frame 3 is used alone.
    if (factor > 1.0f) {
        fraction = 1.0f;
        key = found + 1;
        return false;
    }
    // A time before key 0 gives a negative factor; as 0 it selects key 0 without blending.
    factor = std::max(0.0f, factor);
    fraction = factor;
    if (factor == 1.0f) {
        key = found + 1;
        return false;
    }
    return factor != 0.0f;
}

bool searchBySampler(const SAnimationSampler& sampler, const SAnimationBuffer& buffer, float time,
                     int32_t& key, float& fraction, SSearch search) {
    switch (sampler.TimeType) {
    case EATT_U8_FRAMES:
        return searchInterval<uint8_t>(sampler, buffer, time, key, fraction, search);
    case EATT_U16_FRAMES:
        return searchInterval<uint16_t>(sampler, buffer, time, key, fraction, search);
    case EATT_S32_MS:
        return searchInterval<int32_t>(sampler, buffer, time, key, fraction, search);
    default:
        return false;
    }
}

bool searchWithCookie(const SAnimationAccessor& accessor, int32_t samplerIndex,
                      const SAnimationBuffer& timeBuffer, float time, int32_t& key, float& fraction,
                      SSearch search) {
    const SAnimation* animation = accessor.Animation;
    if (!animation || samplerIndex < 0 || samplerIndex >= animation->SamplerCount) return false;
    const SAnimationSampler& sampler = animation->Samplers[samplerIndex];
    SAnimationAccessorCookie* cookie = accessor.Cookie;
    if (!cookie || !cookie->CacheEnabled)
        return searchBySampler(sampler, timeBuffer, time, key, fraction, search);
    // The cookie remembers the time but not the sampler, buffer or hint, so it has to stay with
    // one sampler: another one asked at the same time would receive this key and fraction.
    if (time != cookie->LastTime) {
        cookie->LastTime = time;
        cookie->BetweenKeys =
            searchBySampler(sampler, timeBuffer, time, cookie->Key, cookie->Fraction, search);
    }
    key = cookie->Key;
    fraction = cookie->Fraction;
    return cookie->BetweenKeys;
}

} // namespace

uint32_t wholeMilliseconds(float time) {
    // Written as a negated test so that NaN also gives 0.
    if (!(time > 0.0f)) return 0;
    // Converting a float beyond the uint32_t range is undefined, so large times saturate.
    if (time >= 4294967040.0f) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(time);
}

// The product is kept exact before truncation: frame 3 is 99.999996 ms, 99 whole milliseconds (a
// float product would round it to 100).
int64_t keyTimeMs(uint8_t frame) {
    return static_cast<int64_t>(frameTimeMs(frame));
}

int64_t keyTimeMs(uint16_t frame) {
    return static_cast<int64_t>(frameTimeMs(frame));
}

// A 16-bit frame times a 24-bit float significand needs at most 40 bits, which a double holds
// exactly.
double frameTimeMs(uint32_t frame) {
    return static_cast<double>(frame) * static_cast<double>(kFrameDurationMs);
}

int64_t keyTimeMs(int32_t milliseconds) {
    return milliseconds;
}

bool findKey(const uint8_t* frames, uint32_t count, float time, int32_t& key, int32_t hint) {
    return findKeyIn<uint8_t>(frames, count, time, key, hint);
}

bool findKey(const uint16_t* frames, uint32_t count, float time, int32_t& key, int32_t hint) {
    return findKeyIn<uint16_t>(frames, count, time, key, hint);
}

bool findKey(const int32_t* milliseconds, uint32_t count, float time, int32_t& key, int32_t hint) {
    return findKeyIn<int32_t>(milliseconds, count, time, key, hint);
}

bool findKeyInterval(const SAnimationAccessor& accessor, int32_t samplerIndex,
                     const SAnimationBuffer& timeBuffer, float time, int32_t& key, float& fraction,
                     int32_t hint) {
    return searchWithCookie(accessor, samplerIndex, timeBuffer, time, key, fraction, SSearch{true, hint});
}

bool findKeyInterval(const SAnimationAccessor& accessor, int32_t samplerIndex,
                     const SAnimationBuffer& timeBuffer, float time, int32_t& key, float& fraction) {
    return searchWithCookie(accessor, samplerIndex, timeBuffer, time, key, fraction, SSearch{false, 0});
}

const SAnimationBuffer* getTimeBuffer(const SAnimationAccessor& accessor, int32_t samplerIndex) {
    const SAnimation* animation = accessor.Animation;
    const SAnimationData* data = accessor.Data;
    if (!animation || !data || samplerIndex < 0 || samplerIndex >= animation->SamplerCount) return nullptr;
    const uint32_t index = animation->Samplers[samplerIndex].InputBuffer;
    return index < data->BufferCount ? &data->Buffers[index] : nullptr;
}

} // namespace collada
} // namespace lumora
