#pragma once

#include <cstdint>
#include <string>

// The lottery's draws as its island's script, the HUD's card and the developer's natives use them.
class LotteryDraws {
public:
    virtual bool HasFreePick() const = 0;
    // Whole seconds until the next free pick; 0 while one is available.
    virtual int32_t GetSecondsToFreePick() const = 0;
    // Draws and grants a gift of the level (0 free, 1 and 2 paid); returns its shop item's id, empty
    // for a level without weights or a lottery without gifts.
    virtual std::string PickGift(int32_t level) = 0;
    virtual int32_t GetLastWonAmount() const = 0;
    // The next draw gives the special gift.
    virtual void SetSpecialGiftPending() = 0;

protected:
    ~LotteryDraws() = default;
};
