#pragma once

#include "game/economy/FriendGifts.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One gift that friends can send: its id, its draw weight in percent and its stored amount.
struct GiftEntry {
    std::string name;
    float weight = 0.0f;
    int32_t amount = 0;
};

// The gifts friends and neighbours can send, in database order. The Game holds it for the whole run.
class GiftTable : public FriendGifts {
public:
    // The draws' source: the C library's rand() unless a test replaces it.
    using Random = std::function<int()>;

    void Add(const GiftEntry& entry) { entries_.push_back(entry); }
    void Clear() { entries_.clear(); }
    Gift Pick(int32_t index) const override;
    // The stored amount of the first entry of the name; 0 without one.
    int32_t GetAmountOf(const std::string& name) const;

    void SetRandom(Random random) { random_ = std::move(random); }
    size_t GetCount() const { return entries_.size(); }

private:
    const GiftEntry& Draw() const;
    // The bag-filling gift of the constants counts more the higher the player's level.
    int32_t CountOf(const GiftEntry& entry) const;

    std::vector<GiftEntry> entries_;
    Random random_;
};
