/*
 * Picks a gift by index or by weighted draw, then works out how many units it brings. Pick chooses
 * the entry, through Draw when asked for a random one, and CountOf sets the count from the
 * constants and the player's level.
 */
#include "game/economy/GiftTable.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "game/economy/PlayerProfile.h"

#include <cstdlib>

namespace {

constexpr int32_t kDrawByWeight = -1;
constexpr uint32_t kGiftDrawSteps = 10000;
constexpr float kStepsPerPercent = 100.0f;

int32_t playerLevel() {
    GameServices* game = GameServices::Get();
    const PlayerProfile* player = game ? game->GetPlayerProfile() : nullptr;
    return player ? int32_t(player->GetLevel()) : 0;
}

} // namespace

GiftTable::Gift GiftTable::Pick(int32_t index) const {
    // Returning here keeps the front() calls below and in Draw off an empty vector.
    if (entries_.empty()) return {};
    const GiftEntry& entry = index == kDrawByWeight                          ? Draw()
                             : index >= 0 && size_t(index) < entries_.size() ? entries_[size_t(index)]
                                                                             : entries_.front();
    return {entry.name, CountOf(entry)};
}

// The running sum of the weights meets a point between 0 and 99.99; past the total, the first entry.
const GiftEntry& GiftTable::Draw() const {
    const uint32_t drawn = uint32_t(random_ ? random_() : std::rand());
    const float point = float(drawn % kGiftDrawSteps) / kStepsPerPercent;
    float sum = 0.0f;
    for (const GiftEntry& entry : entries_) {
        sum += entry.weight;
        // With weights 30 and 70, a draw of 12345 gives point 23.45 and the first entry; 4500
        // gives 45 and the second.
        if (sum >= point) return entry;
    }
    return entries_.front();
}

int32_t GiftTable::CountOf(const GiftEntry& entry) const {
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    if (entry.name != constants.Get(ConstantId::CurrencyGift2).GetString()) return 1;
    // A base of 5 at level 3 gives 8; without a game or profile the level counts as 0.
    return constants.Get(ConstantId::GiftCountBase).GetInt() + playerLevel();
}

int32_t GiftTable::GetAmountOf(const std::string& name) const {
    for (const GiftEntry& entry : entries_)
        if (entry.name == name) return entry.amount;
    return 0;
}
