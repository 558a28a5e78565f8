/*
 * Moves a playback time through a range and reports what it passed. A call to update runs advance
 * once for the step and, if a boundary left time over in carry_, a second time to spend it.
 * Choosing a clip copies its start and end into the range, so advance looks at the range alone and
 * works the same with or without a clip table. The endReached_ flag keeps a held end from calling
 * back on each update until a new time or clip clears it.
 */
#include "lumora/animation/TimelineController.h"

#include "lumora/core/Printer.h"

#include <cmath>
#include <strings.h>

namespace lumora {
namespace collada {

namespace {
constexpr int kUnknownClipLogLevel = 3;
constexpr float kRangeEndWithoutClips = 1.0f;
} // namespace

void CTimelineController::notify(float from, float to, bool forward) {
    if (listener_) listener_->onTimeChanged(from, to, rangeStart_, rangeEnd_, forward);
}

void CTimelineController::callEnd() {
    if (endCallback_) endCallback_(this, endCallbackUserData_);
}

void CTimelineController::advance(float dt) {
    const float t0 = time_;
    // The carry is kept in time before speed, so it joins dt ahead of the multiplication. With
    // range 0 to 1000, speed 2, time 900 and dt 100, the step is 200, the overshoot 100 and the
    // carry 50; the second pass turns that back into 100 and ends at time 100.
    const float delta = (carry_ + dt) * speed_;
    carry_ = 0.0f;
    const float t1 = t0 + delta;
    lastStep_ = std::fabs(delta);
    const bool forward = delta >= 0.0f;
    // Landing exactly on a boundary does not count as crossing it; the end is handled by the next
    // step that goes past.
    const bool crosses = forward ? t1 > rangeEnd_ : t1 < rangeStart_;
    if (!crosses) {
        notify(t0, t1, forward);
        time_ = t1;
        return;
    }
    const float limit = forward ? rangeEnd_ : rangeStart_;
    const float wrapTarget = forward ? rangeStart_ : rangeEnd_;
    if (looping_) {
        const float duration = rangeEnd_ - rangeStart_;
        // A step longer than the range folds into one wrap: 2500 beyond the limit with a duration
        // of 1000 leaves 500. An empty range is handled apart because fmod by zero gives NaN.
        const float remainder = duration == 0.0f ? 0.0f : std::fmod(t1 - limit, duration);
        if (speed_ != 0.0f) carry_ = remainder / speed_;
        // The stretch is reported from the old time to the wrap target, such as 900 to 0 with
        // forward still true. The end callback then runs while time_ holds the old time.
        notify(t0, wrapTarget, forward);
        callEnd();
        time_ = wrapTarget;
        return;
    }
    if (speed_ != 0.0f) carry_ = (delta - (limit - t0)) / speed_;
    notify(t0, limit, forward);
    if (!endReached_) {
        endReached_ = true;
        callEnd();
    } else {
        // The end has already been reported, so the overshoot is dropped and no further pass
        // follows.
        carry_ = 0.0f;
    }
    time_ = limit;
}

void CTimelineController::update(float dt) {
    advance(dt);
    // The remainder of a wrap plays from where the time went; a held clip reports its end once more.
    if (carry_ > 0.0f) advance(0.0f);
    carry_ = 0.0f;
}

bool CTimelineController::willReachEnd(float dt) const {
    // This repeats the test in advance without moving anything; carry_ can be left out because
    // update clears it before returning.
    const float step = dt * speed_;
    const float t1 = time_ + step;
    return step < 0.0f ? t1 < rangeStart_ : t1 > rangeEnd_;
}

void CTimelineController::setTime(float time) {
    time_ = time;
    endReached_ = false;
}

const SAnimationClip* CTimelineController::clip(int32_t index) const {
    if (!clipTable_ || index < 0 || index >= clipTable_->Count) return nullptr;
    return &clipTable_->Clips[index];
}

void CTimelineController::setCurrentClip(int32_t index) {
    // The index must be stored first, since the two range getters below look up the clip through
    // currentClip_.
    currentClip_ = clipTable_ ? index : 0;
    endReached_ = false;
    rangeStart_ = getCurrentClipStart();
    rangeEnd_ = getCurrentClipEnd();
    time_ = rangeStart_;
}

int32_t CTimelineController::setCurrentClipByName(const char* name) {
    const int32_t index = findClip(name);
    if (index >= 0) setCurrentClip(index);
    return index;
}

int32_t CTimelineController::findClip(const char* name) const {
    // Without a table the answer is 0 and not -1, so setCurrentClipByName succeeds and restarts
    // the current range.
    if (!clipTable_) return 0;
    for (int32_t i = 0; i < clipTable_->Count; ++i)
        if (clipTable_->Clips[i].Name && name && strcasecmp(clipTable_->Clips[i].Name, name) == 0) return i;
    os::Printer::logf(kUnknownClipLogLevel, "Unknown animation clip: %s", name ? name : "");
    return -1;
}

int32_t CTimelineController::getClipCount() const {
    return clipTable_ ? clipTable_->Count : 0;
}

// Without a table the range stands in for the clip; an index outside the table reads as the range
// too, rather than past the records.
float CTimelineController::getClipStart(int32_t index) const {
    const SAnimationClip* record = clip(index);
    return record ? static_cast<float>(record->Start) : rangeStart_;
}

float CTimelineController::getClipEnd(int32_t index) const {
    const SAnimationClip* record = clip(index);
    return record ? static_cast<float>(record->End) : rangeEnd_;
}

float CTimelineController::getClipDuration(int32_t index) const {
    return getClipEnd(index) - getClipStart(index);
}

const char* CTimelineController::getClipName(int32_t index) const {
    const SAnimationClip* record = clip(index);
    return record && record->Name ? record->Name : "";
}

void CTimelineController::setRange(float start, float end, bool moveToStart) {
    // With a clip table the range belongs to the selected clip: start and end are ignored and
    // moveToStart alone has an effect.
    if (!clipTable_) {
        rangeStart_ = start;
        rangeEnd_ = end;
    }
    if (moveToStart) setTime(rangeStart_);
}

void CTimelineController::setClipTable(const SAnimationClipTable* table) {
    // An empty table is no table.
    clipTable_ = table && table->Count > 0 ? table : nullptr;
    if (clipTable_) {
        setCurrentClip(0);
        return;
    }
    rangeStart_ = 0.0f;
    rangeEnd_ = kRangeEndWithoutClips;
}

void CNoTimelineController::update(float time) {
    const float duration = getRangeEnd() - getRangeStart();
    // For a duration of 1000, time 2500 becomes 500; an empty or reversed range gives 0 instead of
    // reaching fmod.
    setTime(duration > 0.0f ? static_cast<float>(std::fmod(time, duration)) : 0.0f);
}

} // namespace collada
} // namespace lumora
