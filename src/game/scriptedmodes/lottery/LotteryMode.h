#pragma once

#include "game/scriptedmodes/StandInMode.h"

#include <string>
#include <vector>

// The lottery as an interaction mode of the home island.
class LotteryMode : public StandInMode {
public:
    int32_t GetId() const override { return 7; }
    // The gift of a lottery level: the draw is not part of this build, so the gift is the one set
    // (none at first); the levels asked for are kept.
    std::string PickGift(int32_t level) {
        pickedLevels.push_back(level);
        return gift;
    }

    std::string gift;
    std::vector<int32_t> pickedLevels;
};
