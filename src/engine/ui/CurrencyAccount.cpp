/*
 * Keeps one balance as a scrambled word and a check word, both mixed with a random key drawn for
 * the object. Add and Spend change it through SetBalance, which rewrites both words together, and
 * then report the change by goal events, sounds, listeners and a save request. Pending amounts
 * gather in a sum of their own until CreditPending passes them to Add.
 */
#include "engine/ui/CurrencyAccount.h"

#include "core/audio/AudioEvent.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/services/GameServices.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>

namespace {

constexpr uint32_t kScrambleRotation = 13;
constexpr uint32_t kCheckRotation = 7;

// Valid for 1 to 31 bits: with 0 the second shift would be by 32, which is undefined for a 32-bit
// value.
uint32_t rotateLeft(uint32_t value, uint32_t bits) {
    return (value << bits) | (value >> (32 - bits));
}

uint32_t rotateRight(uint32_t value, uint32_t bits) {
    return (value >> bits) | (value << (32 - bits));
}

// Ad networks report what they credit: a huge credit stops at the largest balance rather than
// wrapping into a negative one.
int32_t saturatingSum(int32_t total, int32_t amount) {
    using Limits = std::numeric_limits<int32_t>;
    const int64_t sum = int64_t(total) + int64_t(amount);
    return int32_t(std::clamp<int64_t>(sum, Limits::min(), Limits::max()));
}

void requestDeferredSave() {
    if (GameServices* game = GameServices::Get()) game->SaveGame(false, false);
}

} // namespace

CurrencyAccount::CurrencyAccount(AccountKind kind, SoundEvents sounds)
    : kind_(kind), sounds_(std::move(sounds)), scrambleKey_(std::random_device{}()) {
    // Zeroed words do not mean a zero balance: a scrambled word of 0 would read back as the key
    // itself. Storing 0 properly also makes the check word agree from the start.
    SetBalance(0);
}

int32_t CurrencyAccount::GetBalance() const {
    // Undoes SetBalance in reverse order: first the rotation, then the key.
    return int32_t(rotateRight(scrambledBalance_, kScrambleRotation) ^ scrambleKey_);
}

void CurrencyAccount::SetBalance(int32_t balance) {
    scrambledBalance_ = rotateLeft(uint32_t(balance) ^ scrambleKey_, kScrambleRotation);
    checkWord_ = CheckWordOf(balance);
}

bool CurrencyAccount::IsIntact() const {
    return checkWord_ == CheckWordOf(GetBalance());
}

// Must be computed from the plain balance and in the same way for storing and checking. For 128
// the rotation by 7 gives 1, its complement is 0xFFFFFFFE, and the key is mixed in last.
uint32_t CurrencyAccount::CheckWordOf(int32_t balance) const {
    return ~rotateRight(uint32_t(balance), kCheckRotation) ^ scrambleKey_;
}

void CurrencyAccount::Add(int32_t amount, bool alternateSound) {
    if (amount < 1) return;
    SetBalance(saturatingSum(GetBalance(), amount));
    earnedTotal_ = saturatingSum(earnedTotal_, amount);
    SendEvents(kCurrencyAddedRequirement, amount);
    OnAdded(alternateSound);
    requestDeferredSave();
}

bool CurrencyAccount::Spend(int32_t amount) {
    if (amount < 1) return false;
    const bool covered = GetBalance() >= amount;
    if (covered) {
        SetBalance(GetBalance() - amount);
        spentTotal_ = saturatingSum(spentTotal_, amount);
        SendEvents(kCurrencySpentRequirement, amount);
        requestDeferredSave();
    }
    OnSpendResult(covered);
    return covered;
}

void CurrencyAccount::AddPending(int32_t amount) {
    pending_ = saturatingSum(pending_, amount);
}

void CurrencyAccount::CreditPending() {
    if (pending_ <= 0) return;
    const int32_t amount = pending_;
    // Cleared before Add, because Add notifies listeners: one that calls CreditPending again then
    // finds nothing left to credit.
    pending_ = 0;
    Add(amount, false);
}

void CurrencyAccount::OnAdded(bool alternateSound) {
    PlaySound(alternateSound ? kAddedAlternate : kAdded);
    listeners_.Notify(AccountChange{});
}

void CurrencyAccount::OnSpendResult(bool success) {
    if (!success) {
        PlaySound(kRefused);
        return;
    }
    // The comparison is strict, and a covered spend leaves at least 0, so the default threshold of
    // 0 keeps this sound silent.
    if (GetBalance() < lowBalanceThreshold_) PlaySound(kLowBalance);
    PlaySound(kSpent);
    listeners_.Notify(AccountChange{});
}

void CurrencyAccount::PlaySound(int32_t key) const {
    auto it = sounds_.find(key);
    if (it != sounds_.end()) core::audio::AudioEvent(it->second).Post();
}

// The second event reads the balance itself, so the new balance must be stored before this is
// called.
void CurrencyAccount::SendEvents(int32_t changeKind, int32_t amount) const {
    RequirementEvent change(changeKind);
    change.param1 = int32_t(kind_);
    change.param2 = amount;
    change.Send();
    RequirementEvent balance(kCurrencyBalanceRequirement);
    balance.param1 = int32_t(kind_);
    balance.param2 = GetBalance();
    balance.Send();
}
