#pragma once

#include <cstdint>
#include <vector>

class Game;

// One loading step: a member operation of the Game that answers true when the step is done.
struct LoadingStep {
    using Operation = bool (Game::*)();
    Operation operation;
    int32_t excludedFromProgress; // 1: the progress display does not count the step
};

// An ordered list of loading steps run one call per frame on its owner.
class LoadingStepList {
public:
    explicit LoadingStepList(Game* owner) : owner_(owner) {}

    void Append(LoadingStep::Operation operation, bool excludedFromProgress);
    // Calls the current step once; answers true when it finished (the list then moves on).
    bool RunStep();
    void Skip() { ++index_; }
    void Rewind() { index_ = done_ = 0; }

    bool IsFinished() const { return index_ >= count_; }
    int32_t GetCount() const { return count_; }
    int32_t GetIndex() const { return index_; }
    int32_t GetDone() const { return done_; }
    int32_t GetTotal() const { return total_; }
    // 100 × done / total in whole percent (0 for a list without counted steps).
    int32_t GetProgress() const { return total_ == 0 ? 0 : 100 * done_ / total_; }

private:
    std::vector<LoadingStep> steps_;
    Game* owner_;
    int32_t count_ = 0;
    int32_t index_ = 0;
    int32_t done_ = 0;
    int32_t total_ = 0;
};
