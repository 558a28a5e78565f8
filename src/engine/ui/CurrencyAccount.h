#pragma once

#include "core/events/ListenerSet.h"

#include <cstdint>
#include <map>
#include <string>

// The three balances of the player, numbered as the goal events report them.
enum class AccountKind : int32_t { HardCurrency = 0, SoftCurrency = 1, FriendCurrency = 2 };

// What an account's listeners are told after a change: nothing but that it happened.
struct AccountChange {};

// One of the player's balances. The balance is kept scrambled in memory, so that editing the
// process's memory cannot find or change it; it is read and written only through these operations.
class CurrencyAccount {
public:
    // Sound-event keys: added, spent, refused, added with the alternate flag, low after a spend.
    enum SoundKey : int32_t { kAdded = 0, kSpent = 1, kRefused = 2, kAddedAlternate = 3, kLowBalance = 4 };
    using SoundEvents = std::map<int32_t, std::string>;
    using Listeners = ListenerSet<const AccountChange&>;

    CurrencyAccount(AccountKind kind, SoundEvents sounds);
    CurrencyAccount(const CurrencyAccount&) = delete;
    CurrencyAccount& operator=(const CurrencyAccount&) = delete;

    // Amounts below 1 are ignored; balance and total stop at the int range. Sends the added and balance
    // events, notifies the listeners, then asks for the deferred save.
    void Add(int32_t amount, bool alternateSound);
    // False, with nothing changed, for an amount below 1 or one the balance does not cover. Sends
    // the spent and balance events, asks for the deferred save, then notifies the listeners.
    bool Spend(int32_t amount);

    int32_t GetBalance() const;
    // The owner's start value and a saved one; no event, no save.
    void SetBalance(int32_t balance);
    // The balance is held twice, scrambled two ways: a counter edited in memory no longer agrees with
    // its check word.
    bool IsIntact() const;
    AccountKind GetKind() const { return kind_; }
    int32_t GetEarnedTotal() const { return earnedTotal_; }
    int32_t GetSpentTotal() const { return spentTotal_; }
    void SetTotals(int32_t earned, int32_t spent) {
        earnedTotal_ = earned;
        spentTotal_ = spent;
    }
    int32_t GetLowBalanceThreshold() const { return lowBalanceThreshold_; }
    void SetLowBalanceThreshold(int32_t threshold) { lowBalanceThreshold_ = threshold; }
    int32_t GetPending() const { return pending_; }
    // The pending sum stops at the int range.
    void AddPending(int32_t amount);
    // Credits the pending amount once and clears it; the gameplay states call it every frame.
    void CreditPending();

    Listeners& GetListeners() { return listeners_; }

private:
    void OnAdded(bool alternateSound);
    void OnSpendResult(bool success);
    void PlaySound(int32_t key) const;
    void SendEvents(int32_t changeKind, int32_t amount) const;

    Listeners listeners_;
    AccountKind kind_;
    SoundEvents sounds_;
    uint32_t CheckWordOf(int32_t balance) const;

    uint32_t scrambledBalance_ = 0;
    uint32_t scrambleKey_;
    uint32_t checkWord_ = 0;
    int32_t earnedTotal_ = 0;
    int32_t spentTotal_ = 0;
    int32_t pending_ = 0;
    int32_t lowBalanceThreshold_ = 0;
};
