#pragma once

// The lottery's bell icon over the island, shown by the care mode while the lottery may be played.
// The lottery keeps it; until the lottery is part of the build the state is kept here.
void SetLotteryBellIconHidden(bool hidden);
bool IsLotteryBellIconHidden();
