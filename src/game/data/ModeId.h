#pragma once

#include <cstdint>

// The interaction modes of a gameplay state, by their ids.
enum ModeId : int32_t {
    kCareMode = 1,
    kZoomMode = 2,
    kEditMode = 3,
    kCombatMode = 4,
    kCampaignMapMode = 5,
    kLotteryMode = 7
};
