#pragma once

#include <atomic>
#include <cstdint>

// The friend manager's busy overlay. Begin and End may come from any thread: they only count, and
// the frame's thread applies the count, showing the loading animation while some work is busy.
class BusyIndicator {
public:
    void Begin() { ++requested_; }
    // An End without a Begin is ignored when applied.
    void End() { --requested_; }
    // Frame thread: shows or hides the loading animation for the count.
    void Apply();
    bool IsShown() const { return shown_; }
    int32_t GetDepth() const { return depth_; }

private:
    std::atomic<int32_t> requested_{0};
    int32_t depth_ = 0;
    bool shown_ = false;
};
