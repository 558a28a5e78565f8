#pragma once

namespace zel {

// A linear glide of a gain or pitch: from current to target over duration seconds.
struct Fade {
    float current = 0.0f;
    float target = 1.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    bool done = true;

    float Value() const {
        if (elapsed < duration && duration > 0.0f) return current + elapsed * (target - current) / duration;
        return target;
    }
    // From where it stands now toward the target.
    void Start(float toward, float seconds) {
        current = Value();
        target = toward;
        elapsed = 0.0f;
        duration = seconds;
        done = false;
    }
    void Advance(float seconds) {
        if (elapsed < duration)
            elapsed += seconds;
        else
            done = true;
    }
    // At the target at once, as a fresh record.
    void Settle() { *this = Fade(); }
    float Remaining() const { return duration - elapsed; }
};

} // namespace zel
