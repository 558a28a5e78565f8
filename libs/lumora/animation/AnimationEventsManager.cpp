#include "lumora/animation/AnimationEventsManager.h"

#include "lumora/animation/KeySearch.h"

#include <boost/intrusive_ptr.hpp>

#include <cstring>

namespace lumora {
namespace collada {

namespace {

constexpr float kOneMillisecond = 1.0f;

template <class Key> Key loadEventKey(const void* keys, int32_t index) {
    Key value;
    std::memcpy(&value, static_cast<const uint8_t*>(keys) + static_cast<size_t>(index) * sizeof(Key),
                sizeof(Key));
    return value;
}

// The number of keys at or before (inclusive) or strictly before the time, compared in the keys' unit.
template <class Key> int32_t countKeys(const void* keys, int32_t count, float units, bool inclusive) {
    int32_t lo = 0;
    int32_t hi = count;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const float key = static_cast<float>(loadEventKey<Key>(keys, mid));
        if (inclusive ? key <= units : key < units)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Frame keys compare with the time in frames; their exact time is the frame's product.
float unitsOf(float time, uint8_t) {
    return time / kFrameDurationMs;
}
float unitsOf(float time, uint16_t) {
    return time / kFrameDurationMs;
}
float unitsOf(float time, int32_t) {
    return time;
}
float exactTimeOf(uint8_t frame) {
    return static_cast<float>(frameTimeMs(frame));
}
float exactTimeOf(uint16_t frame) {
    return static_cast<float>(frameTimeMs(frame));
}
float exactTimeOf(int32_t milliseconds) {
    return static_cast<float>(milliseconds);
}

// Calls visit with a value of the table's key type.
template <class Visit> auto visitKeyType(const SAnimationEventTable& table, Visit visit) {
    switch (table.KeyType) {
    case EATT_U8_FRAMES:
        return visit(uint8_t{});
    case EATT_U16_FRAMES:
        return visit(uint16_t{});
    default:
        return visit(int32_t{});
    }
}

} // namespace

bool CAnimationEventsManager::hasKnownKeyType() const {
    if (!table_ || !table_->Keys || !table_->Names) return false;
    const int32_t type = table_->KeyType;
    return type == EATT_U8_FRAMES || type == EATT_U16_FRAMES || type == EATT_S32_MS;
}

int32_t CAnimationEventsManager::countKeysUpTo(float time, bool inclusive) const {
    return visitKeyType(*table_, [&](auto key) {
        using Key = decltype(key);
        return countKeys<Key>(table_->Keys, static_cast<int32_t>(table_->KeyCount), unitsOf(time, key),
                              inclusive);
    });
}

int32_t CAnimationEventsManager::keyAtOrBefore(float time) const {
    return countKeysUpTo(time, true) - 1;
}

int32_t CAnimationEventsManager::keyBefore(float time) const {
    return countKeysUpTo(time, false) - 1;
}

float CAnimationEventsManager::keyTime(int32_t index) const {
    return visitKeyType(
        *table_, [&](auto key) { return exactTimeOf(loadEventKey<decltype(key)>(table_->Keys, index)); });
}

int32_t CAnimationEventsManager::wholeKeyTime(int32_t index) const {
    return visitKeyType(*table_, [&](auto key) {
        return static_cast<int32_t>(keyTimeMs(loadEventKey<decltype(key)>(table_->Keys, index)));
    });
}

void CAnimationEventsManager::fire(int32_t from, int32_t to, float reference, bool forward) {
    if (forward ? from > to : from < to) return;
    const int32_t step = forward ? 1 : -1;
    for (int32_t i = from;; i += step) {
        const float time = keyTime(i);
        const SAnimationEventNames& names = table_->Names[i];
        for (uint32_t j = 0; j < names.Count && callback_; ++j)
            callback_(scene::SAnimationEvent{forward ? reference - time : time - reference, names.Names[j]},
                      userData_);
        if (i == to) break;
    }
}

void CAnimationEventsManager::fireEvents(float from, float to) {
    if (!callback_ || !hasKnownKeyType()) return;
    const boost::intrusive_ptr<CAnimationEventsManager> self(this); // callbacks may drop the last reference
    fire(keyAtOrBefore(from) + 1, keyAtOrBefore(to), to, true);
}

void CAnimationEventsManager::onForwardStep(float t0, float t1, float rangeStart, float rangeEnd) {
    const int32_t passed = keyAtOrBefore(t0 - kOneMillisecond);
    const int32_t reached = keyAtOrBefore(t1);
    // The key just behind the previous time was fired by the previous call.
    int32_t first = lastFiredKey_ == passed + 1 ? passed + 2 : passed + 1;
    if (t0 > t1) {
        fire(first, keyAtOrBefore(rangeEnd), rangeEnd + (t1 - rangeStart), true);
        first = keyAtOrBefore(rangeStart - kOneMillisecond) + 1;
    }
    fire(first, reached, t1, true);
    lastFiredKey_ = reached;
}

// Backwards a step fires the keys in [t1, t0) from the highest down; a wrap (reported as t0 to the
// range end) fires [range start, t0), then the range end itself.
void CAnimationEventsManager::onBackwardStep(float t0, float t1, float rangeStart, float rangeEnd) {
    if (t0 < t1) {
        fire(keyBefore(t0), keyBefore(rangeStart) + 1, rangeStart - (rangeEnd - t1), false);
        fire(keyAtOrBefore(rangeEnd), keyBefore(t1) + 1, t1, false);
    } else {
        fire(keyBefore(t0), keyBefore(t1) + 1, t1, false);
    }
    lastFiredKey_ = keyAtOrBefore(t1);
}

void CAnimationEventsManager::onTimeChanged(float previousTime, float newTime, float rangeStart,
                                            float rangeEnd, bool forward) {
    if (previousTime == newTime || !callback_ || !hasKnownKeyType()) return;
    // A callback may drop the last reference; the step still records the key it reached.
    const boost::intrusive_ptr<CAnimationEventsManager> self(this);
    if (forward)
        onForwardStep(previousTime, newTime, rangeStart, rangeEnd);
    else
        onBackwardStep(previousTime, newTime, rangeStart, rangeEnd);
}

int32_t CAnimationEventsManager::findEventTime(const char* name) const {
    if (!table_ || !table_->Keys || !table_->Names || table_->KeyCount == 0 || !name) return -1;
    if (!hasKnownKeyType()) return 0;
    for (int32_t i = static_cast<int32_t>(table_->KeyCount) - 1; i >= 0; --i) {
        const SAnimationEventNames& names = table_->Names[i];
        for (uint32_t j = 0; j < names.Count; ++j)
            if (names.Names[j] && std::strcmp(names.Names[j], name) == 0) return wholeKeyTime(i);
    }
    return -1;
}

} // namespace collada
} // namespace lumora
