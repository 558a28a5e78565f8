#pragma once

#include <cstdint>
#include <vector>

// A gameplay state's loading sequence: member steps run one a call, each until it says it is done;
// the done steps that count make the loading screen's percentage.
template <class Owner> class LoadStepList {
public:
    using Step = bool (Owner::*)();
    static constexpr int32_t kPercent = 100;

    void Append(Step step) {
        entries_.push_back({step, 0});
        ++total_;
    }
    // The current step once; a step that is not done runs again at the next call.
    void RunNext(Owner& owner) {
        if (IsFinished()) return;
        const Entry& entry = entries_[size_t(index_)];
        if (!(owner.*entry.step)()) return;
        if (entry.uncounted == 0) ++done_;
        ++index_;
    }
    bool IsFinished() const { return index_ >= GetCount(); }
    int32_t GetCount() const { return int32_t(entries_.size()); }
    int32_t GetIndex() const { return index_; }
    int32_t GetDone() const { return done_; }
    int32_t GetTotal() const { return total_; }
    int32_t GetPercent() const { return total_ > 0 ? done_ * kPercent / total_ : 0; }

private:
    struct Entry {
        Step step;
        int32_t uncounted; // 0: the step counts for the progress bar
    };

    std::vector<Entry> entries_;
    int32_t index_ = 0;
    int32_t done_ = 0;
    int32_t total_ = 0;
};
