/*
 * Moves a group's volume towards the user's level, or towards a duck level while ducked. Duck and
 * SetVolume only set targets and the rate; Update makes the change.
 */
#include "core/audio/GroupVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>

float ClampVolume(float volume) {
    return volume > 1.0f ? 1.0f : volume < 0.0f ? 0.0f : volume;
}

void GroupVolume::Duck(float seconds, float target) {
    duckTarget_ = ClampVolume(std::min(user_, target));
    if (seconds <= 0.0f) {
        rate_ = std::numeric_limits<float>::infinity();
    } else {
        // From 0.8 down to 0.2 over 2 seconds gives 0.3 a second.
        const float rate = (user_ - duckTarget_) / seconds;
        rate_ = rate > 0.0f ? rate : kDefaultRate;
    }
    ducked_ = true;
}

void GroupVolume::SetVolume(float volume, bool immediate) {
    user_ = ClampVolume(volume);
    immediate_ = immediate;
}

bool GroupVolume::Update(float elapsedSeconds) {
    const float target = ducked_ ? duckTarget_ : user_;
    if (current_ == target) return false;
    if (immediate_) {
        immediate_ = false;
        current_ = user_;
        return true;
    }
    // Jumps without the multiplication below, since infinity times a zero frame time would be NaN.
    if (std::isinf(rate_)) {
        current_ = target;
        return true;
    }
    const float step = elapsedSeconds * rate_;
    current_ = current_ > target ? std::max(target, current_ - step) : std::min(target, current_ + step);
    return true;
}
