/*
 * Keeps one flag for the whole process, hidden at first.
 */
#include "game/modes/LotteryBell.h"

namespace {
bool bellIconHidden = true;
}

void SetLotteryBellIconHidden(bool hidden) {
    bellIconHidden = hidden;
}

bool IsLotteryBellIconHidden() {
    return bellIconHidden;
}
