#pragma once

#include "game/economy/LotteryBell.h"
#include "game/economy/LotteryDraws.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

class SaveArchive;

// A gift of the lottery: the shop item it grants and its draw weights at the levels 0, 1 and 2.
struct LotteryGift {
    std::string name;
    std::string giftId;
    float weights[3] = {0.0f, 0.0f, 0.0f};
};

// The lottery island's state: the free pick of level 0 that comes back a fixed time after it was
// taken, the bell that shows it on the home island, and the draws of the three levels. The Game
// holds it for the whole run.
class Lottery : public LotteryBell, public LotteryDraws {
public:
    static constexpr int32_t kLevelCount = 3;

    // What a draw reports to tracking.
    struct GiftRecord {
        int32_t level = 0;
        int32_t trackingId = 0;
        int32_t soft = 0;
        int32_t hard = 0;
        int32_t friendAmount = 0;
        int32_t experience = 0;
        int32_t cost = 0;
    };
    // The seams a test replaces: the draws' numbers (the Flash player's generator), the clock
    // (seconds since 1970) and the tracking of the grants.
    using Random = std::function<uint32_t()>;
    using Clock = std::function<time_t()>;
    using Tracker = std::function<void(const GiftRecord&)>;

    Lottery();

    void AddGift(const LotteryGift& gift) { gifts_.push_back(gift); }
    void ClearGifts() { gifts_.clear(); }
    size_t GetGiftCount() const { return gifts_.size(); }
    // In draw order.
    const std::vector<LotteryGift>& GetGifts() const { return gifts_; }

    bool HasFreePick() const override { return freePick_; }
    int32_t GetSecondsToFreePick() const override;

    void SetBellWidget(BellWidget widget) override { bellWidget_ = std::move(widget); }
    void ReleaseBellWidget() override { bellWidget_.reset(); }
    const BellWidget& GetBellWidget() const { return bellWidget_; }
    void SetBellWidgetScale(int32_t percent) override;
    void SetBellIconHidden(bool hidden) override { bellIconHidden_ = hidden; }
    bool IsBellIconHidden() const { return bellIconHidden_; }
    void SetSpecialGiftPending() override { specialGiftPending_ = true; }
    int32_t GetLastWonAmount() const override { return lastWonAmount_; }

    void RestartCountdown() override;
    void Update(float seconds) override;
    std::string PickGift(int32_t level) override;

    // The time of the last free pick and the free-pick flag: 5 bytes.
    void Save(SaveArchive& archive) const;
    // A cut block changes nothing.
    void Load(SaveArchive& archive);

    void SetRandom(Random random) { random_ = std::move(random); }
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    void SetTracker(Tracker tracker) { tracker_ = std::move(tracker); }

private:
    // A full draw; a gift the player already has is drawn again, at most redrawsLeft more times.
    std::string Draw(int32_t level, size_t redrawsLeft);
    const LotteryGift& DrawGift(int32_t level) const;
    // The currency and XP gifts of the constants: the grant scaled by the player's level.
    void GrantAmountGift(const std::string& giftId, GiftRecord& record);
    bool IsOwned(const std::string& giftId) const;
    double IntervalFrom(time_t start) const;
    void AddToBag(const std::string& id) const;

    std::vector<LotteryGift> gifts_;
    bool freePick_ = true;
    time_t countdownStart_ = 0;
    double countdown_ = 0.0;
    BellWidget bellWidget_;
    bool bellIconHidden_ = false;
    bool specialGiftPending_ = false;
    int32_t lastWonAmount_ = 0;
    Random random_;
    Clock clock_;
    Tracker tracker_;
};
