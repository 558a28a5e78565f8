/*
 * Calls the steps in order on the owner, moving on only when a step answers true, so an unfinished
 * one is called again.
 */
#include "core/game/LoadingStepList.h"

#include "core/game/Game.h"

void LoadingStepList::Append(LoadingStep::Operation operation, bool excludedFromProgress) {
    steps_.push_back(LoadingStep{operation, excludedFromProgress ? 1 : 0});
    count_ = static_cast<int32_t>(steps_.size());
    if (!excludedFromProgress) ++total_;
}

bool LoadingStepList::RunStep() {
    // A finished list answers false, like a waiting step; callers tell them apart with IsFinished.
    if (IsFinished()) return false;
    const LoadingStep& step = steps_[static_cast<size_t>(index_)];
    if (!(owner_->*step.operation)()) return false;
    if (step.excludedFromProgress == 0) ++done_;
    ++index_;
    return true;
}
