/*
 * Folds pending Begins and Ends into a depth, toggling the animation only when busyness changes.
 */
#include "game/social/BusyIndicator.h"

#include "engine/ui/LoadingScreen.h"

void BusyIndicator::Apply() {
    depth_ += requested_.exchange(0);
    if (depth_ < 0) depth_ = 0;
    const bool busy = depth_ > 0;
    if (busy == shown_) return;
    shown_ = busy;
    if (busy)
        ShowLoadingAnim();
    else
        HideLoadingAnim();
}
