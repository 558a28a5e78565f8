/*
 * Runs a weighted gift draw at three levels and the countdown that brings back the free pick of
 * level 0. Update counts the time down and raises the free-pick flag; a draw at level 0 lowers it
 * and starts the countdown again from the clock. A gift drawn by weight is granted as an amount or
 * as an item in the bag, then tracked and followed by a save. After Load the countdown has to be
 * rebuilt with RestartCountdown, since the save holds the start time and not the time left.
 */
#include "game/economy/Lottery.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/save/SaveArchive.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "plume/base/Random.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kFreeLevel = 0;
constexpr int32_t kSilverLevel = 1;
constexpr uint32_t kLotteryDrawSteps = 10000;

// The currency and XP gifts of the constants, each with its amount per player level and the account
// it goes to.
enum class Grant { Xp, Soft, Hard, Friend };
struct AmountGift {
    ConstantId gift;
    ConstantId perLevel;
    Grant grant;
};
// GrantAmountGift takes the first row whose gift constant equals the drawn id, so a new amount
// gift needs a row here to grant anything.
constexpr AmountGift kAmountGifts[] = {
    {ConstantId::CurrencyGift0, ConstantId::CurrencyGift0PerLevel, Grant::Xp},
    {ConstantId::CurrencyGift1, ConstantId::CurrencyGift1PerLevel, Grant::Xp},
    {ConstantId::CurrencyGift2, ConstantId::CurrencyGift2PerLevel, Grant::Soft},
    {ConstantId::CurrencyGift3, ConstantId::CurrencyGift3PerLevel, Grant::Soft},
    {ConstantId::CurrencyGift4, ConstantId::CurrencyGift4PerLevel, Grant::Hard},
    {ConstantId::CurrencyGift5, ConstantId::CurrencyGift5PerLevel, Grant::Hard},
    {ConstantId::CurrencyGift6, ConstantId::CurrencyGift6PerLevel, Grant::Friend},
};

int32_t constantInt(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetInt();
}

std::string constantText(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetString();
}

PlayerProfile* player() {
    GameServices* game = GameServices::Get();
    return game ? game->GetPlayerProfile() : nullptr;
}

const Shop* shop() {
    GameServices* game = GameServices::Get();
    return game ? game->GetShop() : nullptr;
}

void trackGift(const Lottery::GiftRecord& record) {
    TrackingEvents::TrackLotteryGift(record.level, record.trackingId, record.soft, record.hard,
                                     record.friendAmount, record.experience, record.cost);
}

} // namespace

Lottery::Lottery()
    : random_(&plume::nextRandom), clock_([] { return std::time(nullptr); }), tracker_(&trackGift) {}

// A damaged save's start time can put the countdown beyond the integers.
int32_t Lottery::GetSecondsToFreePick() const {
    if (freePick_) return 0;
    // The cast drops the fraction: 59.9 seconds give 59. The clamp must come first, because
    // converting a double outside the integer's range is undefined.
    return int32_t(std::clamp(countdown_, double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

void Lottery::SetBellWidgetScale(int32_t percent) {
    if (bellWidget_) bellWidget_->SetScale(percent);
}

// Computed in whole seconds, as the save keeps them.
double Lottery::IntervalFrom(time_t start) const {
    // The sum is made in 64 bits so that a far-off start time does not overflow. With an interval
    // of 3600, a start of 1000 and a clock at 1600 the result is 3000; a start long past gives a
    // negative number, which Update takes as due.
    const int64_t left =
        int64_t(constantInt(ConstantId::FreePickIntervalSeconds)) + int64_t(start) - int64_t(clock_());
    return double(float(left));
}

void Lottery::RestartCountdown() {
    countdown_ = IntervalFrom(countdownStart_);
    if (bellWidget_) bellWidget_->Setup();
}

void Lottery::Update(float seconds) {
    GameServices* game = GameServices::Get();
    // Game time, not real time: at a time scale of 2, a frame of 0.5 seconds takes a whole second
    // off the countdown.
    const float gameSeconds = seconds * (game ? game->GetTimeScale() : 1.0f);
    countdown_ -= double(gameSeconds);
    if (bellWidget_) bellWidget_->Update(gameSeconds);
    const bool due = countdown_ <= 0.0;
    if (due) freePick_ = true;
    if (!bellWidget_) return;
    bellWidget_->SetIconAndAnimVisible(due && !bellIconHidden_);
}

std::string Lottery::PickGift(int32_t level) {
    // With 5 gifts a draw is repeated at most 5 times, so a player who owns everything still gets
    // a result after 6 draws.
    return Draw(level, gifts_.size());
}

std::string Lottery::Draw(int32_t level, size_t redrawsLeft) {
    if (level < kFreeLevel || level >= kLevelCount) return {};
    // Tested before the free pick is used up, so an empty lottery does not cost the player the
    // pick. A pending special gift needs no list.
    if (gifts_.empty() && !specialGiftPending_) return {};
    GiftRecord record;
    record.level = level;
    if (level == kFreeLevel) {
        freePick_ = false;
        countdownStart_ = clock_();
        countdown_ = IntervalFrom(countdownStart_);
    } else {
        record.cost =
            constantInt(level == kSilverLevel ? ConstantId::SilverDrawPrice : ConstantId::GoldDrawPrice);
    }
    const std::string special = constantText(ConstantId::SpecialGift);
    // The pending special gift goes ahead of the weights and is given once, at whichever valid
    // level is drawn next.
    if (specialGiftPending_) {
        AddToBag(special);
        specialGiftPending_ = false;
        return special;
    }

    // The free pick is taken even where no catalogue says what the gift grants.
    const Shop* catalogue = shop();
    if (!catalogue) return {};
    const std::string giftId = DrawGift(level).giftId;
    const ShopItem& item = catalogue->GetItem(giftId);
    record.trackingId = item.GetTrackingId();
    bool amountGift = false;
    for (const ShopItem& listed :
         catalogue->GetItemsOfSubcategory(constantText(ConstantId::LotteryCardCategory)))
        amountGift = amountGift || listed.GetId() == giftId;
    std::string result = giftId;
    // Amount gifts are paid out and not redrawn. Other gifts the player already has are drawn
    // again, except the special gift, which may be given repeatedly.
    if (amountGift) {
        GrantAmountGift(giftId, record);
    } else if (giftId != special && IsOwned(giftId) && redrawsLeft > 0) {
        result = Draw(level, redrawsLeft - 1);
    } else {
        // Past the last redraw the draw is granted even when the player has it: the draws end.
        AddToBag(giftId);
    }
    tracker_(record);
    if (GameServices* game = GameServices::Get()) game->SaveGame(false, false);
    return result;
}

// The running sum of the level's weights meets a point between 0 and 0.9999; past the total, the
// first gift.
const LotteryGift& Lottery::DrawGift(int32_t level) const {
    // The remainder lies between 0 and 9999. With weights 0.2, 0.3 and 0.5, a point of 0.45 passes
    // the first sum, 0.2, and stops at the second, 0.5, so the second gift is drawn.
    const float point = float(random_() % kLotteryDrawSteps) / float(kLotteryDrawSteps);
    float sum = 0.0f;
    for (const LotteryGift& gift : gifts_) {
        sum += gift.weights[level];
        if (sum >= point) return gift;
    }
    // Reached when the weights add up to less than the point. Draw has made sure that the list is
    // not empty.
    return gifts_.front();
}

void Lottery::GrantAmountGift(const std::string& giftId, GiftRecord& record) {
    PlayerProfile* profile = player();
    if (!profile) return;
    for (const AmountGift& gift : kAmountGifts) {
        if (giftId != constantText(gift.gift)) continue;
        const int32_t amount = constantInt(gift.perLevel) * int32_t(profile->GetLevel());
        switch (gift.grant) {
        case Grant::Xp:
            // AddXp is given an unsigned number; a negative amount cast to one would become huge.
            if (amount > 0) profile->AddXp(uint32_t(amount));
            record.experience = amount;
            break;
        case Grant::Soft:
            profile->softAccount.Add(amount, false);
            record.soft = amount;
            break;
        case Grant::Hard:
            profile->hardAccount.Add(amount, false);
            record.hard = amount;
            break;
        case Grant::Friend:
            profile->friendAccount.Add(amount, false);
            record.friendAmount = amount;
            break;
        }
        lastWonAmount_ = amount;
        return;
    }
}

// A gift without contents is checked in the bag only.
bool Lottery::IsOwned(const std::string& giftId) const {
    const Shop* catalogue = shop();
    // The shop is used without a test because Draw calls this method after finding one.
    const ShopItem& item = catalogue->GetItem(giftId);
    GameServices* game = GameServices::Get();
    const MonsterManager* monsters = game ? game->GetManagers().GetMonsterManager().get() : nullptr;
    if (!item.GetContents().empty() && monsters && monsters->HasMonsterOfTemplate(item.GetContents().front()))
        return true;
    const PlayerProfile* profile = player();
    return profile && profile->GetInventory().GetCount(giftId) != 0;
}

void Lottery::AddToBag(const std::string& id) const {
    if (PlayerProfile* profile = player()) profile->GetInventory().Add(id, 1);
}

void Lottery::Save(SaveArchive& archive) const {
    archive.WriteTime(countdownStart_);
    archive.WriteBool(freePick_);
}

void Lottery::Load(SaveArchive& archive) {
    // Read into locals, in the order Save writes them, so that the members change together or not
    // at all. countdown_ is left alone.
    time_t start = 0;
    bool free = false;
    archive.ReadTime(start).ReadBool(free);
    if (archive.HasReadError()) return;
    countdownStart_ = start;
    freePick_ = free;
}
