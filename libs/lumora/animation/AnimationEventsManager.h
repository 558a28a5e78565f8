#pragma once

#include "lumora/animation/AnimationRecords.h"
#include "lumora/scene/IEventsManager.h"

namespace lumora {
namespace collada {

// Fires the events of a library's event table as the timeline crosses their keys: once per name, with
// how long ago the key was passed. The table is not owned.
class CAnimationEventsManager : public scene::IEventsManager {
public:
    explicit CAnimationEventsManager(const SAnimationEventTable* table) : table_(table) {}

    void setEventsCallback(scene::AnimationEventsCallback callback, void* userData) {
        callback_ = callback;
        userData_ = userData;
    }

    void fireEvents(float from, float to) override;
    void onTimeChanged(float previousTime, float newTime, float rangeStart, float rangeEnd,
                       bool forward) override;
    int32_t findEventTime(const char* name) const override;

private:
    bool hasKnownKeyType() const;
    // The number of keys at or before (inclusive) or strictly before the time.
    int32_t countKeysUpTo(float time, bool inclusive) const;
    // The index of the last key at or before the time, -1 before the first key.
    int32_t keyAtOrBefore(float time) const;
    // The index of the last key strictly before the time, -1 when none is.
    int32_t keyBefore(float time) const;
    float keyTime(int32_t index) const;
    int32_t wholeKeyTime(int32_t index) const;
    // Fires keys from..to in play order: ascending forward, descending backward. The offset is the
    // time played since the key: reference - key time forward, key time - reference backward.
    void fire(int32_t from, int32_t to, float reference, bool forward);
    void onForwardStep(float t0, float t1, float rangeStart, float rangeEnd);
    void onBackwardStep(float t0, float t1, float rangeStart, float rangeEnd);

    scene::AnimationEventsCallback callback_ = nullptr;
    void* userData_ = nullptr;
    int32_t lastFiredKey_ = -1;
    const SAnimationEventTable* table_;
};

} // namespace collada
} // namespace lumora
