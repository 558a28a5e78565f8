#pragma once

#include "engine/ui/CurrencyAccount.h"
#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Vector3d.h"

#include <cstdint>

namespace game::player {
class PlayerProfile;
}

// One price in one currency, paid from one of the player's accounts.
class PaymentStrategy : public lumora::IReferenceCounted {
public:
    explicit PaymentStrategy(int32_t amount) : amount_(amount) {}

    int32_t GetAmount() const { return amount_; }
    // True when the account's balance covers the amount.
    virtual bool CanAfford() const = 0;
    // Unaffordable: false, nothing taken, nothing shown. Otherwise takes the amount and shows it as a
    // floating cost text at the position.
    virtual bool Pay(const lumora::core::vector3df& position) = 0;

private:
    int32_t amount_;
};

// A price in the currency of one of the profile's accounts.
template <AccountKind Kind> class CurrencyPayment : public PaymentStrategy {
public:
    CurrencyPayment(game::player::PlayerProfile* profile, int32_t amount)
        : PaymentStrategy(amount), profile_(profile) {}
    bool CanAfford() const override;
    bool Pay(const lumora::core::vector3df& position) override;

private:
    CurrencyAccount& Account() const;

    game::player::PlayerProfile* profile_;
};

using HardCurrencyPayment = CurrencyPayment<AccountKind::HardCurrency>;
using SoftCurrencyPayment = CurrencyPayment<AccountKind::SoftCurrency>;
extern template class CurrencyPayment<AccountKind::HardCurrency>;
extern template class CurrencyPayment<AccountKind::SoftCurrency>;
